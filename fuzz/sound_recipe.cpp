// Sound recipes are JSON files of the assets folder: any text is parsed
// safely, and one that parses renders its samples (short ones in full).
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/audio/SoundRecipe.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  std::string error;
  auto recipe = platform::SoundRecipe::parse(text, &error);
  if (!recipe) return 0;
  if (recipe->lengthMs() <= 2000) {
    auto samples = recipe->render(8000);
    for (float s : samples)
      if (!(s >= -1.0f && s <= 1.0f)) __builtin_trap();  // a sample out of range, or NaN
  }
  return 0;
}
