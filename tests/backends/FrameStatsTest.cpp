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
