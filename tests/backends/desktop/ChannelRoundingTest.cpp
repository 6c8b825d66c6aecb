/*
 * Draws a one-clip stage to an image for each row of a table and compares the red channel of one
 * pixel with the expected step.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "backends/desktop/Screenshot.hpp"
#include "platform/display/Stage.hpp"

namespace {

// A colour transform's channel is drawn at the nearest whole step, a half
// going up; a value a hair under one half is 0, not 1.
TEST(StageRendererRounding, ATransformedChannelIsDrawnAtTheNearestStep) {
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  struct Case {
    int red;
    double multiplier, offset;
    int drawn;
  };
  // Adding 0.5 and flooring would fail the first row, since the sum itself rounds up to 1.0 in a
  // double. The last two rows leave the channel's range and are clamped: 200 x 2 = 400 gives 255,
  // 100 - 150 = -50 gives 0.
  const Case cases[] = {
      {1, std::nextafter(0.5, 0.0), 0, 0},
      {1, 0.5, 0, 1},
      {3, 0.5, 0, 2},
      {200, 0.5, 0.25, 100},
      {200, 0.5, 0.5, 101},
      {255, 1, 0, 255},
      {200, 2, 0, 255},
      {100, 1, -150, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.red) + " x " + std::to_string(c.multiplier) + " + " + std::to_string(c.offset));
    platform::TimerQueue timers{[] { return 0.0; }};
    platform::Stage stage{timers};
    auto clip = std::make_unique<platform::Clip>();
    clip->setShape(platform::ShapeContent{{0, 0, 40, 40}, 0xff000000u | std::uint32_t(c.red) << 16, 0, 0, 0, false});
    clip->colorTransform.redMultiplier = c.multiplier;
    clip->colorTransform.redOffset = c.offset;
    stage.add(std::move(clip));
    std::string error;
    auto image = desktop::drawStageImage(stage, "", &error);
    ASSERT_TRUE(image) << error;
    // The middle of the 40 x 40 square, away from edges that smoothing could blend.
    EXPECT_EQ(int((image->at(20, 20) >> 16) & 0xff), c.drawn);
  }
}

}  // namespace
