#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/audio/Loudness.hpp"
#include "platform/audio/SoundRecipe.hpp"

namespace {

using platform::Loudness;

// Stereo samples of a sine at `hz` with the amplitude of each channel; a
// second tone can follow the first.
std::vector<float> tone(int rate, double seconds, double hz, double left, double right) {
  std::vector<float> out;
  auto frames = static_cast<std::size_t>(seconds * rate);
  for (std::size_t n = 0; n < frames; ++n) {
    double s = std::sin(2 * 3.14159265358979 * hz * double(n) / rate);
    out.push_back(static_cast<float>(left * s));
    out.push_back(static_cast<float>(right * s));
  }
  return out;
}

}  // namespace

TEST(Loudness, AToneReadsTheLevelABroadcastMeterShows) {
  // A 1 kHz tone on both channels reads its peak level in LUFS, on one
  // channel 3 LU less; the K-weighting lifts the highs and cuts the deep bass.
  struct Case {
    double hz, left, right, lufs, within;
  };
  for (int rate : {44100, 48000, 22050})
    for (const Case& c : std::vector<Case>{{1000, 0.1, 0.1, -20.0, 0.1},
                                           {1000, 0.5, 0.5, -6.0, 0.1},
                                           {1000, 0.1, 0, -23.0, 0.1},
                                           {4000, 0.1, 0.1, -16.7, 0.2},
                                           {40, 0.1, 0.1, -26.3, 0.2}}) {
      SCOPED_TRACE(std::to_string(rate) + " Hz rate, tone " + std::to_string(c.hz));
      EXPECT_NEAR(Loudness::integratedLufs(tone(rate, 3, c.hz, c.left, c.right), rate, false), c.lufs, c.within);
      EXPECT_NEAR(Loudness::integratedLufs(tone(rate, 3, c.hz, c.left, c.right), rate, true), c.lufs, c.within);
    }
}

TEST(Loudness, SilenceIsGatedOutAndShortSoundsAreOneBlock) {
  constexpr int kRate = 44100;
  auto half = tone(kRate, 2, 1000, 0.1, 0.1);
  half.resize(half.size() * 2, 0.0f);  // two seconds of tone, two of silence
  // Only the blocks at the edges mix tone and silence; without the gate the
  // silence would halve the energy and read 3 LU lower.
  EXPECT_NEAR(Loudness::integratedLufs(half, kRate, true), -20.5, 0.3);
  EXPECT_EQ(Loudness::integratedLufs(std::vector<float>(2 * kRate, 0.0f), kRate, false), Loudness::kSilence);
  EXPECT_EQ(Loudness::integratedLufs({}, kRate, false), Loudness::kSilence);
  // 50 ms, shorter than a block: measured as it is.
  EXPECT_NEAR(Loudness::integratedLufs(tone(kRate, 0.05, 1000, 0.1, 0.1), kRate, false), -20.0, 0.3);
  EXPECT_DOUBLE_EQ(Loudness::peak({0.1f, -0.7f, 0.3f, 0.0f}), 0.7f);
}

TEST(Loudness, QuietAndLoudMusicAreMasteredToOneLoudnessUnderTheCeiling) {
  constexpr int kRate = 22050;
  for (const char* volume : {"0.02", "0.9"}) {
    SCOPED_TRACE(volume);
    std::string error;
    auto recipe = platform::SoundRecipe::parse(std::string(R"({"bpm": 120, "loop": true, "voices": [
        {"wave": "saw", "volume": )") + volume + R"(, "notes": "[C3/8 G3/8 E4/8 C4/8]*4"},
        {"drum": "kick", "volume": 1, "notes": "x/4 x/4 x/4 x/4"}]})",
                                               &error);
    ASSERT_TRUE(recipe) << error;
    auto samples = recipe->render(kRate);
    EXPECT_NEAR(Loudness::integratedLufs(samples, kRate, true), platform::SoundRecipe::kMusicLufs, 0.3);
    EXPECT_LE(Loudness::peak(samples), platform::SoundRecipe::kMusicPeak + 1e-6);
  }
}
