#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "GameSession.hpp"
#include "scenes/maps/MapScene.hpp"
#include "shell/Scene.hpp"

namespace {

Seeds plus(Seeds seeds, int from, int to) {
  for (int n = from; n <= to; ++n) seeds.push_back({"standBy" + std::to_string(n), 1});
  return seeds;
}

bool within(const platform::Clip* c, const platform::Clip* ancestor) {
  for (; c; c = c->parent())
    if (c == ancestor) return true;
  return false;
}

// A point on the stage where a press reaches `region` when nothing is open,
// beside what `sheet` draws (its cover left out).
std::optional<platform::Point> besideTheSheet(GameSession& s, const std::string& region, platform::Clip& sheet) {
  platform::Rect drawn;
  for (auto& part : sheet.children())
    if (part->visible && part->name() != "cover") drawn = drawn.united(part->bounds(nullptr));
  const double keep = sheet.x;
  sheet.x = -3000;
  auto* land = s.clip(region);
  auto box = land->bounds(nullptr);
  std::optional<platform::Point> found;
  for (double y = box.y; y < box.bottom() && !found; y += 4)
    for (double x = std::max(box.x, 0.0); x < std::min(box.right(), 640.0) && !found; x += 4)
      if (!drawn.contains({x, y}) && within(s.main().stage().hitTest(x, y), land)) found = platform::Point{x, y};
  sheet.x = keep;
  return found;
}

}  // namespace

// While the help sheet or a win notice is open on either map, a press on
// anything beneath it does nothing: the menu, the records button, a region
// beside the sheet, F1. Only the sheet itself (or Escape) closes it.
TEST(MapPopups, PressesUnderTheHelpSheetOrAWinNoticeDoNothing) {
  struct Case {
    const char* name;
    const char* scene;
    Seeds seeds;
    bool help;  // opened by its button; else the notice is up on arrival
    const char* region;
  } cases[] = {
      {"Japan help", "Japan", plus({{"Next_Area_Jpn", 10}, {"storyView", 1}}, 2, 9), true, "t8"},
      {"Japan win notice", "Japan", plus({{"Next_Area_Jpn", 10}, {"storyView", 1}, {"noticeFlg", 1}}, 2, 9), false,
       "t8"},
      {"World help", "World", plus({{"Next_Area_Jpn", 10}, {"Next_Area_Wrd", 11}, {"storyView", 1}}, 2, 19), true,
       "MAP.t6"},
      {"World win notice", "World",
       plus({{"Next_Area_Jpn", 10}, {"Next_Area_Wrd", 3}, {"storyView", 1}, {"stock", 52340}, {"noticeFlg", 1}}, 2, 10),
       false, "MAP.t2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameSession s(c.seeds);
    s.frames(10);
    s.tapOn("start_btn");
    s.frames(12);
    ASSERT_EQ(s.main().liveScene()->sceneClass(), std::string(c.scene));
    const std::string sheet = c.help ? "help" : "notice_pop";
    if (c.help) {
      s.tapOn("menu_box.help_btn");
      s.frames(1);
    }
    ASSERT_EQ(s.clip(sheet)->x, 320);
    if (!c.help) {
      ASSERT_EQ(s.clip(sheet)->currentFrame(), 7);  // an army was beaten
    }
    s.frames(22);  // past the notice's press guard
    const int frame = s.clip(sheet)->currentFrame();
    const int sound = s.main().sound().soundNg;
    auto* scene = dynamic_cast<murko::MapScene*>(s.main().liveScene());
    ASSERT_NE(scene, nullptr);
    const int selected = scene->open_pop;
    s.sounds();
    auto beside = besideTheSheet(s, c.region, *s.clip(sheet));
    ASSERT_TRUE(beside) << c.region << " lies wholly under the sheet";
    for (const char* press : {"menu_box.world_btn", "menu_box.news_btn", "menu_box.shop_btn", "menu_box.sound_btn",
                              "menu_box.help_btn", "data_btn", c.region}) {
      if (std::string(press) == c.region) s.tap(beside->x, beside->y);
      else s.tapOn(press);
      s.frames(1);
      ASSERT_EQ(s.main().liveScene(), scene) << press;
      EXPECT_EQ(s.clip(sheet)->x, 320) << press;
      EXPECT_EQ(s.clip(sheet)->currentFrame(), frame) << press;
      EXPECT_EQ(s.main().sound().soundNg, sound) << press;
      EXPECT_EQ(scene->news_open, 0) << press;
      EXPECT_EQ(scene->open_pop, selected) << press;
      EXPECT_TRUE(s.sounds().empty()) << press;
    }
    s.run("key F1");
    EXPECT_EQ(s.clip(sheet)->currentFrame(), frame);
    if (!c.help) { EXPECT_EQ(s.clip("help")->x, -3000); }
    // The sheet itself still closes on a press.
    s.tapOn(sheet);
    EXPECT_EQ(s.clip(sheet)->x, -3000);
  }
}
