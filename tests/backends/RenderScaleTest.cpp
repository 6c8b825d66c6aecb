#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "Driver.hpp"
#include "TempDir.hpp"
#include "backends/desktop/Screenshot.hpp"

namespace {

// The Japan map drawn at a render scale, as a HiDPI window draws it.
desktop::StageImage japanAt(int scale, const std::string& screen) {
  TempDir dir;
  std::ostringstream out;
  app::Options o;
  o.dataDir = dir.path();
  app::Driver d(o, out);
  std::string png = dir.path() + "/japan.png";
  int line = 0;
  for (const std::string& command : {"options --render-scale " + std::to_string(scale) + " --screen " + screen,
                                     std::string("record storyView 1"), std::string("launch"), std::string("frames 12"),
                                     std::string("tap-on start_btn"), std::string("frames 40"), "screenshot " + png})
    EXPECT_TRUE(d.run(command, ++line)) << out.str();
  std::string error;
  auto image = desktop::loadImage(png, &error);
  EXPECT_TRUE(image) << error;
  return image.value_or(desktop::StageImage{});
}

int channel(std::uint32_t p, int shift) { return (p >> shift) & 255; }

}  // namespace

// At a render scale of 2 every stage unit is drawn with 2 by 2 pixels: the
// picture has twice the width and height, and shrunk back it is the same
// picture, up to the smoothing of edges drawn finer.
TEST(RenderScale, TwiceThePixelsWithTheSameContent) {
  for (std::string screen : {"640x960", "640x1136"}) {
    SCOPED_TRACE(screen);
    auto one = japanAt(1, screen), two = japanAt(2, screen);
    ASSERT_GT(one.width, 0);
    ASSERT_EQ(two.width, one.width * 2);
    ASSERT_EQ(two.height, one.height * 2);
    long total = 0, far = 0;
    for (int y = 0; y < one.height; ++y)
      for (int x = 0; x < one.width; ++x) {
        int worst = 0;
        for (int shift : {16, 8, 0}) {
          int sum = 0;
          for (int dy = 0; dy < 2; ++dy)
            for (int dx = 0; dx < 2; ++dx) sum += channel(two.at(2 * x + dx, 2 * y + dy), shift);
          int d = std::abs(sum / 4 - channel(one.at(x, y), shift));
          total += d;
          worst = std::max(worst, d);
        }
        far += worst > 64;
      }
    double pixels = double(one.width) * one.height;
    EXPECT_LT(total / (pixels * 3), 5.0) << "the mean difference per channel";
    EXPECT_LT(far / pixels, 0.05) << "pixels that differ a lot";
  }
}

TEST(RenderScale, OnlyWholeScalesFromOneToFour) {
  for (std::string bad : {"0", "5", "1.5", "x", ""}) {
    app::Options o;
    EXPECT_FALSE(app::parseOptions({"--render-scale", bad}, o).empty()) << bad;
  }
  app::Options o;
  EXPECT_EQ(app::parseOptions({"--render-scale", "3"}, o), "");
  EXPECT_EQ(o.renderScale, 3);
}
