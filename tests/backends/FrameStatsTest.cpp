#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "backends/desktop/FrameStats.hpp"

// The first presented frame is announced at once; the summary at exit gives
// the median and the 99th percentile of the frame times, the frames per
// second and the renderer.
TEST(FrameStats, AnnouncesTheFirstFrameAndSummarisesTheSession) {
  std::FILE* out = std::tmpfile();
  ASSERT_TRUE(out);
  desktop::FrameStats stats(out);
  stats.setRenderer("software");
  EXPECT_EQ(stats.quantile(0.5), 0);
  for (int i = 0; i < 100; ++i) {
    stats.begin();
    stats.end();
  }
  EXPECT_EQ(stats.presented(), 100);
  EXPECT_GE(stats.quantile(0.99), stats.quantile(0.5));
  EXPECT_LT(stats.quantile(0.99), 50);
  stats.report();
  std::rewind(out);
  std::string text(4096, '\0');
  text.resize(std::fread(text.data(), 1, text.size(), out));
  std::fclose(out);
  EXPECT_EQ(text.find("frame-stats: first frame presented"), 0u) << text;
  EXPECT_NE(text.find("frame-stats: median"), std::string::npos) << text;
  EXPECT_NE(text.find("renderer software"), std::string::npos) << text;
  EXPECT_NE(text.find("(100 frames in"), std::string::npos) << text;
}

// Slow frames are counted by the part that took longest; the parts' own 99th
// percentiles say how long each part gets at worst.
TEST(FrameStats, TellsWhichPartOfTheSlowFramesTookTheTime) {
  std::FILE* out = std::tmpfile();
  ASSERT_TRUE(out);
  desktop::FrameStats stats(out);
  struct Frame {
    double steps, draw, present;
  };
  const Frame frames[] = {
      {0.1, 0.2, 3},   // fast
      {0.1, 9, 0.5},   // 9.6 ms: not slow
      {12, 1, 1},      // the steps
      {0.1, 30, 5},    // the draw
      {0.1, 0.2, 15},  // the present
      {0.1, 4, 8},     // the present, though no part alone is over 10 ms
  };
  for (const Frame& f : frames) stats.add(f.steps, f.draw, f.present);
  EXPECT_EQ(stats.presented(), 6);
  EXPECT_DOUBLE_EQ(stats.quantile(1), 35.1);
  EXPECT_EQ(stats.parts(),
            "frame-stats: parts at p99: steps 12.00 ms, draw 30.00 ms, present 15.00 ms; "
            "4 frames over 10 ms, most in: steps 1, draw 1, present 2");
  std::fclose(out);
}

// A freeze shows as the longest frame, and as a count of frames no player
// could miss.
TEST(FrameStats, NamesTheLongestFrameAndCountsTheFreezes) {
  std::FILE* out = std::tmpfile();
  ASSERT_TRUE(out);
  desktop::FrameStats stats(out);
  EXPECT_EQ(stats.longest(), "frame-stats: longest 0.0 ms; 0 frames over 100 ms");
  for (double steps : {5.0, 100.0, 550.0, 101.0, 3.0}) stats.add(steps, 0, 0);
  EXPECT_EQ(stats.longest(), "frame-stats: longest 550.0 ms; 2 frames over 100 ms");
  std::fclose(out);
}
