/*
 * Fights whole battles in a launched game and checks the phases, the timing of blows, the losses
 * and the progress written to the record. A Battle switches straight to an area's battle. Tests
 * then usually call untilFight() to get through the start view, engage() to walk up to an enemy
 * and start the fight, and count frames from there. Which area is fought and where Next_Area_Jpn
 * stands decide whether a win or a fallen enemy moves the record on. When the battle closes its
 * scene is gone, so loops that may reach that point ask for the live scene first.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "Driver.hpp"
#include "GameSession.hpp"
#include "common/Ad.hpp"
#include "scenes/battle/BattleScene.hpp"

namespace {

using murko::BattleScene;

// A launched game on a seeded record, switched straight into a battle.
struct Battle : GameSession {
  Battle(int area, const Seeds& seeds, const std::vector<std::string>& options = {}) : GameSession(seeds, options) {
    // No frame is run here, so the start view is still ahead. Tests that only read what the scene
    // sets up can do so at once, the others have to run frames first.
    main().nav().toBattle(area);
  }
  BattleScene& scene() { return *main().live<murko::BattleScene>(); }
  void tap(const std::string& path) { tapOn(path); }
  // Whether `name` was started, when the library has it (sounds may not be drawn yet).
  bool started(const std::vector<std::string>& s, const std::string& name) {
    // True also when the library lacks the sound, so a true answer does not prove that it was
    // played, and the helper is of no use for showing that a sound stayed silent.
    if (!main().assets().hasSound(name)) return true;
    return std::find(s.begin(), s.end(), name) != s.end();
  }
  // Runs frames until the start view is over and the loop runs; closes the
  // notice of area 2 unless asked to keep it.
  int untilFight(bool keepNotice = false) {
    int n = 0;
    while (main().live<murko::BattleScene>() && clip("help_btn")->currentFrame() != 1 && n < 1000) frames(1), ++n;
    // Closing the notice goes through scene(), so the battle must still be live when the loop
    // ends. The loop itself gives up after 1000 frames, and n says how many were run.
    if (!keepNotice) closeNotice();
    return n;
  }
  // Waits out the notice of area 2 and closes it.
  void closeNotice() {
    if (scene().notice_openFlg != 1) return;
    // The notice ignores taps for its first 20 frames, so 21 is the smallest wait after which the
    // tap counts. Battles without an open notice return above and lose no frames.
    frames(21);
    tap("notice_pop");
    EXPECT_EQ(scene().notice_openFlg, 0);
  }
  // Taps the advance button every frame until the current enemy is engaged.
  void walkToEnemy() {
    // attack_mode() is 0 on the road and 1 once an enemy is met. The limit of 400 ends the walk
    // when none is reached, and engage() then reports it.
    for (int i = 0; i < 400 && scene().attack_mode() == 0; ++i) tap("advance_btn"), frames(1);
  }
  // Begins the fight; returns with the fight's first frame not yet run.
  void engage() {
    walkToEnemy();
    // A failed ASSERT leaves only this helper, not the test that called it, so the checks that
    // follow in the test may fail as well. The tap below changes the mode at once, and tests can
    // therefore count the fight's frames from 1.
    ASSERT_EQ(scene().attack_mode(), 1);
    tap("advance_btn");
    ASSERT_EQ(scene().attack_mode(), 3);
  }
};

TEST(BattleScene, AreaTwoWonByTappingOpensTheNextArea) {
  Battle b(2, {{"stock", 100000}, {"Next_Area_Jpn", 2}});
  b.untilFight(true);
  EXPECT_EQ(b.scene().notice_openFlg, 1);  // area 2 explains itself first
  b.frames(21);
  b.tap("notice_pop");
  EXPECT_EQ(b.scene().notice_openFlg, 0);
  int guard = 0;
  // Each round asks for the live scene before it reads a clip, and the guard ends a battle that
  // does not finish. The ASSERT after the loop then tells which of them happened.
  while (b.main().live<murko::BattleScene>() && !b.clip("battle_pop")->visible && guard++ < 5000) {
    b.tap("advance_btn");
    b.frames(1);
  }
  ASSERT_TRUE(b.clip("battle_pop")->visible);
  EXPECT_EQ(b.clip("battle_pop")->currentFrame(), 1);
  EXPECT_EQ(b.clip("battle_pop.battle_msg1")->text(), "東北軍に勝利！");
  EXPECT_EQ(b.clip("battle_pop.battle_msg2")->text(), "東北エリアを\n開放した!!");
  // Area 2 was the latest area, so its win moves the frontier to 3, marks 2 as cleared and queues
  // news 2. The checkpoint goes back to 1 for the next battle.
  EXPECT_EQ(b.record("Next_Area_Jpn"), 3);
  EXPECT_EQ(b.record("Cleared_Area"), 2);
  EXPECT_EQ(b.record("news_playFlg"), 2);
  EXPECT_EQ(b.record("noticeFlg"), 1);
  EXPECT_EQ(b.record("restart_pos"), 1);
  EXPECT_LT(b.record("stock"), 100000);
  // The zombies lost in the fight are gone for good: the record holds the strength that was left,
  // not the 100000 brought along.
  EXPECT_EQ(b.record("stock"), b.scene().nowHP);
  // The march shrank the horde on its way into the town.
  EXPECT_LT(b.clip("zombie_Army")->scaleY, 0.5);
  b.sounds();
  b.tap("battle_pop.tw_btn");
  b.tap("battle_pop.close_btn");
  EXPECT_EQ(std::string(b.main().liveScene()->sceneClass()), "Japan");
}

TEST(BattleScene, ClearFlagsAreWrittenBeforeTheMarchAndNoticeOnArrival) {
  // restart_pos 3 starts at the last enemy, which keeps the road short and gives the reset to 1
  // something to change.
  Battle b(3, {{"stock", 100000}, {"Next_Area_Jpn", 3}, {"restart_pos", 3}});
  b.untilFight();
  int guard = 0;
  while (b.scene().goTown_flg() == 0 && guard++ < 5000) b.tap("advance_btn"), b.frames(1);
  ASSERT_EQ(b.scene().goTown_flg(), 1);
  // Progress is already in the record when the march into the town begins, so it does not hang on
  // the march being watched to its end. Only noticeFlg is still 0 and follows on arrival.
  EXPECT_EQ(b.record("Next_Area_Jpn"), 4);
  EXPECT_EQ(b.record("news_playFlg"), 3);
  EXPECT_EQ(b.record("restart_pos"), 1);
  EXPECT_EQ(b.record("noticeFlg"), 0);
  // The goal stands on the display and within the mover's reach when the march starts.
  auto* goal = b.clip("goal");
  EXPECT_GE(goal->y, -50);
  EXPECT_LT(goal->y, b.clip("zombie_Army")->y - 50);
  EXPECT_GT(goal->y, 0);
  b.frames(400);
  EXPECT_EQ(b.record("noticeFlg"), 1);
}

TEST(BattleScene, WinInAnAreaAlreadyPassedQueuesNoNews) {
  // Area 3 is behind the frontier at 6, so Latest_Area is 0 and a win must not pull the frontier,
  // the cleared area or the news back to smaller numbers. noticeFlg is set all the same.
  Battle b(3, {{"stock", 100000}, {"Next_Area_Jpn", 6}, {"Cleared_Area", 5}, {"news_playFlg", 0}});
  EXPECT_EQ(b.scene().Latest_Area, 0);
  b.untilFight();
  int guard = 0;
  while (b.main().live<murko::BattleScene>() && !b.clip("battle_pop")->visible && guard++ < 5000)
    b.tap("advance_btn"), b.frames(1);
  EXPECT_EQ(b.record("Next_Area_Jpn"), 6);
  EXPECT_EQ(b.record("Cleared_Area"), 5);
  EXPECT_EQ(b.record("news_playFlg"), 0);
  EXPECT_EQ(b.record("noticeFlg"), 1);
}

TEST(BattleScene, LostBattleEmptiesTheStockAndKeepsTheCheckpoint) {
  Battle b(4, {{"stock", 30}, {"Next_Area_Jpn", 4}, {"restart_pos", 2}});
  b.untilFight();
  b.engage();
  // Nobody taps during these frames, so the enemy's blows alone wear down the 30 zombies. The
  // defeat empties the stock but leaves restart_pos at 2, and the next try starts from there.
  b.frames(2000);
  ASSERT_TRUE(b.clip("battle_pop")->visible);
  EXPECT_EQ(b.clip("battle_pop")->currentFrame(), 2);
  EXPECT_EQ(b.clip("battle_pop.battle_msg1")->text(), "中部軍に敗北！");
  EXPECT_EQ(b.clip("battle_pop.battle_msg2")->text(), "いちど撤退します。");
  EXPECT_EQ(b.record("stock"), 0);
  EXPECT_EQ(b.record("restart_pos"), 2);
  EXPECT_EQ(b.clip("Hp_Box.my_HP")->text(), "0体");
  b.tap("battle_pop.close_btn");
  EXPECT_EQ(std::string(b.main().liveScene()->sceneClass()), "Japan");
}

TEST(BattleScene, ResumedAtTheThirdEnemyMakesOnlyThatEnemy) {
  Battle b(5, {{"stock", 1000}, {"Next_Area_Jpn", 5}, {"restart_pos", 3}});
  b.frames(12);  // the gate passes and the scene starts
  EXPECT_EQ(b.scene().enemyNo, 3);
  EXPECT_EQ(b.scene().start_position, 2000);
  EXPECT_EQ(b.clip("enemy1"), nullptr);
  EXPECT_EQ(b.clip("enemy2"), nullptr);
  b.untilFight();
  auto* e3 = b.clip("enemy3");
  ASSERT_NE(e3, nullptr);
  // Adding half the height pins the enemy's middle at 100, so the check does not depend on how
  // tall its picture is.
  EXPECT_DOUBLE_EQ(e3->y + e3->height() / 2, 100);
  EXPECT_DOUBLE_EQ(b.clip("Haikei")->y, 2000);
  EXPECT_EQ(b.scene().notice_openFlg, 0);
}

TEST(BattleScene, NoticeOfAreaTwoOnlyOnAFreshStartAndDeafForTwentyFrames) {
  Battle resumed(2, {{"stock", 1000}, {"Next_Area_Jpn", 2}, {"restart_pos", 2}});
  resumed.untilFight();
  EXPECT_EQ(resumed.scene().notice_openFlg, 0);

  Battle fresh(2, {{"stock", 1000}, {"Next_Area_Jpn", 2}});
  fresh.untilFight(true);
  ASSERT_EQ(fresh.scene().notice_openFlg, 1);
  EXPECT_EQ(fresh.clip("notice_pop")->currentFrame(), 8);
  // Frame 20 is still deaf and frame 21 is not, so the two taps stand on either side of the limit.
  fresh.frames(20);
  fresh.tap("notice_pop");
  EXPECT_EQ(fresh.scene().notice_openFlg, 1);
  fresh.frames(1);
  fresh.tap("notice_pop");
  EXPECT_EQ(fresh.scene().notice_openFlg, 0);
}

TEST(BattleScene, PlayerAttacksEveryAspdPlusTwoFrames) {
  struct Case {
    double aspdUp;
    int aspd;
    int every;
  };
  // The gap is ASPD + 2, so 20 gives 22. With three upgrades ASPD falls to -3 and the gap is 2,
  // not -1, which means that a negative value counts as 0. The huge stock keeps the enemy's blows
  // from ending the fight early.
  for (const Case& c : std::vector<Case>{{0, 20, 22}, {3, -3, 2}}) {
    Battle b(9, {{"stock", 1e9}, {"Next_Area_Jpn", 9}, {"AspdUP", c.aspdUp}});
    b.untilFight();
    EXPECT_EQ(b.scene().ASPD, c.aspd);
    b.engage();
    std::vector<int> attackFrames;
    double hp = b.scene().enemy_nowHP[1];
    // Stops when the first enemy falls, because only its strength is watched. At a gap of 22 the
    // blows land on frames 1, 23 and 45, so 60 frames give enough of them to compare.
    for (int f = 1; f <= 60 && b.scene().enemyNo == 1; ++f) {
      b.tap("advance_btn");
      b.frames(1);
      if (b.scene().enemy_nowHP[1] < hp) attackFrames.push_back(f), hp = b.scene().enemy_nowHP[1];
    }
    ASSERT_GE(attackFrames.size(), 2u) << "ASPD " << c.aspd;
    EXPECT_EQ(attackFrames[0], 1) << "the fight's first tap lands at once";
    for (size_t i = 1; i < attackFrames.size(); ++i)
      EXPECT_EQ(attackFrames[i] - attackFrames[i - 1], c.every) << "ASPD " << c.aspd;
  }
}

TEST(BattleScene, EnemyHitsOnTheFrameAfterItsIntervalAfterAWarning) {
  // The frontier at 3 makes area 2 an area already passed, and the fight begins at enemy 1, whose
  // values stand at index 1 of the arrays.
  Battle b(2, {{"stock", 1000}, {"Next_Area_Jpn", 3}});
  b.untilFight();
  b.engage();
  int interval = static_cast<int>(b.scene().aspdArray[1]);
  int warnedAt = 0, hitAt = 0;
  for (int f = 1; f <= interval + 1; ++f) {
    b.frames(1);
    if (!warnedAt && b.scene().EnemyAttackStartFlg == 1) warnedAt = f;
    if (!hitAt && b.scene().nowHP < 1000) hitAt = f;
  }
  // With an interval of N the blow lands on frame N + 1 and the warning starts 7 frames before it,
  // on frame N - 6.
  EXPECT_EQ(hitAt, interval + 1);
  EXPECT_EQ(warnedAt, hitAt - 7);
  EXPECT_EQ(b.record("stock"), 1000 - b.scene().use_AtkArray[1]);
  // The lost zombies rise above the bar; the rows flash red from the next frame.
  EXPECT_EQ(b.scene().dmgFrCnt, 1);
  EXPECT_EQ(b.clip("dmg1")->currentFrame(), 6);  // area 2's first enemy takes 6
  EXPECT_EQ(b.clip("fugou")->currentFrame(), 2);
  EXPECT_EQ(b.clip("Hp_Box.my_HP")->text(), "994体");
  double popY = b.clip("dmg1")->y;
  struct Tint {
    int frames;
    double redOffset;
  };
  // Frames add up from row to row: 1, 4, 5, 9, 17 and 19 after the hit. The rows are red at 1 and
  // 4, plain at 5, red at 9 and 17, and plain again at 19, so the flash comes in bursts.
  for (const Tint& t : std::vector<Tint>{{1, 200}, {3, 200}, {1, 0}, {4, 200}, {8, 200}, {2, 0}}) {
    b.frames(t.frames);
    EXPECT_EQ(b.scene().rows[1]->colorTransform.redOffset, t.redOffset) << "flash count " << b.scene().damageCnt;
  }
  // Rising 2 a frame, gone on the 22nd frame after it appeared (19 have run).
  EXPECT_DOUBLE_EQ(b.clip("dmg1")->y, popY - 2 * 19);
  b.frames(2);
  EXPECT_DOUBLE_EQ(b.clip("dmg1")->y, popY - 2 * 21);
  b.frames(1);
  EXPECT_EQ(b.clip("dmg1")->y, -3000);
}

TEST(BattleScene, ExactlyZeroLeftLosesAndAQuarterLeavesOneRow) {
  // Area 2's first enemy takes 6 a hit.
  Battle zero(2, {{"stock", 6}, {"Next_Area_Jpn", 3}});
  zero.untilFight();
  zero.engage();
  zero.frames(static_cast<int>(zero.scene().aspdArray[1]) + 1);
  EXPECT_EQ(zero.record("stock"), 0);
  EXPECT_TRUE(zero.clip("battle_pop")->visible);
  EXPECT_EQ(zero.clip("battle_pop")->currentFrame(), 2);

  Battle quarter(2, {{"stock", 8}, {"Next_Area_Jpn", 3}});
  quarter.untilFight();
  quarter.engage();
  quarter.frames(static_cast<int>(quarter.scene().aspdArray[1]) + 1);
  EXPECT_EQ(quarter.scene().nowHP, 2);  // 25 %
  EXPECT_TRUE(quarter.scene().rows[1]->visible);
  for (int r = 2; r <= 4; ++r) EXPECT_FALSE(quarter.scene().rows[r]->visible) << "row " << r;
  EXPECT_FALSE(quarter.clip("battle_pop")->visible);
}

TEST(BattleScene, EscapeIsRefusedInTheStartViewAndAfterTheLastEnemy) {
  Battle b(2, {{"stock", 100000}, {"Next_Area_Jpn", 3}});
  b.frames(30);
  b.tap("Esc_btn");
  EXPECT_EQ(b.scene().EscCheckFlg, 0);
  b.untilFight();
  // enemyNo goes on to 4 after the third enemy falls, so 4 means that nobody is left to run from.
  for (int i = 0; i < 5000 && b.scene().enemyNo < 4; ++i) b.tap("advance_btn"), b.frames(1);
  ASSERT_EQ(b.scene().enemyNo, 4);
  EXPECT_EQ(b.record("restart_pos"), 1);  // not the latest area: no checkpoint
  b.tap("Esc_btn");
  EXPECT_EQ(b.scene().EscCheckFlg, 0);
  EXPECT_EQ(std::string(b.main().liveScene()->sceneClass()), "BattleScene");
}

TEST(BattleScene, EscapeDuringAFightKeepsTheLossesAndTheCheckpoint) {
  Battle b(2, {{"stock", 1000}, {"Next_Area_Jpn", 2}, {"restart_pos", 2}});
  b.untilFight();
  b.engage();
  // restart_pos 2 puts the second enemy first, so its interval is read at index 2. One frame more
  // than the interval brings exactly the first blow.
  b.frames(static_cast<int>(b.scene().aspdArray[2]) + 1);
  double left = b.record("stock");
  EXPECT_LT(left, 1000);
  b.tap("Esc_btn");
  ASSERT_EQ(b.scene().EscCheckFlg, 1);
  EXPECT_EQ(b.clip("battle_pop")->currentFrame(), 3);
  b.frames(100);  // paused: no more hits
  EXPECT_EQ(b.record("stock"), left);
  // Refusing closes the question and the fight goes on, so the button can be tapped again straight
  // away. After yes, the losses so far and the checkpoint at 2 both stay in the record.
  b.tap("battle_pop.no_btn");
  EXPECT_EQ(b.scene().EscCheckFlg, 0);
  b.tap("Esc_btn");
  b.tap("battle_pop.yes_btn");
  EXPECT_EQ(std::string(b.main().liveScene()->sceneClass()), "Japan");
  EXPECT_EQ(b.record("stock"), left);
  EXPECT_EQ(b.record("restart_pos"), 2);
}

TEST(BattleScene, CheckpointIsSavedWhenAnEnemyFallsInTheLatestArea) {
  Battle b(2, {{"stock", 100000}, {"Next_Area_Jpn", 2}, {"restart_pos", 2}});
  b.untilFight();
  b.engage();
  b.sounds();
  // The loop ends on the frame in which enemyNo leaves 2, so the record, the message and the
  // sounds are checked right at the fall. The message is gone again 121 frames later.
  for (int i = 0; i < 2000 && b.scene().enemyNo == 2; ++i) b.tap("advance_btn"), b.frames(1);
  EXPECT_EQ(b.record("restart_pos"), 3);
  EXPECT_EQ(b.clip("save_txt")->text(), "クリア状況をセーブしました。");
  auto s = b.sounds();
  EXPECT_TRUE(b.started(s, "BuySound"));
  EXPECT_TRUE(b.started(s, "DeadSound"));
  b.frames(121);
  EXPECT_EQ(b.clip("save_txt")->text(), "");
}

TEST(BattleScene, StrengthTextsShrinkForLongStocks) {
  struct Case {
    double stock;
    double size;
  };
  double base = 0;
  {
    Battle b(2, {{"stock", 1}});
    // The normal size is read from a battle with a stock of 1 instead of being written down, so
    // only the two smaller sizes are fixed here.
    base = b.clip("Hp_Box.max_HP")->textContent()->size;
  }
  // Seven digits keep the normal size, the eighth brings it down to 22, and ten digits bring it to
  // 18. Both texts follow the starting stock, so they stay equal in size.
  for (const Case& c : std::vector<Case>{{9999999, base}, {10000000, 22}, {1000000000, 18}}) {
    Battle b(2, {{"stock", c.stock}});
    EXPECT_EQ(b.clip("Hp_Box.max_HP")->textContent()->size, c.size) << c.stock;
    EXPECT_EQ(b.clip("Hp_Box.my_HP")->textContent()->size, c.size) << c.stock;
  }
  Battle b(2, {{"stock", 10000000}});
  EXPECT_EQ(b.clip("Hp_Box.max_HP")->text(), "/ 10,000,000体");
  EXPECT_EQ(b.clip("Hp_Box.my_HP")->text(), "10,000,000体");
}

TEST(BattleScene, HordeOfFourRowsOfNineFromTheMapBefore) {
  struct Case {
    int area, map;
  };
  // The horde is made of the people of the area before: 2 takes map 1 and 4 takes map 3. Areas 10
  // and 11 both take map 9.
  for (const Case& c : std::vector<Case>{{2, 1}, {10, 9}, {11, 9}, {4, 3}}) {
    Battle b(c.area, {{"stock", 10}});
    auto kinds = *b.main().enemyTable().getMapHito(c.map);
    for (int r = 1; r <= 4; ++r) {
      auto* row = b.scene().rows[r];
      ASSERT_NE(row, nullptr);
      EXPECT_EQ(row->y, (r - 1) * 50);
      EXPECT_EQ(row->no, r);
      EXPECT_TRUE(row->visible);
      for (int k = 1; k <= 10; ++k) {
        auto* slot = row->slot(k);
        EXPECT_EQ(slot->getChildByName("dummy"), nullptr);
        if (k >= 2) { EXPECT_EQ(slot->x, 75 * (k - 1)); }
        // A row has ten slots but only nine figures. They stand 75 apart, the second at 75 and the
        // ninth at 600, and the tenth slot stays empty.
        if (k == 10) {
          EXPECT_EQ(slot->bitmap, nullptr);
          continue;
        }
        ASSERT_NE(slot->bitmap, nullptr);
        auto pic = slot->bitmap->pictureContent();
        if (!pic || !pic->picture) continue;  // pictures not drawn yet
        bool known = false;
        for (int i = 0; i < 10; ++i) known |= pic->picture->name() == "Z" + std::to_string(kinds[i]);
        EXPECT_TRUE(known) << pic->picture->name();
      }
    }
  }
}

TEST(BattleScene, TallScreenMovesTheEdgesOut) {
  Battle plain(2, {{"stock", 10}});
  Battle b(2, {{"stock", 10}}, {"--screen", "640x1136"});
  // The tall screen has 1136 - 960 = 176 more lines, half above and half below. The top edge is
  // therefore at -88 and the bottom edge at 960 + 88 = 1048, and the controls move out by 88 while
  // the horde keeps its place.
  EXPECT_EQ(b.scene().DisplayUe, -88);
  EXPECT_EQ(b.scene().DisplayShita, 1048);
  for (const char* up : {"Hp_Box", "help_btn", "icon1", "waku1"})
    EXPECT_DOUBLE_EQ(b.clip(up)->y, plain.clip(up)->y - 88) << up;
  for (const char* down : {"advance_btn", "Esc_btn"})
    EXPECT_DOUBLE_EQ(b.clip(down)->y, plain.clip(down)->y + 88) << down;
  EXPECT_DOUBLE_EQ(b.clip("zombie_Army")->y, plain.clip("zombie_Army")->y);
}

TEST(BattleScene, StepSoundIsHeldWhileTheAppIsAway) {
  Battle b(2, {{"stock", 100000}, {"Next_Area_Jpn", 3}});
  b.untilFight();
  b.tap("advance_btn");
  ASSERT_EQ(b.scene().stepPlayFlg(), 1);
  // Empties the list of sounds, so a StepSound found after the return was started by the return
  // and not by the step before.
  b.sounds();
  EXPECT_TRUE(b.driver->run("deactivate", 0));
  EXPECT_EQ(b.scene().off_flg, 1);
  EXPECT_TRUE(b.driver->run("activate", 0));
  EXPECT_EQ(b.scene().off_flg, 0);
  auto s = b.sounds();
  EXPECT_TRUE(b.started(s, "StepSound"));

  // Told twice that it goes away, the battle holds the step once and starts it once on return.
  EXPECT_TRUE(b.driver->run("deactivate", 0));
  EXPECT_TRUE(b.driver->run("deactivate", 0));
  EXPECT_EQ(b.scene().off_flg, 1);
  s = b.sounds();
  EXPECT_EQ(std::count(s.begin(), s.end(), std::string("StepSound")), 0);
  EXPECT_TRUE(b.driver->run("activate", 0));
  s = b.sounds();
  // At most one, not exactly one, because the library may lack the sound. The line below asks for
  // it when the library has it.
  EXPECT_LE(std::count(s.begin(), s.end(), std::string("StepSound")), 1);
  EXPECT_TRUE(b.started(s, "StepSound"));
}

}  // namespace

namespace {

TEST(BattleScene, WarningCutShortByAHitKeepsItsCountForTheNextOne) {
  Battle b(2, {{"stock", 100000}, {"Next_Area_Jpn", 3}});
  b.untilFight();
  b.engage();
  auto& s = b.scene();
  int interval = static_cast<int>(s.aspdArray[1]);
  // Let the first warning start, then strike while it runs.
  for (int i = 0; i < interval && s.EnemyAttackStartFlg == 0; ++i) b.frames(1);
  ASSERT_EQ(s.EnemyAttackStartFlg, 1);
  EXPECT_EQ(s.enemy_AtkCnt, interval - 6);
  b.frames(2);
  b.tap("advance_btn");  // ready since the fight began
  // The blow lands in this frame and ends the warning. whiteCnt was 1 when the warning began, two
  // frames made it 3 and this one makes it 4, where it stops.
  b.frames(1);
  EXPECT_EQ(s.EnemyAttackStartFlg, 0);
  int left = s.whiteCnt;
  EXPECT_EQ(left, 4);
  // Through the enemy's hit and on to its next warning, the count waits.
  for (int i = 0; i < 2 * interval && s.EnemyAttackStartFlg == 0; ++i) {
    EXPECT_EQ(s.whiteCnt, left);
    b.frames(1);
  }
  ASSERT_EQ(s.EnemyAttackStartFlg, 1);
  EXPECT_EQ(s.whiteCnt, left + 1);
  // It ends sooner: 16 - left more frames instead of 17.
  b.frames(16 - left);
  EXPECT_EQ(s.EnemyAttackStartFlg, 0);
  EXPECT_EQ(s.whiteCnt, 0);
}

}  // namespace

TEST(BattleScene, LossPopUpShowsIconsTwoToFourOnItsGuidesAndDropsIconOne) {
  Battle b(4, {{"stock", 30}, {"Next_Area_Jpn", 4}}, {"--server", "http://ads.test", "--scripted-http"});
  b.untilFight();
  EXPECT_EQ(b.main().ads().ad_icon1->StartFlg, 1);
  b.engage();
  b.frames(2000);
  ASSERT_EQ(b.clip("battle_pop")->currentFrame(), 2);
  EXPECT_EQ(b.main().ads().ad_icon1->StartFlg, 0);
  // Borrowed pointers, in force as long as the session keeps its ads. Icon 2 stands at index 0,
  // hence n - 2 below.
  murko::Ad* icons[] = {b.main().ads().ad_icon2.get(), b.main().ads().ad_icon3.get(), b.main().ads().ad_icon4.get()};
  for (int n = 2; n <= 4; ++n) {
    auto guide = b.clip("battle_pop.icon" + std::to_string(n))->bounds(nullptr);
    EXPECT_EQ(icons[n - 2]->StartFlg, 1) << n;
    // The guide's position is cut to whole pixels before it is compared, as the icons hold integer
    // positions.
    EXPECT_EQ(icons[n - 2]->adX, int(guide.x)) << n;
    EXPECT_EQ(icons[n - 2]->adY, int(guide.y)) << n;
  }
}

// A battle won from its first enemy passes through its phases in order, each
// enemy being met, fought and beaten, and escape is refused once the last falls.
TEST(BattleScene, AWonBattleGoesThroughItsPhasesInOrder) {
  using P = BattleScene::Phase;
  Battle b(3, {{"stock", 100000}, {"Next_Area_Jpn", 3}});
  std::vector<P> seen{b.scene().phase};
  auto note = [&] {
    // Only changes are noted, so a phase that lasts many frames appears once. The live check comes
    // first because scene() would dereference null after the battle has closed.
    if (b.main().live<murko::BattleScene>() && b.scene().phase != seen.back()) seen.push_back(b.scene().phase);
  };
  for (int i = 0; i < 1000 && b.scene().phase == P::arriving; ++i) b.frames(1), note();
  b.closeNotice();
  for (int guard = 0; guard < 8000 && b.main().live<murko::BattleScene>() && b.scene().phase != P::won; ++guard) {
    // Escape is offered only while an enemy is still to be beaten.
    if (b.scene().phase == P::atTheGate) { EXPECT_EQ(b.scene().unable_esc(), 1); }
    // Noted after the tap and again after the frame, because a tap can change the phase at once
    // and the frame can change it again. With a single note the phase in between would be missed.
    b.tap("advance_btn"), note();
    b.frames(1), note();
  }
  // Steps up the road may come and go between the enemies; the rest is fixed.
  std::vector<P> order;
  // Walking and halting depend on how the taps fall, so they are dropped before comparing. What
  // remains is three rounds of facing and fighting, one for each enemy, then the gate, the town
  // and the win.
  for (P p : seen)
    if (p != P::stepping && p != P::halted) order.push_back(p);
  std::vector<P> want{P::arriving, P::facing,    P::fighting,  P::facing,   P::fighting, P::facing,
                      P::fighting, P::atTheGate, P::toTheGate, P::intoTown, P::won};
  EXPECT_EQ(order, want);
  EXPECT_EQ(seen[1], P::halted) << "the camera's flight ends on a halt";
  EXPECT_EQ(b.scene().clearFlg(), 1);
  EXPECT_EQ(b.scene().goTown_flg(), 0);
}
