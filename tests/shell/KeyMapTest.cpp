/*
 * Presses keys in a running game session and checks that each acts as the button it stands for in
 * the live scene. An accepted key is recognised by one ClickSound and a refused one by none; clip
 * positions, scene flags and the live scene's class then confirm the effect. What lies on top is
 * dealt with first: an ad or sheet closes before the scene itself is left. Sheets and notices
 * stand at x 320 when open and at -3000 when put away, and a freshly opened notice ignores input
 * until its press guard has run out, so tests step frames before closing one.
 */
#include <gtest/gtest.h>

#include "GameSession.hpp"
#include "overlays/Zengamen.hpp"
#include "scenes/area/GameScene.hpp"
#include "scenes/battle/BattleScene.hpp"
#include "scenes/maps/Japan.hpp"
#include "shell/KeyMap.hpp"

namespace {

// A game session with two shortcuts for these tests. key() empties the list of played sounds,
// presses the key and counts the ClickSounds that followed, so earlier sounds do not count. x()
// gives -1 for a missing clip, which is neither the open nor the put-away position, so a check
// fails cleanly instead of crashing.
struct Keys : GameSession {
  using GameSession::GameSession;
  // Presses a key; returns the clicks it made.
  int key(const std::string& name) {
    sounds();
    run("key " + name);
    int clicks = 0;
    for (auto& s : sounds()) clicks += s == "ClickSound";
    return clicks;
  }
  double x(const std::string& path) {
    auto* c = clip(path);
    return c ? c->x : -1;
  }
};

TEST(KeyMap, EscapeClosesTheJapanNoticeThenTheHelpSheetThenDoesNothing) {
  Keys g({{"storyView", 1}});
  g.frames(10);
  EXPECT_EQ(g.key("Escape"), 0) << "the title has no back button";
  EXPECT_STREQ(g.main().liveScene()->sceneClass(), "HomeScene");
  EXPECT_EQ(g.key("Return"), 1);
  g.frames(10);
  ASSERT_EQ(g.clip("notice_pop")->currentFrame(), 9);
  EXPECT_EQ(g.key("Escape"), 0) << "the notice's press guard holds for keys too";
  EXPECT_EQ(g.x("notice_pop"), 320);
  // Together with the 10 frames stepped after Return, this takes the notice past its press guard.
  g.frames(21);
  EXPECT_EQ(g.key("Escape"), 1);
  EXPECT_EQ(g.x("notice_pop"), -3000);
  EXPECT_EQ(g.key("F1"), 1);
  EXPECT_EQ(g.x("help"), 320);
  EXPECT_EQ(g.key("Escape"), 1);
  EXPECT_EQ(g.x("help"), -3000);
  EXPECT_EQ(g.key("Escape"), 0) << "the map has no back button";
  EXPECT_EQ(g.key("Q"), 0);
  EXPECT_STREQ(g.main().liveScene()->sceneClass(), "Japan");
}

TEST(KeyMap, EscapeInTheAreaClosesItsHelpSheetThenGoesBackToTheMap) {
  Keys g({{"storyView", 1}, {"Next_Area_Jpn", 3}});
  g.main().nav().toGame(2);
  g.frames(10);
  EXPECT_EQ(g.key("F1"), 1);
  EXPECT_EQ(g.main().live<murko::GameScene>()->open_helpFlg, 1);
  EXPECT_EQ(g.key("Escape"), 1);
  EXPECT_EQ(g.main().live<murko::GameScene>()->open_helpFlg, 0);
  EXPECT_EQ(g.key("Escape"), 1);
  ASSERT_NE(g.main().live<murko::Japan>(), nullptr);
  g.frames(10);
  // The map opens on the area just left, 2, not on its default.
  EXPECT_EQ(g.main().live<murko::Japan>()->stayPosition, 2);
}

TEST(KeyMap, EscapeInBattleAsksFirstAndASecondEscapeAnswersNo) {
  Keys g({{"storyView", 1}, {"stock", 5000}, {"standBy2", 1}, {"restart_pos", 2}});
  g.main().nav().toBattle(2);
  g.frames(10);
  EXPECT_EQ(g.key("Escape"), 0) << "the start view refuses escape";
  // Lets the start view run out; unable_esc() must then be 0 or the escapes below would prove
  // nothing.
  g.frames(240);
  ASSERT_EQ(g.main().live<murko::BattleScene>()->unable_esc(), 0);
  EXPECT_EQ(g.key("Escape"), 1);
  EXPECT_EQ(g.main().live<murko::BattleScene>()->EscCheckFlg, 1);
  // The first Escape only opens the question and the second answers no, so the battle has to be
  // still live afterwards.
  EXPECT_EQ(g.key("Escape"), 1);
  EXPECT_EQ(g.main().live<murko::BattleScene>()->EscCheckFlg, 0);
  ASSERT_NE(g.main().live<murko::BattleScene>(), nullptr);
  EXPECT_EQ(g.key("F1"), 1);
  EXPECT_EQ(g.main().live<murko::BattleScene>()->helpOpenFlg, 1);
  EXPECT_EQ(g.key("Escape"), 1);
  EXPECT_EQ(g.main().live<murko::BattleScene>()->helpOpenFlg, 0);
}

TEST(KeyMap, SpaceAndReturnCloseTheMapsNoticeAndHelpSheetOnceATapWould) {
  Keys g({{"storyView", 1}});
  g.frames(10);
  g.key("Return");
  g.frames(10);
  ASSERT_EQ(g.x("notice_pop"), 320);
  EXPECT_EQ(g.key("Space"), 0) << "the notice's press guard holds";
  g.frames(21);
  EXPECT_EQ(g.key("Space"), 1);
  EXPECT_EQ(g.x("notice_pop"), -3000);
  g.key("F1");
  ASSERT_EQ(g.x("help"), 320);
  EXPECT_EQ(g.key("Return"), 1);
  EXPECT_EQ(g.x("help"), -3000);
  // With notice and sheet both closed, the key has no button left and must stay silent.
  EXPECT_EQ(g.key("Return"), 0) << "nothing left to read on";
  g.main().nav().toGame(1);
  g.frames(10);
  g.key("F1");
  ASSERT_EQ(g.main().live<murko::GameScene>()->open_helpFlg, 1);
  EXPECT_EQ(g.key("Space"), 1);
  EXPECT_EQ(g.main().live<murko::GameScene>()->open_helpFlg, 0);
}

TEST(KeyMap, SpaceFightsTheBattleToItsEndButOnlyEscapeClosesTheOutcome) {
  Keys g({{"storyView", 1}, {"stock", 50000}, {"standBy2", 1}, {"restart_pos", 3}});
  g.main().nav().toBattle(2);
  g.frames(10);
  EXPECT_EQ(g.key("Space"), 0) << "the start view has no advance yet";
  g.frames(240);
  auto* battle = g.main().live<murko::BattleScene>();
  ASSERT_NE(battle, nullptr);
  EXPECT_EQ(g.key("Space"), 1);
  // The key has to start the fight itself, not just make a click.
  EXPECT_EQ(battle->stepPlayFlg(), 1);
  // Keys pressed as fast as a player would, until the outcome shows.
  for (int i = 0; i < 600 && g.x("battle_pop") != 320; ++i) {
    // Alternates the two keys, as both should advance the battle. The loop ends when the outcome
    // pops up at 320, or after 600 keys, in which case the check below fails.
    g.key(i % 2 ? "Space" : "Return");
    g.frames(3);
  }
  ASSERT_EQ(g.x("battle_pop"), 320) << "the battle was not won by keys";
  EXPECT_EQ(g.clip("battle_pop")->currentFrame(), 1);
  // The keys that were pressed so quickly a moment ago must not close the outcome before the
  // player has read it.
  EXPECT_EQ(g.key("Space"), 0);
  EXPECT_EQ(g.key("Return"), 0);
  EXPECT_STREQ(g.main().liveScene()->sceneClass(), "BattleScene");
  EXPECT_EQ(g.key("Escape"), 1);
  EXPECT_STREQ(g.main().liveScene()->sceneClass(), "Japan");
}

TEST(KeyMap, EscapeClosesTheFullScreenAdBeforeAnythingOfTheScene) {
  // With install already 1 no install report is sent, so the requests in this session are not
  // mixed with one.
  Keys g({{"pushFlg", 1}, {"install", 1}, {"storyView", 1}}, {"--scripted-http", "--server", "http://ads.test"});
  g.frames(10);
  // Reports the ad's page as loaded, which brings the ad to x 0 over the scene.
  g.run("webview-complete http://ads.test/app_cm \"CM\"");
  ASSERT_EQ(g.main().overlays().ad_zengamen->x, 0);
  EXPECT_EQ(g.key("Return"), 0) << "the ad covers the start button";
  EXPECT_STREQ(g.main().liveScene()->sceneClass(), "HomeScene");
  g.key("Escape");
  EXPECT_EQ(g.main().overlays().ad_zengamen->x, -3000);
  EXPECT_EQ(g.key("Return"), 1);
  EXPECT_STREQ(g.main().liveScene()->sceneClass(), "Japan");
}

TEST(KeyMap, EveryBoundButtonIsOneTheSceneLaysOut) {
  // A renamed button would leave its key silently dead.
  Keys g({{"storyView", 1}, {"stock", 5000}, {"standBy2", 1}});
  auto check = [&](const char* sceneClass) {
    auto* scene = g.main().liveScene();
    // A fatal check inside a lambda leaves only the lambda, so the scenes after a failing one are
    // still checked.
    ASSERT_STREQ(scene->sceneClass(), sceneClass);
    for (auto& b : murko::KeyMap::of(sceneClass))
      for (auto path : b.buttons) {
        std::string p(path);
        // A leading ^ marks a path looked up from the main clip instead of the live scene, for
        // buttons that do not belong to the scene.
        if (p.starts_with('^')) {
          EXPECT_NE(g.main().find(p.substr(1)), nullptr) << p;
          continue;
        }
        // Buttons of pop-ups that exist on one frame only, or are made at start, are looked for where they live.
        if (p.starts_with("newsPop.") || p.starts_with("battle_pop.") || p.starts_with("check_pop.") ||
            p == "op_dummy.Openning")
          continue;
        EXPECT_NE(scene->find(p), nullptr) << sceneClass << ": " << p;
      }
  };
  g.frames(10);
  check("HomeScene");
  g.main().nav().toJapan();
  g.frames(10);
  check("Japan");
  g.main().nav().toWorld();
  g.frames(10);
  check("World");
  g.main().nav().toGame(1);
  g.frames(10);
  check("GameScene");
  g.main().nav().toBattle(2);
  g.frames(10);
  check("BattleScene");
  g.main().nav().toShop(1, 1);
  g.frames(10);
  check("ItemScene");
  g.main().nav().toData(1, 1);
  g.frames(10);
  check("DataScene");
  g.main().nav().toStory(1, 1, 1);
  g.frames(10);
  check("StoryScene");
}

}  // namespace

