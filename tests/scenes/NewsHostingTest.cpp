/*
 * Checks how the map and the area scene host the news viewer: when a queued report starts, how
 * taps carry it to its end, and what appears once it has closed. A record is seeded, the game is
 * sent to a scene through its navigation, and ten frames pass before the scene's state is read.
 * Reports move on by taps, which count only while no sound effect plays, so the tests wait between
 * them.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "Driver.hpp"
#include "GameSession.hpp"
#include "scenes/area/GameScene.hpp"
#include "scenes/maps/Japan.hpp"
#include "scenes/news/NewsPop.hpp"
#include "scenes/side/StoryScene.hpp"

namespace {

struct Session : GameSession {
  using GameSession::GameSession;
  // Runs frames until the sound effect has ended, for at most 240 frames (24 * 10) so that a stuck
  // flag cannot hang the test. One more frame follows in either case, even when nothing was
  // playing.
  void waitForSounds() {
    for (int i = 0; i < 24 * 10 && main().sound().sePlayFlg == 1; ++i) frames(1);
    frames(1);
  }
};

}  // namespace

TEST(NewsHosting, AfterAWonBattleTheMapPlaysItsNewsThenTheWinNotice) {
  Session r({{"storyView", 1},
             {"Next_Area_Jpn", 3},
             {"Cleared_Area", 2},
             {"news_playFlg", 2},
             {"noticeFlg", 1},
             {"standBy2", 1}});
  r.main().nav().toJapan(2);
  r.frames(10);
  auto* japan = r.main().live<murko::Japan>();
  ASSERT_NE(japan, nullptr);
  ASSERT_NE(japan->newsPop, nullptr);
  EXPECT_EQ(japan->newsPop->playNo, 2);
  EXPECT_EQ(japan->newsPop->playMode, 1);
  // The queue flag is back at 0 before the report has been watched, while it is still open.
  EXPECT_EQ(r.main().so->whole("news_playFlg"), 0);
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
  EXPECT_EQ(r.main().so->whole("noticeFlg"), 0);
}

TEST(NewsHosting, TheOpeningReplayedFromAnAreaReturnsWithTheListOpen) {
  Session r({{"storyView", 1}, {"standBy2", 1}, {"news_playFlg", 0}});
  r.main().nav().toGame(1);
  r.frames(10);
  auto* area = r.main().live<murko::GameScene>();
  ASSERT_NE(area, nullptr);
  area->toViewStory(1);
  ASSERT_NE(r.main().live<murko::StoryScene>(), nullptr);
  r.frames(10);
  r.tapOn("skip_btn");
  ASSERT_NE(r.main().live<murko::GameScene>(), nullptr);
  EXPECT_EQ(r.main().live<murko::GameScene>()->backNewsFlg, 1);
  r.frames(10);
  EXPECT_EQ(r.main().live<murko::GameScene>()->news_open, 1);
  EXPECT_TRUE(r.main().live<murko::GameScene>()->newsPop->find("videoBox")->visible);
  EXPECT_EQ(r.main().so->whole("news_playFlg"), 0);
}

TEST(NewsHosting, TheFirstNewsPlaysWithItsJingleAndTheFirstNoticeFollows) {
  Session r({{"storyView", 1}, {"news_playFlg", 1}});
  // Empties the list of started sounds, so a jingle found below must have started on the way to
  // the map.
  r.driver->app()->sound.takeStarted();
  r.main().nav().toJapan();
  r.frames(10);
  auto* japan = r.main().live<murko::Japan>();
  auto* news = japan->newsPop;
  ASSERT_EQ(news->playNo, 1);
  bool jingle = false;
  for (auto& s : r.driver->app()->sound.takeStarted()) jingle |= s.name == "NewsSound";
  EXPECT_TRUE(jingle);
  EXPECT_EQ(r.main().sound().sePlayFlg, 1);
  r.tap(320, 480);  // ignored while the jingle plays
  EXPECT_EQ(news->readTextNo, 1);
  EXPECT_EQ(news->frameNo, 1);
  int steps = 0;
  while (news->tap_backFlg == 0 && steps < 20) {
    r.waitForSounds();
    r.tap(320, 480);
    ++steps;
    // A step that ends on the closing screen types no caption, so the typing sound is expected
    // only while nowEnd is 0.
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
