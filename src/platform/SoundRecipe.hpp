#pragma once
#include <optional>
#include <string>
#include <vector>

namespace platform {

// A sound the game synthesises from a short recipe of its own (notes,
// waveform, envelope) instead of a recorded file. Recipes are JSON files under
// assets/sounds/, one per library sound, named after the sound's symbol.
class SoundRecipe {
 public:
  // Reads a recipe; nullopt (and the reason in *error) when it cannot be used.
  static std::optional<SoundRecipe> load(const std::string& path, std::string* error = nullptr);
  static std::optional<SoundRecipe> parse(const std::string& jsonText, std::string* error = nullptr);

  // Length of one play, in milliseconds; rendering gives exactly this many samples.
  double lengthMs() const;
  // Interleaved stereo samples in -1..1 at the given rate, with headroom so
  // that a gain of 2 does not clip.
  std::vector<float> render(int sampleRate) const;

  // Parsed form, owned by the implementation.
  struct Voice;
  std::vector<Voice> voices;
  double lengthMs_ = 0;
  double gain = 0.5;
  SoundRecipe();
  ~SoundRecipe();
  SoundRecipe(const SoundRecipe&);
  SoundRecipe& operator=(const SoundRecipe&);
  SoundRecipe(SoundRecipe&&) noexcept;
  SoundRecipe& operator=(SoundRecipe&&) noexcept;
};

}  // namespace platform
