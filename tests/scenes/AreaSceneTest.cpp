/*
 * Plays areas in a launched game and checks what is shown, what the record keeps, and how the
 * zombie, the humans and the rush behave. An Area starts a session on seeded record values, goes
 * to one area and runs 10 frames; the tests then tap, run frames and read the scene's fields,
 * clips, texts and sounds. Time is counted in frames, 24 to a second, so many expectations hold
 * only for the exact number run before them. Helpers set the zombie and a human in chosen places,
 * so that a catch does not hang on how they walk. The last test instead plays by tapping towards
 * the nearest human.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <sstream>

#include <sqlite3.h>

#include "Driver.hpp"
#include "GameSession.hpp"
#include "NearestHuman.hpp"
#include "common/TextFit.hpp"
#include "scenes/area/GameScene.hpp"
#include "scenes/maps/World.hpp"
#include "scenes/shop/ItemScene.hpp"
#include "shell/Main.hpp"

namespace {

// An area entered straight from the shell on a seeded record, its gate passed.
struct Area : GameSession {
  explicit Area(int area, const Seeds& seeds = {}, const std::vector<std::string>& options = {})
      : GameSession(seeds, options) {
    // The scene is reached without the map, so a seeded area number is entered even when the
    // record would not have opened it. The 10 frames let the gate pass. The check is an EXPECT
    // because GoogleTest's fatal ASSERT macros cannot be used in a constructor; if it fails, the
    // next call of scene() dereferences null.
    main().nav().toGame(area);
    frames(10);
    EXPECT_NE(main().live<murko::GameScene>(), nullptr);
  }
  // Looked up anew at each call and dereferenced unchecked, so it may be called only while a
  // GameScene is live. After a tap that may leave the area, test live<murko::GameScene>() first.
  murko::GameScene& scene() { return *main().live<murko::GameScene>(); }
  void press(double x, double y) { tap(x, y); }
  void pressOn(const std::string& path) { tapOn(path); }
  // What the record holds on storage (read beside the running game), -1 when absent.
  double stored(const std::string& key) {
    sqlite3* db = nullptr;
    double value = -1;
    // A second, read-only connection sees only what the game has committed, so a value that was
    // changed in memory but not flushed comes back old, or as -1. Read-only mode also keeps the
    // test from creating the database file when it is absent.
    if (sqlite3_open_v2((dataDir() + "/murko.sqlite").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
      sqlite3_stmt* q = nullptr;
      if (sqlite3_prepare_v2(db, "SELECT value FROM record WHERE key = ?1", -1, &q, nullptr) == SQLITE_OK) {
        sqlite3_bind_text(q, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(q) == SQLITE_ROW) value = sqlite3_column_double(q, 0);
      }
      // Finalizing comes before closing, because sqlite3_close refuses with SQLITE_BUSY while a
      // statement is open. Both calls accept null, and a failed open can still hand back a
      // connection to close, so neither needs a branch.
      sqlite3_finalize(q);
    }
    sqlite3_close(db);
    return value;
  }

  // Leaves human n alone on the field: the others stop and leave.
  murko::Target& only(int n) {
    // Only targetArray is cleared, which is enough outside a rush. The humans in
    // rushOnlyTargetArray keep going, and a test that needs them still must stop them itself. n is
    // not checked against the array's size.
    for (auto* t : scene().targetArray)
      if (t != scene().targetArray[n]) {
        t->timerFlg = 0;
        t->x = -3000;
      }
    auto& t = *scene().targetArray[n];
    t.x = 300;
    t.y = 500;
    return t;
  }
  // The position is held twice, on the clip and in kidou, so both are set to agree. Clearing
  // is_play, which a tap sets to 1, drops a walk that is still under way, so the zombie stays
  // where it was put.
  void zombieTo(double x, double y) {
    auto& z = *scene().zombie;
    z.x = x;
    z.y = y;
    scene().kidou->ball_x_now = x;
    scene().kidou->ball_y_now = y;
    scene().kidou->is_play = 0;
  }
  // The zombie stands on human n; the catch happens within two frames.
  void catchHuman(murko::Target& t) {
    zombieTo(t.x, t.y);
    // The human's stored distances are zeroed to agree with the zombie's new place, so the single
    // frame below is enough for callers to find stat at 2 right away.
    t.kyoriX = 0;
    t.kyoriY = 0;
    frames(1);
  }
};

// The last rush lies at the very start of the clock, while the session starts at 1893456000000, so
// the 40 minutes of cool time are long over and the rush button is ready on entry.
const Seeds kRushReady = {{"LAST_RUSH_TIME", 1.0}};

}  // namespace

TEST(AreaScene, ACatchPaysTheWorthIntoTheRecordAndFlushesIt) {
  struct Case {
    double bonus;
    double gain;
  };
  // Without a bonus a human is worth 1 zombie, with bonus 1 it is worth 2: stock goes from 10 to
  // 11 or 12. Area_Norma1 counts humans, not their worth, and so rises by 1 in both cases.
  for (const Case& c : std::vector<Case>{{0, 1}, {1, 2}}) {
    Area a(1, {{"stock", 10}, {"bonus", c.bonus}, {"standBy2", 1}});
    auto& t = a.only(0);
    // Reading the sounds also empties the list, so the later search for HoshokuSound cannot find
    // one from before the catch.
    a.sounds();
    a.catchHuman(t);
    EXPECT_EQ(t.stat, 2);
    EXPECT_EQ(a.record("stock"), 10 + c.gain);
    EXPECT_EQ(a.record("totalZombie"), c.gain);
    EXPECT_EQ(a.record("Area_Norma1"), 1);
    // The same values are read twice, through the running game and from the database file. The
    // second reading proves that the catch itself was flushed, with no scene change or exit
    // needed.
    EXPECT_EQ(a.stored("stock"), 10 + c.gain);
    EXPECT_EQ(a.stored("Area_Norma1"), 1);
    auto s = a.sounds();
    EXPECT_NE(std::find(s.begin(), s.end(), "HoshokuSound"), s.end());
    a.frames(1);
    EXPECT_EQ(a.text("Stock_Box.stock_txt"), std::to_string(int(10 + c.gain)) + "体");
    EXPECT_NE(a.scene().fugou1->x, -3000) << "the number pops up";
    // The digit clip's frame number is the digit it shows, so a gain of 2 must stand on frame 2.
    // At rest the pop-up's parts are parked at x -3000 rather than hidden, which is why the checks
    // look at x.
    EXPECT_EQ(a.scene().numArray1[0]->currentFrame(), int(c.gain));
    a.frames(12);
    EXPECT_EQ(a.scene().fugou1->x, -3000) << "and is gone after a moment";
  }
}

TEST(AreaScene, TheThirtyNinthCatchCallsTheNextAreaAndItsNoticeLeadsToTheMap) {
  // 38 humans are already caught, so the one below is the 39th and meets the condition. standBy2
  // is not seeded, so the call of area 2 has not been made yet.
  Area a(1, {{"Area_Norma1", 38}, {"stock", 100}});
  EXPECT_EQ(a.text("Stock_Box.HissuKansen_txt"), "感染率20%以上で次エリア出現");
  auto& t = a.only(0);
  a.catchHuman(t);
  a.frames(1);  // the scene sees the new stock on its next frame
  EXPECT_EQ(a.record("standBy2"), 1);
  EXPECT_EQ(a.stored("standBy2"), 1);
  EXPECT_EQ(a.text("Stock_Box.HissuKansen_txt"), "満たしています。");
  // The call and its notice come one after the other: the frame before wrote standBy2 and changed
  // the line, and this one brings up the notice on its frame 4.
  a.frames(1);
  EXPECT_EQ(a.scene().calledpopFlg, 1);
  EXPECT_EQ(a.driver->clip("notice_pop")->currentFrame(), 4);
  EXPECT_EQ(a.driver->clip("notice_pop")->x, 320);

  a.frames(18);  // the wait has not passed 20 yet
  a.press(320, 480);
  EXPECT_STREQ(a.main().liveScene()->sceneClass(), "GameScene");
  // These 4 make 22 frames since the notice came up. The same tap that was ignored after 18 now
  // closes it and leaves for the map, so scene() must not be called from here on.
  a.frames(4);
  a.press(320, 480);
  EXPECT_EQ(a.main().live<murko::GameScene>(), nullptr);
  EXPECT_STREQ(a.main().liveScene()->sceneClass(), "Japan");
}

TEST(AreaScene, EnteringAgainAfterTheCallShowsNoLineAndNoNotice) {
  // 60 catches are well over the 39 needed, but standBy2 already holds 1. The recorded call, not
  // the count, decides that the line and the notice stay away.
  Area a(1, {{"Area_Norma1", 60}, {"standBy2", 1}});
  a.frames(30);
  EXPECT_EQ(a.text("Stock_Box.HissuKansen_txt"), "");
  EXPECT_EQ(a.scene().calledpopFlg, 0);
  EXPECT_FALSE(a.driver->clip("notice_pop")->visible);
}

TEST(AreaScene, OnlyTheAreaBeforeTheNextOneShowsTheCondition) {
  // With the frontier at 2 the next area is 2, and the area before it is 1. Area 3 therefore shows
  // no condition and calls nobody, even with 150 caught.
  Area a(3, {{"Next_Area_Jpn", 2}, {"Area_Norma3", 150}});
  EXPECT_EQ(a.text("Stock_Box.HissuKansen_txt"), "");
  EXPECT_EQ(a.record("standBy2"), 0);
}

TEST(AreaScene, InfectionRateRoundsUpInTheGamesOrderAndStopsAtAHundred) {
  struct Case {
    int area;
    Seeds seeds;
    std::string shown;
  };
  // Twice the catches give 15%, not 16%, so 14 catches stand between 7% and 7.5% and are rounded
  // up to 8%. Area 10 needs 70 catches for the 15% that area 1 shows at 28. At the same share 250
  // would pass 100% and is cut there, and Area_Comp1 gives 100% whatever the count, here 3.
  for (const Case& c : std::vector<Case>{
           {1, {{"Area_Norma1", 14}}, "感染率:8%"},
           {1, {{"Area_Norma1", 28}}, "感染率:15%"},
           {10, {{"Area_Norma10", 70}}, "感染率:15%"},
           {1, {{"Area_Norma1", 250}}, "感染率:100%"},
           {1, {{"Area_Norma1", 3}, {"Area_Comp1", 1}}, "感染率:100%"},
       }) {
    Area a(c.area, c.seeds);
    EXPECT_EQ(a.text("Stock_Box.kansen_txt"), c.shown);
  }
}

TEST(AreaScene, TheLastAreaWatchesTheEarthStage) {
  Seeds allOpen = {{"Next_Area_Jpn", 10}, {"Next_Area_Wrd", 11}};
  // Each call copies allOpen before adding the count, so the cases do not pile up. The count goes
  // to area 18 even when another area is entered.
  auto with = [&](double caught) {
    Seeds s = allOpen;
    s.push_back({"Area_Norma18", caught});
    return s;
  };
  {
    Area a(18, with(90));
    EXPECT_EQ(a.scene().NextAreaNo, 0);
    EXPECT_EQ(a.text("Stock_Box.HissuKansen_txt"), "全世界感染拡大まで・・・。");
    EXPECT_EQ(a.record("standBy19"), 0);
  }
  {
    // The 91st catch is the step: at 90 the line still waits and standBy19 is 0, at 91 it changes
    // and the flag is stored. Entering with the count already reached is enough, no new catch is
    // needed.
    Area a(18, with(91));
    EXPECT_EQ(a.text("Stock_Box.HissuKansen_txt"), "全世界感染拡大中！！");
    EXPECT_EQ(a.stored("standBy19"), 1);
    a.frames(30);
    EXPECT_FALSE(a.driver->clip("notice_pop")->visible) << "no notice for the earth";
  }
  {
    // Area 18 is far over its mark here, but area 17 is on the stage and must not show the earth
    // line. Only area 18 watches that condition.
    Area a(17, with(500));
    EXPECT_EQ(a.text("Stock_Box.HissuKansen_txt"), "");
  }
}

TEST(AreaScene, NextAreaFollowsTheFrontiers) {
  struct Case {
    Seeds seeds;
    int next;
  };
  // Below 10 the Japan frontier is the next area itself. At 10 the world frontier takes over,
  // moved up by 8: 2 gives 10 and 10 gives 18. At 11 nothing is left to open, which is 0, and an
  // unset world frontier counts as its first area, 10.
  for (const Case& c : std::vector<Case>{
           {{{"Next_Area_Jpn", 2}}, 2},
           {{{"Next_Area_Jpn", 9}}, 9},
           {{{"Next_Area_Jpn", 10}, {"Next_Area_Wrd", 2}}, 10},
           {{{"Next_Area_Jpn", 10}, {"Next_Area_Wrd", 10}}, 18},
           {{{"Next_Area_Jpn", 10}, {"Next_Area_Wrd", 11}}, 0},
           {{{"Next_Area_Jpn", 10}}, 10},  // the world map has not counted yet
       }) {
    Area a(1, c.seeds);
    EXPECT_EQ(a.scene().NextAreaNo, c.next);
  }
}

TEST(AreaScene, WalkerSpeedFollowsTheWalkLevel) {
  // The steps are uneven, 2, then 1, then 3, so a formula that is linear in the level would miss
  // some of them.
  for (auto [level, speed] : std::vector<std::pair<int, int>>{{0, 4}, {1, 6}, {2, 7}, {3, 10}}) {
    Area a(1, {{"walkUP", double(level)}});
    EXPECT_EQ(a.scene().kidou->speed, speed) << "walk level " << level;
  }
}

TEST(AreaScene, ATapSendsTheZombieThere) {
  Area a(1);
  a.press(420, 560);
  a.frames(1);
  EXPECT_EQ(a.scene().kidou->is_play, 1);
  EXPECT_EQ(a.scene().kidou->targetX, 420);
  EXPECT_EQ(a.scene().kidou->targetY, 560);
  EXPECT_EQ(a.scene().kidou->moveX, 4);
}

TEST(AreaScene, TapsReachTheFieldThroughTheRushFrames) {
  Area a(1, kRushReady);
  a.pressOn("rush_btn");
  ASSERT_EQ(a.scene().rushStat, 2);
  // Mid slide-in and with the frames all the way in: the backdrop and both
  // frames lie over the field.
  for (int wait : {30, 60}) {
    // The waits add up, so the taps come 30 and 90 frames into the rush. Clearing is_play before
    // each tap makes sure that the flag seen afterwards comes from this tap and not from the last
    // one.
    a.frames(wait);
    ASSERT_TRUE(a.driver->clip("rush_BG")->visible);
    a.scene().kidou->is_play = 0;
    a.press(420, 560);
    EXPECT_EQ(a.scene().kidou->is_play, 1) << "after " << wait << " more frames of the rush";
    EXPECT_EQ(a.scene().kidou->targetX, 420);
    EXPECT_EQ(a.scene().kidou->targetY, 560);
  }
}

TEST(AreaScene, ARushCountsItsSecondsAndEndsIntoTheCoolTime) {
  // The two levels give rushes of 20 and 35 seconds, and every frame count below is worked out
  // from that length.
  for (auto [level, length] : std::vector<std::pair<int, int>>{{0, 20}, {3, 35}}) {
    Seeds s = kRushReady;
    s.push_back({"rushUP", double(level)});
    Area a(1, s);
    EXPECT_EQ(a.scene().rushStat, 1);
    EXPECT_EQ(a.driver->clip("rush_btn")->currentFrame(), 2);
    // Starts the scene's 24-frame second afresh. Otherwise the first count would come somewhere
    // inside the first 24 frames and the exact seconds checked below would be off.
    a.scene().frameCnt = 0;
    a.sounds();
    a.pressOn("rush_btn");
    EXPECT_EQ(a.scene().rushStat, 2);
    EXPECT_EQ(a.driver->clip("rush_btn")->currentFrame(), 3);
    EXPECT_EQ(a.driver->clip("menu_box.shop_btn")->currentFrame(), 2);
    EXPECT_EQ(a.driver->clip("menu_box.world_btn")->currentFrame(), 4);
    EXPECT_EQ(a.record("rushCounter"), 1);
    auto started = a.sounds();
    EXPECT_NE(std::find(started.begin(), started.end(), "RushSound"), started.end());
    a.frames(24);
    EXPECT_EQ(a.text("rush_btn.dispTime"), std::to_string(length - 1) + "秒");
    // For 20 seconds this runs 24 * 18 frames after the first 24, so 19 seconds have gone and 1 is
    // shown. The next 24 end the rush, at 480 frames in all.
    a.frames(24 * (length - 2));
    EXPECT_EQ(a.text("rush_btn.dispTime"), "1秒");
    EXPECT_EQ(a.scene().rushStat, 2);
    a.frames(24);
    EXPECT_EQ(a.scene().rushStat, 0);
    EXPECT_EQ(a.driver->clip("rush_btn")->currentFrame(), 1);
    EXPECT_EQ(a.driver->clip("menu_box.world_btn")->currentFrame(), 3);
    // The stored time equals the clock because the rush ends on the last frame just run. Further
    // frames before this line would move the clock on and break the equality.
    EXPECT_EQ(a.stored("LAST_RUSH_TIME"), a.main().context().now());
    // One second into a cool time of 40 minutes leaves 39:59.
    a.frames(24);
    EXPECT_EQ(a.text("rush_btn.dispTime"), "あと39:59");
    a.frames(80);
    EXPECT_FALSE(a.driver->clip("mirror1")->visible) << "the rush frames slid out";
  }
}

TEST(AreaScene, TheRushLineNeverLiesOverThePlayersZombie) {
  // The comparisons are strict, so two boxes that merely touch do not overlap: one ending at y 100
  // and one starting there are apart.
  auto overlap = [](const platform::Rect& a, const platform::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
  };
  for (const char* screen : {"640x960", "640x1136"}) {
    SCOPED_TRACE(screen);
    Area a(1, kRushReady, {"--screen", screen});
    a.pressOn("rush_btn");
    ASSERT_EQ(a.scene().rushStat, 2);
    auto& scene = a.scene();
    auto* ticker = a.driver->clip("mirror2");
    auto* top = a.driver->clip("mirror1");
    int checked = 0, under = 0;
    // The zombie walks the field from top to bottom and back, on both sides,
    // while the frames slide in and stand.
    auto visit = [&](double x, double y) {
      a.zombieTo(x, y);
      a.frames(1);
      // Places visited while the line is hidden prove nothing and are left out of the count. The
      // total is checked after the walk, so the test cannot pass by never having seen the line.
      if (!ticker->visible) return;
      ++checked;
      auto z = scene.zombie->bounds(&scene), t = ticker->bounds(&scene);
      EXPECT_FALSE(overlap(z, t)) << "zombie at " << x << "," << y << " ticker at y " << t.y;
      // The top frame cannot move: the zombie shows through it instead.
      bool covered = overlap(z, top->bounds(&scene));
      under += covered;
      // Both directions are checked: the top frame lets the zombie show through while they
      // overlap, and is opaque again on the frame in which they no longer do.
      EXPECT_EQ(top->alpha, covered ? murko::RushCurtain::kSeeThrough : 1.0) << "zombie at " << x << "," << y;
    };
    for (double x : {80.0, 320.0, 560.0}) {
      // 300 to 710 in steps of 10 is 42 places, down and up 84, and 252 over the three columns. At
      // one frame each the walk fits inside the rush's 480 frames.
      for (double y = 300; y <= 710; y += 10) visit(x, y);
      for (double y = 710; y >= 300; y -= 10) visit(x, y);
    }
    EXPECT_GT(checked, 100);
    if (std::string(screen) == "640x960") { EXPECT_GT(under, 0) << "the zombie never reached the top frame"; }
    // The line goes back to its own place once the rush has slid out.
    a.frames(24 * 21 + 80);
    EXPECT_EQ(scene.rushStat, 0);
    EXPECT_FALSE(scene.curtain->tickerRaised());
    EXPECT_FALSE(ticker->visible);
  }
}

TEST(AreaScene, TheCountdownStaysInsideItsButtonWhateverTheClockSays) {
  const double now = 1893456000000.0;  // the driver's clock at launch
  struct Case {
    double lastRush;
    std::string text;
  };
  // Half a second passes between the launch and the text's first refresh.
  for (const Case& c : std::vector<Case>{{now, "あと39:59"},
                                         {now + 3601000, "あと100:00"},
                                         {now + 86400000.0 * 10, "あと999:59"},
                                         {now * 5, "あと999:59"}}) {
    SCOPED_TRACE(c.text);
    Area a(1, {{"LAST_RUSH_TIME", c.lastRush}});
    // The text is refreshed when the 24-frame second is full, so setting the count to 23 makes the
    // next frame write it.
    a.scene().frameCnt = 23;
    a.frames(1);
    EXPECT_EQ(a.scene().rushStat, 0);
    std::string shown = a.text("rush_btn.dispTime");
    EXPECT_EQ(shown, c.text);
    auto* field = a.driver->clip("rush_btn.dispTime");
    auto* button = a.driver->clip("rush_btn");
    const auto* t = field->textContent();
    ASSERT_NE(t, nullptr);
    // The text's width in ems times its size, plus the outline on both sides, is what must fit the
    // button. Long texts may be shrunk for this, but not below kMinSize.
    const double width = murko::TextFit::ems(shown) * t->size + 2 * t->outlineWidth;
    EXPECT_LE(width, button->width()) << shown << " at size " << t->size;
    EXPECT_GE(t->size, murko::TextFit::kMinSize);
  }
}

TEST(AreaScene, ARushIsNotReadyBeforeItsCoolTime) {
  Area a(1);  // the defaults set the last rush to the launch
  EXPECT_EQ(a.scene().rushStat, 0);
  // rfind from position 0 can match only at the start, so this asks whether the text begins with
  // the countdown's prefix.
  EXPECT_EQ(a.text("rush_btn.dispTime").rfind("あと", 0), 0u);
  a.pressOn("rush_btn");
  EXPECT_EQ(a.scene().rushStat, 0);
}

TEST(AreaScene, LockedButtonsDoNothingWhileRushingAndHelpHaltsTheRush) {
  Area a(1, kRushReady);
  a.pressOn("rush_btn");
  for (const char* button : {"menu_box.shop_btn", "menu_box.world_btn", "menu_box.news_btn", "osusume_btn"}) {
    a.pressOn(button);
    ASSERT_NE(a.main().live<murko::GameScene>(), nullptr) << button;
  }
  a.frames(48);
  int counted = a.scene().rushCnt;
  a.pressOn("menu_box.help_btn");
  EXPECT_EQ(a.scene().open_helpFlg, 1);
  a.frames(100);
  EXPECT_EQ(a.scene().rushCnt, counted);
  a.press(320, 480);  // the sheet covers the stage
  EXPECT_EQ(a.scene().open_helpFlg, 0);
  a.frames(48);
  // Whatever part of a second had passed, 48 frames in a row cross a 24-frame boundary exactly
  // twice. The 100 frames under the help sheet added nothing.
  EXPECT_EQ(a.scene().rushCnt, counted + 2);
  a.pressOn("menu_box.sound_btn");
  EXPECT_EQ(a.main().sound().soundNg, 1);
  EXPECT_EQ(a.driver->clip("menu_box.sound_btn")->currentFrame(), 2);
}

TEST(AreaScene, ANoticeCalledDuringARushWaitsForItsEnd) {
  Seeds s = kRushReady;
  s.push_back({"Area_Norma1", 38});
  Area a(1, s);
  a.pressOn("rush_btn");
  auto& t = a.only(0);
  a.catchHuman(t);
  a.frames(1);
  EXPECT_EQ(a.record("standBy2"), 1);
  a.frames(24);
  EXPECT_EQ(a.scene().standByPopFlg, 1);
  EXPECT_EQ(a.scene().calledpopFlg, 0);
  EXPECT_FALSE(a.driver->clip("notice_pop")->visible);
  // With the frames already run this is 505, past the 480 of a 20-second rush. Until then
  // standByPopFlg holds the call, and calledpopFlg turns 1 only when the notice really opens.
  a.frames(24 * 20);
  EXPECT_EQ(a.scene().rushStat, 0);
  EXPECT_EQ(a.scene().calledpopFlg, 1);
  EXPECT_TRUE(a.driver->clip("notice_pop")->visible);
}

TEST(AreaScene, MapAndShopLeaveForTheirScenes) {
  {
    Area a(12);
    a.pressOn("menu_box.world_btn");
    ASSERT_NE(a.main().live<murko::World>(), nullptr);
  }
  {
    Area a(4);
    a.pressOn("menu_box.shop_btn");
    ASSERT_NE(a.main().live<murko::ItemScene>(), nullptr);
  }
}

TEST(AreaScene, TheFirstCatchNoticeShowsOncePerRun) {
  Area a(1, {{"stock", 1}});
  EXPECT_EQ(a.driver->clip("notice_pop")->currentFrame(), 3);
  EXPECT_TRUE(a.driver->clip("notice_pop")->visible);
  EXPECT_EQ(a.main().play().eatPopFlg, 1);
  a.frames(22);
  a.press(320, 480);
  EXPECT_FALSE(a.driver->clip("notice_pop")->visible);
  EXPECT_NE(a.main().live<murko::GameScene>(), nullptr) << "the first-catch notice only closes";
  // The stock is still 1 on this second entry, so the notice stays away because of eatPopFlg,
  // which lives in play() and outlasts the scene. The separate session below shows that a stock of
  // 2 does not bring it up either.
  a.main().nav().toGame(1);
  a.frames(10);
  EXPECT_FALSE(a.driver->clip("notice_pop")->visible);
  Area none(1, {{"stock", 2}});
  EXPECT_FALSE(none.driver->clip("notice_pop")->visible);
}

// --- humans ---

TEST(AreaHumans, AWalkingHumanFleesWithinOneHundredEighty) {
  struct Case {
    double dx, dy;
    int stat;
  };
  // Each axis is compared by itself and 180 still counts. At 180, 180 the human flees though it is
  // about 254 away in a straight line, while 181 on either axis alone is enough to keep it
  // walking.
  for (const Case& c : std::vector<Case>{{180, 180, 1}, {181, 180, 0}, {180, 181, 0}}) {
    Area a(1);
    auto& t = a.only(0);
    t.x = 300;
    t.y = 500;
    t.stat = 0;
    t.timer_cnt = 3;
    a.zombieTo(300 + c.dx, 500 + c.dy);
    t.kyoriX = c.dx;
    t.kyoriY = c.dy;
    // Called directly, with the distances set by hand, so that no frame can move either figure
    // between the set-up and the decision.
    t.play_loop(1);
    EXPECT_EQ(t.stat, c.stat) << c.dx << "," << c.dy;
  }
}

TEST(AreaHumans, ACaughtHumanIsPulledOutOnItsOwnSide) {
  // The middle of the 640 wide stage splits the sides, and 320 itself belongs to the right. The
  // goals lie 20 beyond the edges, at -20 and 660, and scaleX turns the human to match.
  for (auto [x, even] : std::vector<std::pair<double, bool>>{{319, true}, {320, false}}) {
    Area a(1);
    auto& t = a.only(0);
    t.x = x;
    t.y = 500;
    a.catchHuman(t);
    ASSERT_EQ(t.stat, 2);
    EXPECT_EQ(t.targetX, even ? -20 : 660) << x;
    EXPECT_EQ(t.scaleX, even ? 1 : -1);
  }
}

TEST(AreaHumans, ACaughtHumanFreezesThenComesBackAsANewOne) {
  Area a(1);
  auto& t = a.only(0);
  a.catchHuman(t);
  EXPECT_EQ(a.scene().eatFlg, 1);
  a.frames(24);
  EXPECT_EQ(a.scene().eatFlg, 1);
  // Takes the zombie off the place of the catch before the freeze ends, so it is not left standing
  // there while the human goes and comes back.
  a.zombieTo(320, 740);
  a.frames(1);
  EXPECT_EQ(a.scene().eatFlg, 0);
  // The bound turns a human that never comes back into a failed check instead of an endless loop.
  for (int i = 0; i < 2000 && t.stat == 2; ++i) a.frames(1);
  EXPECT_EQ(t.stat, 0);
  EXPECT_TRUE(t.visible);
  EXPECT_EQ(t.rushOnly, 0);
}

TEST(AreaHumans, FleeSpeedComesFromTheEscapeSpeed) {
  Area a(1);
  EXPECT_EQ(a.scene().humanSpd, 5);
  for (auto* t : a.scene().targetArray) EXPECT_EQ(t->speed2, 3);
}

TEST(AreaHumans, RushOnlyHumansComeWithTheRushAndLeaveWhenCaughtAfterIt) {
  Area a(1, kRushReady);
  for (auto* t : a.scene().rushOnlyTargetArray) EXPECT_EQ(t->timerFlg, 0);
  a.pressOn("rush_btn");
  for (auto* t : a.scene().rushOnlyTargetArray) {
    EXPECT_EQ(t->timerFlg, 1);
    EXPECT_EQ(t->rushOnly, 1);
    EXPECT_TRUE(t->visible);
  }
  a.frames(24 * 21);
  ASSERT_EQ(a.scene().rushStat, 0);
  auto& t = *a.scene().rushOnlyTargetArray[0];
  // only() does not reach the rush list, so the others of both lists are stopped here. The caught
  // one then has to end with notRunningFlg set and hidden, rather than come back as a new human.
  for (auto* other : a.scene().targetArray) other->timerFlg = 0;
  for (auto* other : a.scene().rushOnlyTargetArray)
    if (other != &t) other->timerFlg = 0;
  a.catchHuman(t);
  ASSERT_EQ(t.stat, 2);
  for (int i = 0; i < 2000 && !t.notRunningFlg; ++i) a.frames(1);
  EXPECT_EQ(t.notRunningFlg, 1);
  EXPECT_FALSE(t.visible);
}

// Whoever stands lower on the street is drawn in front, ties in the order of
// the lists; the humans keep the places they hold among the scene's children,
// and take the new ones when code moves children about.
TEST(AreaHumans, HumansStandingLowerAreDrawnInFrontInThePlacesTheyHold) {
  Area a(1, kRushReady);
  a.pressOn("rush_btn");
  auto& scene = a.scene();
  std::vector<const platform::Clip*> humans;
  for (auto* t : scene.targetArray) humans.push_back(t);
  for (auto* t : scene.rushOnlyTargetArray) humans.push_back(t);
  // A human's place in the two lists joined together, used to settle ties. Other children get
  // humans.size(), which is how places() tells them apart.
  auto rank = [&](const platform::Clip* c) { return std::find(humans.begin(), humans.end(), c) - humans.begin(); };
  auto places = [&] {
    std::vector<int> at;
    for (int i = 0; i < scene.numChildren(); ++i)
      if (rank(scene.getChildAt(i)) < static_cast<long>(humans.size())) at.push_back(i);
    return at;
  };
  // Comparing neighbours is enough, since the order carries over from pair to pair. At equal y the
  // lower rank must come first, which is further back.
  auto expectBackToFront = [&](const std::string& when) {
    const platform::Clip* behind = nullptr;
    for (int i : places()) {
      const platform::Clip* c = scene.getChildAt(i);
      if (behind) {
        EXPECT_TRUE(behind->y < c->y || (behind->y == c->y && rank(behind) < rank(c))) << when << ", child " << i;
      }
      behind = c;
    }
  };
  auto walk = [&](const std::vector<int>& held, const std::string& when) {
    for (int f = 0; f < 48; ++f) {
      if (f % 6 == 0) a.press(100 + f * 9, 350 + f * 7);
      a.frames(1);
      expectBackToFront(when + ", frame " + std::to_string(f));
      ASSERT_EQ(places(), held) << when;
    }
  };
  const auto held = places();
  ASSERT_EQ(held.size(), humans.size());
  walk(held, "walking");

  // Child 0 pushes the rest up by one, and human 3 goes to the very front, so the humans now hold
  // other places. That is why places() is read again for the next walk. Humans 5 and 6 stand still
  // at one height to make a lasting tie.
  scene.addChildAt(std::make_unique<platform::Clip>("newcomer"), 0);
  scene.setChildIndex(*scene.targetArray[3], scene.numChildren() - 1);
  for (int n : {5, 6}) {
    scene.targetArray[n]->timerFlg = 0;
    scene.targetArray[n]->y = 555;
  }
  walk(places(), "after the moves");
  EXPECT_EQ(scene.getChildAt(0)->name(), "newcomer");

  // Everyone frozen and scattered at once, many on the same few heights: far
  // from the last frame's order, with long runs out of place and ties.
  const auto now = places();
  unsigned seed = 7;
  for (int round = 0; round < 12; ++round) {
    for (auto* h : humans) {
      // The cast down is valid because the list was filled only from the two arrays of humans.
      // They are stored as const Clip pointers so that they can be compared with the scene's
      // children.
      auto* t = const_cast<murko::Target*>(static_cast<const murko::Target*>(h));
      t->timerFlg = 0;
      seed = seed * 1103515245u + 12345u;
      // Three layouts take turns: six heights from 300 to 550 for many ties, heights falling by 10
      // with each rank for a fully reversed order, and scattered ones below 700. The seed is fixed
      // and unsigned arithmetic wraps, so each run gets the same heights.
      t->y = round % 3 == 0 ? 300 + (seed >> 16) % 6 * 50 : round % 3 == 1 ? 900 - rank(h) * 10 : (seed >> 16) % 700;
    }
    a.frames(1);
    expectBackToFront("scattered, round " + std::to_string(round));
    ASSERT_EQ(places(), now);
  }
}

TEST(AreaHumans, InARushHumansOnTheFieldWalkAtHalfSpeed) {
  Area a(1, kRushReady);
  a.pressOn("rush_btn");
  auto& t = a.only(0);
  a.zombieTo(320, 740);
  t.x = 300;
  t.y = 400;
  t.repopFlg = 1;
  t.stat = 0;
  t.timer_cnt = 0;
  // 500 on both axes is well beyond the 180 at which a walking human flees, so the flee speed does
  // not come into play.
  t.kyoriX = 500;
  t.kyoriY = 500;
  t.idou(300, 600, 2);  // vertical walk: speed 2 halved
  EXPECT_EQ(t.moveY, 1);
}

// --- a player who just chases the nearest human ---

TEST(AreaPlay, ChasingTheNearestHumanReachesTheConquestNormaInAFewMinutes) {
  Area a(1);
  auto& s = a.scene();
  int frame = 0;
  const int limit = 24 * 60 * 10;
  // Stops at ten minutes of play, 14400 frames, so a game that never gets there still ends. The
  // check below is stricter and allows five minutes, 7200 frames.
  for (; frame < limit && a.record("standBy2") == 0; ++frame) {
    if (frame % 8 == 0) {
      murko::Target* nearest = nearestHuman(s);
      if (nearest) a.press(nearest->x, std::clamp(nearest->y - 40, 320.0, 750.0));
    }
    a.frames(1);
    // s refers to the scene that was live at the start, so the loop must end before
    // nearestHuman(s) could use it once that scene is gone.
    if (a.main().live<murko::GameScene>() == nullptr) break;
  }
  std::cout << "conquest norma of area 1 after " << frame << " frames (" << frame / 24 << " s of play)\n";
  EXPECT_EQ(a.record("standBy2"), 1);
  EXPECT_LT(frame, 24 * 60 * 5);
}
