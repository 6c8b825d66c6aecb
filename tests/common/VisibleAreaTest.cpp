/*
 * Checks how VisibleArea turns a screen size into an area in stage units around the 640x960 stage,
 * and where its edges lie.
 */
#include "common/VisibleArea.hpp"

#include <gtest/gtest.h>

using murko::VisibleArea;

// The surplus goes to one axis and is cut to a whole number: 1080x1920 gives 1920 * 640 / 1080 =
// 1137.8, so 1137. The Windows case and sizes of zero or less fall back to the plain stage.
TEST(VisibleArea, TheScreensShapeWidensOrHeightensTheStage) {
  struct Case {
    int w, h;
    const char* os;
    int width, height;
  } cases[] = {
      {640, 960, "Linux", 640, 960},       {1280, 1920, "Linux", 640, 960}, {640, 1136, "Linux", 640, 1136},
      {1080, 1920, "Linux", 640, 1137},    {768, 1024, "Linux", 720, 960},  {1280, 720, "Linux", 1706, 960},
      {1280, 720, "Windows 11", 640, 960}, {0, 960, "Linux", 640, 960},     {640, -1, "Linux", 640, 960},
  };
  for (const Case& c : cases) {
    platform::DeviceFacts d;
    d.screenWidth = c.w;
    d.screenHeight = c.h;
    d.os = c.os;
    VisibleArea a = VisibleArea::of(d);
    EXPECT_EQ(a.width, c.width) << c.w << "x" << c.h << " " << c.os;
    EXPECT_EQ(a.height, c.height) << c.w << "x" << c.h << " " << c.os;
  }
}

TEST(VisibleArea, ItsEdgesLieEvenlyAroundTheStage) {
  // (1137 - 960) / 2 = 88.5, so the edges must keep half units.
  VisibleArea a{720, 1137};
  EXPECT_EQ(a.left(), -40);
  EXPECT_EQ(a.right(), 680);
  EXPECT_EQ(a.top(), -88.5);
  EXPECT_EQ(a.bottom(), 1048.5);
  EXPECT_EQ(a.right() - a.left(), a.width);
  EXPECT_EQ(a.bottom() - a.top(), a.height);
}
