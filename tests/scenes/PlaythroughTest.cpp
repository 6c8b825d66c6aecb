#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cmath>
#include <iostream>

#include "GameSession.hpp"
#include "NearestHuman.hpp"
#include "scenes/area/GameScene.hpp"
#include "scenes/battle/BattleScene.hpp"
#include "scenes/maps/Japan.hpp"
#include "scenes/news/NewsPop.hpp"

namespace {

// A player who only knows what the screen shows: taps through the opening and
// the news, closes notices, hunts the nearest human, and taps to fight.
struct Player : GameSession {
  std::string scene() { return main().liveScene() ? main().liveScene()->sceneClass() : ""; }
  bool visibleOnStage(const std::string& path) {
    auto* c = clip(path);
    return c && c->visible && c->x > -1000;
  }
  // Until `done` holds or `limit` frames have passed, with `each` run every frame first.
  template <typename Done, typename Each>
  int until(Done done, int limit, Each each) {
    int n = 0;
    for (; n < limit && !done(); ++n) {
      each(n);
      frames(1);
    }
    return n;
  }
  void closeNoticeIfShown() {
    if (visibleOnStage("notice_pop")) {
      frames(22);
      tapOn("notice_pop");
    }
  }
  void watchNewsToTheEnd(int& news_open) {
    until([&] { return news_open == 0; }, 24 * 120,
          [&](int n) {
            if (n % 12 == 0 && main().sound().sePlayFlg == 0) tap(320, 480);
          });
  }
  void hunt(double untilStock) {
    auto& area = *main().live<murko::GameScene>();
    until([&] { return record("stock") >= untilStock; }, 24 * 60 * 30,
          [&](int n) {
            if (n % 8 != 0) return;
            murko::Target* nearest = nearestHuman(area);
            if (visibleOnStage("notice_pop")) return;  // wait for it to become dismissable below
            if (nearest) tap(nearest->x, std::clamp(nearest->y - 40, 320.0, 750.0));
          });
  }
};

}  // namespace

TEST(Playthrough, ANewPlayerOpensTohokuFromTheOpeningToTheWonBattle) {
  Player p;
  p.frames(10);
  p.tapOn("start_btn");
  ASSERT_EQ(p.scene(), "StoryScene");
  // The opening: a tap now and then moves on from each stop.
  int frames = p.until([&] { return p.scene() != "StoryScene"; }, 24 * 120,
                       [&](int n) {
                         if (n % 6 == 0) p.tap(320, 480);
                       });
  std::cout << "opening watched in " << frames << " frames\n";
  ASSERT_EQ(p.scene(), "Japan");
  EXPECT_EQ(p.record("storyView"), 1);
  p.frames(10);
  auto* japan = p.main().live<murko::Japan>();
  ASSERT_EQ(japan->newsPop->playNo, 1);
  p.watchNewsToTheEnd(japan->news_open);
  p.frames(2);
  p.closeNoticeIfShown();  // what to do first
  p.tapOn("map_detail");   // 関東エリアへ
  p.frames(12);
  ASSERT_EQ(p.scene(), "GameScene");
  p.closeNoticeIfShown();

  // Hunt until the army of 東北 is called and the horde is strong enough.
  p.hunt(39);
  p.frames(22);  // the scene sees the new stock on its next frame and calls the army
  EXPECT_EQ(p.record("standBy2"), 1);
  p.tapOn("notice_pop");  // the army has come: to the map
  ASSERT_EQ(p.scene(), "Japan");
  p.frames(12);
  p.closeNoticeIfShown();
  p.tapOn("t1");  // back to 関東 to grow the horde first
  p.tapOn("map_detail");
  p.frames(12);
  ASSERT_EQ(p.scene(), "GameScene");
  p.hunt(400);
  std::cout << "horde of " << p.record("stock") << " after " << p.record("Area_Norma1") << " catches\n";
  p.tapOn("menu_box.world_btn");
  p.frames(12);
  ASSERT_EQ(p.scene(), "Japan");
  p.closeNoticeIfShown();

  // The army of 東北: select the region, then attack it.
  p.tapOn("t2");
  p.tapOn("t2");
  ASSERT_EQ(p.scene(), "BattleScene");
  int fight = p.until([&] { return p.visibleOnStage("battle_pop"); }, 24 * 60 * 10,
                      [&](int n) {
                        if (p.visibleOnStage("notice_pop") && n % 24 == 23) p.tapOn("notice_pop");
                        if (n % 3 == 0) p.tapOn("advance_btn");
                      });
  std::cout << "battle of 東北 over after " << fight << " frames, horde left " << p.record("stock") << "\n";
  ASSERT_EQ(p.clip("battle_pop")->currentFrame(), 1) << "the battle was lost";
  EXPECT_EQ(p.record("Next_Area_Jpn"), 3);
  p.tapOn("battle_pop.close_btn");
  ASSERT_EQ(p.scene(), "Japan");
  p.frames(10);
  japan = p.main().live<murko::Japan>();
  EXPECT_EQ(japan->newsPop->playNo, 2);
  p.watchNewsToTheEnd(japan->news_open);
  p.frames(2);
  EXPECT_EQ(p.text("notice_pop.Won_enemyName"), "東北エリアの防衛軍に勝利！");
}

// Not a test of rules: when MURKO_SCREENSHOTS names a folder, draws an area
// mid-catch with its number pop, for a person to look at.
TEST(Playthrough, ScreenshotOfACatch) {
  const char* dir = std::getenv("MURKO_SCREENSHOTS");
  if (!dir) GTEST_SKIP() << "set MURKO_SCREENSHOTS to a folder to draw the catch";
  Player p;
  p.main().nav().toGame(3);
  p.frames(12);
  p.closeNoticeIfShown();
  double before = p.record("stock");
  p.hunt(before + 1);
  p.frames(3);
  p.run(std::string("screenshot ") + dir + "/area_catch.png");
}
