#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "backends/desktop/Mixer.hpp"
#include "backends/desktop/SdlSound.hpp"
#include "platform/AssetLibrary.hpp"
#include "platform/audio/TimedSound.hpp"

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
  EXPECT_FLOAT_EQ(out[2 * 69], 0.099f);   // last frame of the first play
  EXPECT_FLOAT_EQ(out[2 * 70], 0.0f);     // the second play from frame 0
  EXPECT_FLOAT_EQ(out[2 * 171], 0.001f);  // the third play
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
  EXPECT_GT(out[0], 0.0f);             // still on its way down
  EXPECT_FLOAT_EQ(out[2 * 15], 0.0f);  // there after the glide
  mixer.stop(id);
  EXPECT_EQ(mixer.voiceCount(), 0);
  run(mixer, 2000);
  EXPECT_TRUE(mixer.takeFinished().empty());
}

TEST(SdlSoundTest, ASoundHeardLateJoinsTheMixWhereTheClockSaysItIs) {
  struct Case {
    double startMs;
    int loops;
    double elapsedMs;
    double offset;
    int loopsLeft;
  };
  // Plays of 100 ms.
  const Case cases[] = {
      {0, 1, 0, 0, 1},    {20, 1, 30, 50, 1},  {0, 1, 99, 99, 1},  {0, 1, 100, 0, 0},
      {20, 3, 79, 99, 3}, {20, 3, 80, 0, 2},   {20, 3, 185, 5, 1}, {20, 3, 280, 0, 0},
      {250, 2, 0, 0, 1},  {250, 2, 10, 10, 1}, {0, 0, 50, 50, 1},  {0, 5, 1e6, 0, 0},
  };
  for (const Case& c : cases) {
    auto at = desktop::SdlSound::resumeAt(c.startMs, c.loops, c.elapsedMs, 100);
    EXPECT_EQ(at.loops, c.loopsLeft) << c.startMs << " " << c.loops << " " << c.elapsedMs;
    if (c.loopsLeft > 0) {
      EXPECT_NEAR(at.startMs, c.offset, 1e-9) << c.startMs << " " << c.loops << " " << c.elapsedMs;
    }
  }
  EXPECT_EQ(desktop::SdlSound::resumeAt(0, 3, 0, 0).loops, 0);  // an empty sound is over at once
}

// SDL's disk driver, asked for by name, plays into a file in real time: a
// sound asked for before it was rendered is heard all the same, and ends.
TEST(SdlSoundTest, ASoundNotRenderedYetIsHeardOnceItIs) {
  char dir[] = "/tmp/murko-sound-XXXXXX";
  ASSERT_TRUE(mkdtemp(dir));
  std::string file = std::string(dir) + "/mix.raw";
  const char* before = std::getenv("SDL_AUDIODRIVER");
  std::string saved = before ? before : "";
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  struct WallClock : platform::Clock {
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    double wallMs() const override { return sinceStartMs(); }
    double sinceStartMs() const override {
      return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
  } clock;
  platform::AssetLibrary assets(MURKO_SOURCE_ASSETS);
  bool done = false;
  {
    desktop::SdlSound sound(assets, clock);
    sound.openDevice();
    ASSERT_TRUE(sound.waitForDevice());
    auto channel = sound.play("AttackSound", 0, 1, 1);
    ASSERT_TRUE(channel);
    auto c = channel->onComplete.connect([&] { done = true; });
    while (!done && clock.sinceStartMs() < 5000) {
      sound.pump();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  if (before) setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
  else unsetenv("SDL_AUDIODRIVER");
  unsetenv("SDL_DISKAUDIOFILE");
  EXPECT_TRUE(done);
  std::ifstream in(file, std::ios::binary);
  std::vector<float> mix;
  float f;
  while (in.read(reinterpret_cast<char*>(&f), sizeof f)) mix.push_back(f);
  EXPECT_GT(mix.size(), 1000u);
  EXPECT_TRUE(std::any_of(mix.begin(), mix.end(), [](float x) { return std::fabs(x) > 0.01f; }));
  std::filesystem::remove_all(dir);
}

// Without a device that plays, sounds keep their time on the game's clock,
// as TimedSound does: before the device is asked for, while SDL looks for it,
// and for good when there is only the dummy driver.
TEST(SdlSoundTest, WithoutADeviceThatPlaysSoundsKeepTheirTimeOnTheClock) {
  const char* before = std::getenv("SDL_AUDIODRIVER");
  std::string saved = before ? before : "";
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  struct SetClock : platform::Clock {
    double now = 0;
    double wallMs() const override { return now; }
    double sinceStartMs() const override { return now; }
  };
  platform::AssetLibrary assets(MURKO_SOURCE_ASSETS);
  for (bool askForDevice : {false, true}) {
    SCOPED_TRACE(askForDevice ? "dummy driver" : "no device asked for");
    SetClock clock;
    clock.now = 500;
    desktop::SdlSound sound(assets, clock);
    platform::TimedSound timed(assets, clock);
    if (askForDevice) {
      sound.openDevice();
      EXPECT_FALSE(sound.waitForDevice());
    }
    double length = sound.lengthMs("AttackSound");
    ASSERT_GT(length, 50);
    EXPECT_DOUBLE_EQ(length, timed.lengthMs("AttackSound"));
    sound.pump();
    clock.now = 1000;  // time before a sound starts does not count toward it
    // Two plays, the first from 20 ms in.
    struct Played {
      platform::ChannelPtr channel;
      bool done = false;
    } loud, silent;
    loud.channel = sound.play("AttackSound", 20, 2, 1);
    silent.channel = timed.play("AttackSound", 20, 2, 1);
    ASSERT_TRUE(loud.channel && silent.channel);
    auto c1 = loud.channel->onComplete.connect([&] { loud.done = true; });
    auto c2 = silent.channel->onComplete.connect([&] { silent.done = true; });
    double end = 1000 + 2 * length - 20;
    for (double t : {1000 + length, end - 2}) {
      clock.now = t;
      sound.pump();
      timed.pump();
      EXPECT_FALSE(loud.done) << t;
      EXPECT_FALSE(silent.done) << t;
    }
    clock.now = end + 2;
    sound.pump();
    timed.pump();
    EXPECT_TRUE(loud.done);
    EXPECT_TRUE(silent.done);
    EXPECT_FALSE(loud.channel->playing());
  }
  if (before) setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
  else unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
