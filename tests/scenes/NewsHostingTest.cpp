#include <gtest/gtest.h>

#include <sstream>

#include "Driver.hpp"
#include "TempDir.hpp"
#include "scenes/area/GameScene.hpp"
#include "scenes/maps/Japan.hpp"
#include "scenes/news/NewsPop.hpp"

namespace {

struct Session {
  TempDir dir;
  std::ostringstream out;
  std::unique_ptr<app::Driver> driver;
  explicit Session(std::vector<std::pair<std::string, int>> seeds) {
    app::Options o;
    o.dataDir = dir.path();
    driver = std::make_unique<app::Driver>(o, out);
    int line = 1;
    for (auto& [k, v] : seeds) EXPECT_TRUE(driver->run("record " + k + " " + std::to_string(v), line++));
    EXPECT_TRUE(driver->run("launch", line++)) << out.str();
  }
  murko::Main& game() { return *driver->game(); }
  void frames(int n) { driver->run("frames " + std::to_string(n), 0); }
  void tap(double x, double y) { driver->run("tap " + std::to_string(x) + " " + std::to_string(y), 0); }
  void waitForSounds() {
    for (int i = 0; i < 24 * 10 && game().sePlayFlg == 1; ++i) frames(1);
    frames(1);
  }
};

}  // namespace

TEST(NewsHosting, AfterAWonBattleTheMapPlaysItsNewsThenTheWinNotice) {
  Session r({{"storyView", 1}, {"Next_Area_Jpn", 3}, {"Cleared_Area", 2}, {"news_playFlg", 2}, {"noticeFlg", 1},
         {"standBy2", 1}});
  r.game().toJapan(2);
  r.frames(10);
  auto* japan = r.game().japan;
  ASSERT_NE(japan, nullptr);
  ASSERT_NE(japan->newsPop, nullptr);
  EXPECT_EQ(japan->newsPop->playNo, 2);
  EXPECT_EQ(japan->newsPop->playMode, 1);
  EXPECT_EQ(r.game().so->whole("news_playFlg"), 0);
  EXPECT_EQ(japan->news_open, 1);
  // Step through every caption of the report, then the closing tap.
  for (int i = 0; i < 20 && japan->newsPop->tap_backFlg == 0; ++i) {
    r.waitForSounds();
    r.tap(320, 480);
  }
  ASSERT_EQ(japan->newsPop->tap_backFlg, 1);
  r.waitForSounds();
  r.tap(320, 480);
  EXPECT_EQ(japan->news_open, 0);
  r.frames(2);
  auto* notice = r.driver->clip("notice_pop");
  EXPECT_EQ(notice->currentFrame(), 7);
  EXPECT_EQ(notice->x, 320);
  EXPECT_EQ(r.driver->clip("notice_pop.Won_enemyName")->text(), "東北エリアの防衛軍に勝利！");
  EXPECT_EQ(r.game().so->whole("noticeFlg"), 0);
}

TEST(NewsHosting, TheOpeningReplayedFromAnAreaReturnsWithTheListOpen) {
  Session r({{"storyView", 1}, {"standBy2", 1}, {"news_playFlg", 0}});
  r.game().toGame(1);
  r.frames(10);
  auto* area = r.game().gameScene;
  ASSERT_NE(area, nullptr);
  area->toViewStory(1);
  ASSERT_NE(r.game().storyScene, nullptr);
  r.frames(10);
  r.driver->run("tap-on skip_btn", 0);
  ASSERT_NE(r.game().gameScene, nullptr);
  EXPECT_EQ(r.game().gameScene->backNewsFlg, 1);
  r.frames(10);
  EXPECT_EQ(r.game().gameScene->news_open, 1);
  EXPECT_TRUE(r.game().gameScene->newsPop->find("videoBox")->visible);
  EXPECT_EQ(r.game().so->whole("news_playFlg"), 0);
}

TEST(NewsHosting, TheFirstNewsPlaysWithItsJingleAndTheFirstNoticeFollows) {
  Session r({{"storyView", 1}, {"news_playFlg", 1}});
  r.driver->app()->sound.takeStarted();
  r.game().toJapan();
  r.frames(10);
  auto* japan = r.game().japan;
  auto* news = japan->newsPop;
  ASSERT_EQ(news->playNo, 1);
  bool jingle = false;
  for (auto& s : r.driver->app()->sound.takeStarted()) jingle |= s.name == "NewsSound";
  EXPECT_TRUE(jingle);
  EXPECT_EQ(r.game().sePlayFlg, 1);
  r.tap(320, 480);  // ignored while the jingle plays
  EXPECT_EQ(news->readTextNo, 1);
  EXPECT_EQ(news->frameNo, 1);
  int steps = 0;
  while (news->tap_backFlg == 0 && steps < 20) {
    r.waitForSounds();
    r.tap(320, 480);
    ++steps;
    if (news->nowEnd == 0) {
      bool typed = false;
      for (auto& s : r.driver->app()->sound.takeStarted()) typed |= s.name == "TextWriteSound";
      EXPECT_TRUE(typed) << "step " << steps;
    }
  }
  EXPECT_EQ(news->find("News.NewsMain")->currentFrame(), 2);
  r.waitForSounds();
  r.tap(320, 480);
  EXPECT_EQ(japan->news_open, 0);
  r.frames(2);
  EXPECT_EQ(r.driver->clip("notice_pop")->currentFrame(), 9);
  EXPECT_EQ(r.driver->clip("notice_pop")->x, 320);
}
