// Renders every sound recipe as the game does and prints its loudness and
// peak, so the levels the game mixes can be checked by eye:
//   murko_sound_levels [SOUNDS_FOLDER]
// Music (the loops) should all read the same loudness, effects the same peak.
// The last columns are what the player hears: the loudness after the gain the
// game plays the sound with, and how far that lies above (+) or under (-) the
// music as the game plays it.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/audio/Loudness.hpp"
#include "platform/audio/SoundRecipe.hpp"

namespace fs = std::filesystem;

namespace {

// The gain each sound is played with while the sound is on, as the shell's
// volume settings give it; music not named here plays at the music volume.
constexpr double kMusicGain = 0.5;
struct Gain {
  const char* sound;
  double gain;
};
constexpr Gain kGains[] = {
    {"ClickSound", 1},       {"BuySound", 1},     {"UntouchSound", 1}, {"HoshokuSound", 0.5},  {"DamageSound", 0.5},
    {"AttackSound", 0.7},    {"StepSound", 0.7},  {"NewsSound", 0.7},  {"NoticeSound", 1},     {"TownSound7", 1},
    {"TextWriteSound", 1.5}, {"NoiseSound", 1.5}, {"DeadSound", 1.5},  {"GameOverSound", 1.5}, {"ShouriSound", 1.5},
    {"E1Sound", 1},          {"E2Sound", 1},      {"E3Sound", 1},      {"E5Sound", 1},
};

double gainOf(const std::string& sound, bool music) {
  for (const Gain& g : kGains)
    if (sound == g.sound) return g.gain;
  return music ? kMusicGain : 1;
}

}  // namespace

int main(int argc, char** argv) {
  constexpr int kRate = 44100;
  fs::path folder = argc > 1 ? fs::path(argv[1]) : fs::path(MURKO_SOURCE_ASSETS) / "sounds";
  std::vector<fs::path> files;
  for (auto& entry : fs::directory_iterator(folder))
    if (entry.path().extension() == ".json") files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  std::printf("%-16s %-6s %9s %9s %11s %6s %10s %9s\n", "sound", "kind", "length_s", "LUFS", "peak_dBFS", "gain",
              "game_LUFS", "vs_music");
  int failures = 0;
  // Every piece of music is mastered to one loudness; the game plays it at the music volume.
  double musicHeard = 0;
  bool musicFound = false;
  struct Row {
    std::string name;
    bool music;
    double seconds, lufs, peak, gain, heard;
  };
  std::vector<Row> rows;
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
    const std::string name = path.stem().string();
    const double gain = gainOf(name, recipe->loops());
    const double heard = lufs + 20 * std::log10(gain);
    if (recipe->loops() && !musicFound && gain == kMusicGain) {
      musicHeard = heard;
      musicFound = true;
    }
    rows.push_back({name, recipe->loops(), recipe->lengthMs() / 1000, lufs, peak > 0 ? 20 * std::log10(peak) : -200.0,
                    gain, heard});
  }
  for (const Row& r : rows)
    std::printf("%-16s %-6s %9.2f %9.1f %11.1f %6.2f %10.1f %+9.1f\n", r.name.c_str(), r.music ? "music" : "effect",
                r.seconds, r.lufs, r.peak, r.gain, r.heard, r.heard - musicHeard);
  return failures ? 1 : 0;
}
