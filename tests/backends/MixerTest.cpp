#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "backends/desktop/Mixer.hpp"
#include "backends/desktop/SdlSound.hpp"
#include "platform/AssetLibrary.hpp"
#include "platform/TimedSound.hpp"

namespace {

using desktop::Mixer;

// A sound whose left sample n is n / 1000 and right sample is its negative, so
// the output tells which frame played.
Mixer::Samples ramp(int frames) {
  auto s = std::make_shared<std::vector<float>>();
  for (int n = 0; n < frames; ++n) {
    s->push_back(n / 1000.0f);
    s->push_back(-n / 1000.0f);
  }
  return s;
}

Mixer::Samples constant(int frames, float value) {
  return std::make_shared<const std::vector<float>>(2 * static_cast<std::size_t>(frames), value);
}

std::vector<float> run(Mixer& mixer, int frames) {
  std::vector<float> out(2 * static_cast<std::size_t>(frames));
  mixer.mix(out.data(), frames);
  return out;
}

TEST(MixerTest, TheFirstPlayStartsAtTheOffsetAndLaterPlaysFromTheBeginning) {
  Mixer mixer(1000);  // one frame a millisecond
  int id = mixer.start(ramp(100), 30, 3, 1);
  auto out = run(mixer, 300);
  EXPECT_FLOAT_EQ(out[0], 0.030f);
  EXPECT_FLOAT_EQ(out[1], -0.030f);
  EXPECT_FLOAT_EQ(out[2 * 69], 0.099f);  // last frame of the first play
  EXPECT_FLOAT_EQ(out[2 * 70], 0.0f);    // the second play from frame 0
  EXPECT_FLOAT_EQ(out[2 * 171], 0.001f); // the third play
  // 70 + 100 + 100 frames in all, then silence and one completion.
  EXPECT_FLOAT_EQ(out[2 * 269], 0.099f);
  EXPECT_FLOAT_EQ(out[2 * 270], 0.0f);
  EXPECT_EQ(mixer.takeFinished(), std::vector<int>{id});
  EXPECT_EQ(mixer.voiceCount(), 0);
}

TEST(MixerTest, CompletionComesInTheBufferWhereTheSoundEnds) {
  struct Case {
    const char* what;
    int frames;
    double startMs;
    int loops;
    int buffersUntilDone;  // of 50 frames each
  };
  const Case cases[] = {
      {"ends inside the first buffer", 30, 0, 1, 1},
      {"ends exactly at a buffer's end", 50, 0, 1, 1},
      {"two plays", 50, 0, 2, 2},
      {"offset past the end, one play", 40, 5000, 1, 1},
      {"offset past the end, then a whole play", 40, 5000, 2, 1},
      {"no loop count is one play", 60, 0, 0, 2},
      {"an empty sound with many plays", 0, 0, 30000, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Mixer mixer(1000);
    int id = mixer.start(constant(c.frames, 0.1f), c.startMs, c.loops, 1);
    int buffers = 0;
    while (mixer.takeFinished().empty() && buffers < 100) {
      run(mixer, 50);
      ++buffers;
    }
    EXPECT_EQ(buffers, c.buffersUntilDone);
    (void)id;
  }
}

TEST(MixerTest, GainsAboveOneAmplifyAndPeaksAreRoundedOffNotClipped) {
  Mixer mixer(1000);
  mixer.start(constant(10, 0.3f), 0, 1, 2);
  EXPECT_FLOAT_EQ(run(mixer, 1)[0], 0.6f);  // below the knee: plain gain

  // Two such voices sum to 1.2: bent below 1, still louder than one.
  Mixer two(1000);
  for (int i = 0; i < 2; ++i) two.start(constant(10, 0.3f), 0, 1, 2);
  float peak = run(two, 1)[0];
  EXPECT_GT(peak, 0.9f);
  EXPECT_LT(peak, 1.0f);
  Mixer many(1000);
  for (int i = 0; i < 8; ++i) many.start(constant(10, 0.5f), 0, 1, 2);
  EXPECT_LE(run(many, 1)[0], 1.0f);
  // The curve keeps rising: louder input never comes out quieter.
  EXPECT_LT(Mixer::limit(0.9f), Mixer::limit(1.2f));
  EXPECT_LT(Mixer::limit(1.2f), Mixer::limit(3.0f));
  EXPECT_FLOAT_EQ(Mixer::limit(-3.0f), -Mixer::limit(3.0f));
}

TEST(MixerTest, AGainChangeGlidesAndAStoppedVoiceIsSilentAndNeverFinishes) {
  Mixer mixer(1000);
  int id = mixer.start(constant(1000, 0.5f), 0, 1, 1);
  mixer.setGain(id, 0);
  auto out = run(mixer, 20);
  EXPECT_GT(out[0], 0.0f);        // still on its way down
  EXPECT_FLOAT_EQ(out[2 * 15], 0.0f);  // there after the glide
  mixer.stop(id);
  EXPECT_EQ(mixer.voiceCount(), 0);
  run(mixer, 2000);
  EXPECT_TRUE(mixer.takeFinished().empty());
}

TEST(SdlSoundTest, WithoutARealAudioDeviceSoundsKeepTimeSilently) {
  const char* before = std::getenv("SDL_AUDIODRIVER");
  std::string saved = before ? before : "";
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  struct FixedClock : platform::Clock {
    double wallMs() const override { return 0; }
    double sinceStartMs() const override { return 0; }
  } clock;
  platform::AssetLibrary assets("/nonexistent");
  auto sound = desktop::SdlSound::open(assets, clock);
  if (before) setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
  else unsetenv("SDL_AUDIODRIVER");
  ASSERT_TRUE(sound);
  EXPECT_NE(dynamic_cast<platform::TimedSound*>(sound.get()), nullptr);
}

}  // namespace
