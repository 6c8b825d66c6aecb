#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameSession.hpp"
#include "platform/Queryable.hpp"
#include "shell/Main.hpp"
#include "shell/Scene.hpp"

// The end of the game is a screen of its own: notice 11 covers the whole
// display on every shape, with the completed area, the share buttons and the
// way on, each whole on the display; the small notices stay pop-ups.

namespace {

struct Shape {
  std::string screen;
  double left, top, right, bottom;  // the display in stage units
};

const std::vector<Shape> kShapes{
    {"640x960", 0, 0, 640, 960},
    {"640x1136", 0, -88, 640, 1048},
    {"768x1024", -40, 0, 680, 960},
    {"1280x720", -533, 0, 1173, 960},
};

bool within(const platform::Rect& r, const Shape& s) {
  return r.x >= s.left && r.y >= s.top && r.x + r.width <= s.right && r.y + r.height <= s.bottom;
}

int field(GameSession& s, const char* name) {
  auto v = platform::queryField(*s.main().liveScene(), name);
  return v ? static_cast<int>(std::get<double>(*v)) : -1;
}

// Every area complete, the last one (沖縄 or エジプト) just reached 100 %: the
// earth's report plays, then the ending.
Seeds theEnd(bool world) {
  Seeds seeds{{"Next_Area_Jpn", 10}, {"Next_Area_Wrd", 11}, {"storyView", 1}, {"ALL_COMPLETE", 1}};
  for (int n = 2; n <= 19; ++n) seeds.push_back({"standBy" + std::to_string(n), 1});
  const int last = world ? 18 : 9;
  for (int n = 1; n <= 18; ++n)
    if (n != last) seeds.push_back({"Area_Comp" + std::to_string(n), 1});
  seeds.push_back({"Area_Norma" + std::to_string(last), world ? 1000.0 : 200.0});
  return seeds;
}

}  // namespace

TEST(EndingScreen, CoversTheWholeDisplayWithItsTextsAndButtonsOnEveryShape) {
  for (bool world : {false, true})
    for (const Shape& shape : kShapes) {
      SCOPED_TRACE(shape.screen + (world ? " world" : " japan"));
      GameSession s(theEnd(world), {"--screen", shape.screen});
      if (world) s.main().nav().toWorld(10);
      else s.main().nav().toJapan(9);
      s.frames(12);
      for (int i = 0; i < 80 && field(s, "news_open") == 1; ++i) {
        s.tap(320, 480);
        s.frames(12);
      }
      s.frames(2);
      ASSERT_EQ(field(s, "noticeFrame"), 11);
      auto* notice = s.clip("notice_pop");
      ASSERT_NE(notice, nullptr);
      EXPECT_EQ(notice->currentFrame(), 11);
      platform::Rect all = notice->bounds(&s.main().stage());
      EXPECT_LE(all.x, shape.left);
      EXPECT_LE(all.y, shape.top);
      EXPECT_GE(all.x + all.width, shape.right);
      EXPECT_GE(all.y + all.height, shape.bottom);
      EXPECT_EQ(s.text("notice_pop.Area_Name_txt"),
                std::string(world ? "エジプト" : "沖縄") + "エリア\nの感染率が100％になりました。");
      platform::Rect tw = s.clip("notice_pop.tw_btn")->bounds(&s.main().stage());
      platform::Rect line = s.clip("notice_pop.line_btn")->bounds(&s.main().stage());
      platform::Rect name = s.clip("notice_pop.Area_Name_txt")->bounds(&s.main().stage());
      EXPECT_TRUE(within(tw, shape));
      EXPECT_TRUE(within(line, shape));
      EXPECT_TRUE(within(name, shape));
      EXPECT_LE(tw.x + tw.width, line.x) << "the two share buttons side by side";
      EXPECT_GE(tw.width, 160) << "buttons of the ending's own size, not the menu's";
      // Past its guard a press anywhere closes it, on the ending's cover too.
      s.frames(21);
      s.tap(shape.left + 4, shape.top + 4);
      EXPECT_EQ(field(s, "noticeFrame"), 0);
    }
}