// The battle's start notice asks for a tap before anything else: while it is
// up, F1 and a press on the help button open no help sheet beneath it (the
// button is dimmed with the others); once it is closed, both open the help.
TEST(KeyMap, NeitherF1NorTheHelpButtonOpensTheHelpUnderTheBattlesStartNotice) {
  Keys g({{"storyView", 1}, {"stock", 5000}, {"Next_Area_Jpn", 2}});
  g.main().nav().toBattle(2);
  auto* battle = g.main().live<murko::BattleScene>();
  ASSERT_NE(battle, nullptr);
  // Steps one frame at a time so that it stops as soon as the help button reaches frame 1, with
  // the notice up. The limit of 1000 keeps a failure from hanging the test.
  for (int i = 0; i < 1000 && g.clip("help_btn")->currentFrame() != 1; ++i) g.frames(1);
  ASSERT_EQ(battle->notice_openFlg, 1);
  EXPECT_DOUBLE_EQ(g.clip("help_btn")->alpha, 0.5);
  g.frames(21);  // past the notice's press guard
  EXPECT_EQ(g.key("F1"), 0);
  EXPECT_EQ(battle->helpOpenFlg, 0);
  // Empties the sound list, so that the check after the tap sees only what the tap caused.
  g.sounds();
  g.main().stage().tapOn(*g.clip("help_btn"));
  EXPECT_TRUE(g.sounds().empty());
  EXPECT_EQ(battle->helpOpenFlg, 0);
  EXPECT_EQ(g.x("help"), -3000);
  EXPECT_EQ(battle->notice_openFlg, 1);

  g.tapOn("notice_pop");
  ASSERT_EQ(battle->notice_openFlg, 0);
  // Closing the notice undims the button, and from here key and tap must both work; Escape closes
  // the sheet in between so that the tap has something to open.
  EXPECT_DOUBLE_EQ(g.clip("help_btn")->alpha, 1);
  EXPECT_EQ(g.key("F1"), 1);
  EXPECT_EQ(battle->helpOpenFlg, 1);
  EXPECT_EQ(g.key("Escape"), 1);
  EXPECT_EQ(battle->helpOpenFlg, 0);
  g.tapOn("help_btn");
  EXPECT_EQ(battle->helpOpenFlg, 1);
}
