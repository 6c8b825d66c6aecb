/*
 * Checks, on four screen shapes, that both overlays cover the display and that the parts of the
 * own-apps overlay do not collide. A fresh game is launched for each shape, the overlays are
 * started, and the bounds of their parts are taken in stage coordinates, so that they can be
 * compared directly with the edges listed for the shape.
 */
#include <gtest/gtest.h>

#include "overlays/AdGame.hpp"
#include "overlays/Appjisha.hpp"
#include "overlays/Zengamen.hpp"
#include "shell/Main.hpp"

namespace {

struct Shape {
  std::string screen;
  // The display in stage units: it reaches past the stage by half the surplus on each side.
  double left, top, right, bottom;
};

// For 1280x720 the area is 1706 wide, so the surplus of 1066 puts 533 on each side: from -533 to
// 640 + 533 = 1173. For 640x1136 it is 176 / 2 = 88 above and below.
const std::vector<Shape> kShapes{
    {"640x960", 0, 0, 640, 960},
    {"640x1136", 0, -88, 640, 1048},
    {"768x1024", -40, 0, 680, 960},
    {"1280x720", -533, 0, 1173, 960},
};

// Edges that coincide count as covered, so a rectangle exactly as large as the display passes.
bool covers(const platform::Rect& r, const Shape& s) {
  return r.x <= s.left && r.y <= s.top && r.x + r.width >= s.right && r.y + r.height >= s.bottom;
}

bool within(const platform::Rect& r, const Shape& s) {
  return r.x >= s.left && r.y >= s.top && r.x + r.width <= s.right && r.y + r.height <= s.bottom;
}

// The comparisons are strict: rectangles that merely touch, such as a caption ending where the
// page begins, do not overlap.
bool overlap(const platform::Rect& a, const platform::Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

}  // namespace

TEST(OverlayCover, BothOverlaysDimTheWholeDisplayOnEveryShape) {
  for (const Shape& s : kShapes) {
    SCOPED_TRACE(s.screen);
    AdGame g({}, {"--scripted-http", "--server", "http://ads.test", "--screen", s.screen});
    murko::Zengamen& z = *g.main().overlays().ad_zengamen;
    murko::Appjisha& a = *g.main().overlays().ad_appJisha;
    z._start();
    a._start();
    // The casts give both overlays one common pointer type, which the braced list needs.
    for (platform::Clip* overlay : {static_cast<platform::Clip*>(&z), static_cast<platform::Clip*>(&a)}) {
      SCOPED_TRACE(overlay->name());
      platform::Clip* dim = overlay->getChildByName("dim");
      ASSERT_NE(dim, nullptr);
      platform::Rect r = dim->bounds(&g.main().stage());
      EXPECT_TRUE(covers(r, s)) << r.x << "," << r.y << " " << r.width << "x" << r.height;
    }
  }
}

TEST(OverlayCover, TheOwnAppsCaptionStandsOnTheDisplayAboveItsPage) {
  for (const Shape& s : kShapes) {
    SCOPED_TRACE(s.screen);
    AdGame g({}, {"--scripted-http", "--server", "http://ads.test", "--screen", s.screen});
    murko::Appjisha& a = *g.main().overlays().ad_appJisha;
    a._start();
    platform::Rect caption = a.moji->bounds(&g.main().stage());
    platform::Rect page = a._in->bounds(&g.main().stage());
    platform::Rect close = a.close_btn->bounds(&g.main().stage());
    EXPECT_TRUE(within(caption, s));
    EXPECT_TRUE(within(page, s));
    EXPECT_TRUE(within(close, s));
    EXPECT_FALSE(overlap(caption, page));
    EXPECT_FALSE(overlap(caption, close));
    // Under the caption nothing of the scene shows through: an opaque band
    // reaches across the display from its top to the page.
    platform::Clip* head = a.getChildByName("head");
    ASSERT_NE(head, nullptr);
    ASSERT_NE(head->shapeContent(), nullptr);
    // The top byte of the fill is its opacity; 0xff lets nothing through.
    EXPECT_EQ(head->shapeContent()->fill >> 24, 0xffu);
    platform::Rect band = head->bounds(&g.main().stage());
    EXPECT_LE(band.x, s.left);
    EXPECT_GE(band.x + band.width, s.right);
    EXPECT_LE(band.y, s.top);
    // The band has to end at the page's top edge: if it ended higher, a strip of the scene would
    // show between the two.
    EXPECT_NEAR(band.y + band.height, page.y, 1e-6);
    EXPECT_LE(band.y, caption.y);
  }
}
