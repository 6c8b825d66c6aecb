/*
 * Gives each recipe a length of 1000 ms whatever is asked for, and renders it as silence; load()
 * ignores its arguments and does not fail.
 */
#include "platform/SoundRecipe.hpp"
namespace platform {
struct SoundRecipe::Voice {};
SoundRecipe::SoundRecipe() = default; SoundRecipe::~SoundRecipe() = default;
SoundRecipe::SoundRecipe(const SoundRecipe&) = default; SoundRecipe::SoundRecipe(SoundRecipe&&) noexcept = default;
std::optional<SoundRecipe> SoundRecipe::load(const std::string&, std::string*) { SoundRecipe r; r.lengthMs_ = 1000; return r; }
double SoundRecipe::lengthMs() const { return lengthMs_; }
}
namespace platform {
// At 44100 this gives 2 * 44100 = 88200 zeros.
std::vector<float> SoundRecipe::render(int sampleRate) const { return std::vector<float>(2 * static_cast<std::size_t>(lengthMs_ * sampleRate / 1000), 0.0f); }
}
