// Renders every sound recipe as the game does and prints its loudness and
// peak, so the levels the game mixes can be checked by eye:
//   murko_sound_levels [SOUNDS_FOLDER]
// Music (the loops) should all read the same loudness, effects the same peak.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/Loudness.hpp"
#include "platform/SoundRecipe.hpp"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  constexpr int kRate = 44100;
  fs::path folder = argc > 1 ? fs::path(argv[1]) : fs::path(MURKO_SOURCE_ASSETS) / "sounds";
  std::vector<fs::path> files;
  for (auto& entry : fs::directory_iterator(folder))
    if (entry.path().extension() == ".json") files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  std::printf("%-16s %-6s %9s %9s %11s\n", "sound", "kind", "length_s", "LUFS", "peak_dBFS");
  int failures = 0;
  for (auto& path : files) {
    std::string error;
    auto recipe = platform::SoundRecipe::load(path.string(), &error);
    if (!recipe) {
      std::printf("%-16s error: %s\n", path.stem().c_str(), error.c_str());
      ++failures;
      continue;
    }
    auto samples = recipe->render(kRate);
    double lufs = platform::Loudness::integratedLufs(samples, kRate, recipe->loops());
    double peak = platform::Loudness::peak(samples);
    std::printf("%-16s %-6s %9.2f %9.1f %11.1f\n", path.stem().c_str(), recipe->loops() ? "music" : "effect",
                recipe->lengthMs() / 1000, lufs, peak > 0 ? 20 * std::log10(peak) : -200.0);
  }
  return failures ? 1 : 0;
}
