/*
 * Floods each scene with presses during its first frames and checks that the game survives and
 * never ends up in a battle without an army. Every combination of scene and frame gets a new
 * GameSession, since the presses may switch scenes or change the record. A second test asks for
 * such battles directly and expects to stay on the title.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "GameSession.hpp"
#include "scenes/battle/BattleScene.hpp"
#include "shell/Scene.hpp"
#include "tables/EnemyTable.hpp"

namespace {

// Every scene, reached on a record where it has something to show.
struct SceneCase {
  const char* name;
  Seeds seeds;
  std::function<void(murko::Main&)> go;  // empty: the title the game opens on
};

// Must be defined before kScenes, which copies it while the file's globals are initialised in
// order of definition.
const Seeds kMidJapan = {{"storyView", 1},     {"stock", 50000},   {"Next_Area_Jpn", 3},
                         {"standBy2", 1},      {"standBy3", 1},    {"Area_Norma1", 5e7},
                         {"Area_Norma2", 1e6}, {"restart_pos", 2}, {"noticeFlg", 1}};
const Seeds kWorld = {{"storyView", 1},     {"stock", 50000}, {"Next_Area_Jpn", 10}, {"standBy10", 1},
                      {"Next_Area_Wrd", 3}, {"standBy11", 1}, {"standBy12", 1},      {"Area_Comp1", 1}};

const std::vector<SceneCase> kScenes = {
    {"HomeScene", {}, {}},
    {"HomeScene returning", {{"storyView", 1}, {"pushFlg", 1}}, {}},
    {"StoryScene", {}, [](murko::Main& m) { m.nav().toStory(1); }},
    {"Japan fresh", {{"storyView", 1}}, [](murko::Main& m) { m.nav().toJapan(); }},
    {"Japan", kMidJapan, [](murko::Main& m) { m.nav().toJapan(2, 1); }},
    {"World", kWorld, [](murko::Main& m) { m.nav().toWorld(3, 1); }},
    {"GameScene", kMidJapan, [](murko::Main& m) { m.nav().toGame(1); }},
    {"GameScene world", kWorld, [](murko::Main& m) { m.nav().toGame(10, 1); }},
    {"BattleScene", kMidJapan, [](murko::Main& m) { m.nav().toBattle(3); }},
    {"BattleScene world", kWorld, [](murko::Main& m) { m.nav().toBattle(12); }},
    {"ItemScene", kMidJapan, [](murko::Main& m) { m.nav().toShop(1, 2); }},
    {"DataScene", kMidJapan, [](murko::Main& m) { m.nav().toData(1, 2); }},
};

// Double taps on a grid over the whole stage, in one frame.
void tapGrid(headless::HeadlessApp& app) {
  // 16 columns (10 to 610) by 24 rows (10 to 930) make 384 points and 768 presses. No frame runs
  // between them, so later presses land on whatever the earlier ones opened.
  for (double y = 10; y < 960; y += 40)
    for (double x = 10; x < 640; x += 40)
      for (int twice = 0; twice < 2; ++twice) {
        app.stage.pointerDown(x, y);
        app.stage.pointerUp(x, y);
      }
}

// Presses that come before a scene's start (which waits for the frame-rate
// gate) must find it whole; whatever they switch to must be whole too.
TEST(EarlyTaps, AGridOfDoubleTapsInEachOfTheFirstFramesOfEverySceneRunsClean) {
  for (auto& scene : kScenes) {
    for (int frame = 0; frame < 12; ++frame) {
      SCOPED_TRACE(std::string(scene.name) + ", frame " + std::to_string(frame));
      GameSession game(scene.seeds);
      auto& app = *game.driver->app();
      // The 12 frames let the title start before the scene under test replaces it. Entries without
      // a function skip this, so their presses hit the title itself from its very first frame.
      if (scene.go) {
        game.frames(12);
        scene.go(game.main());
      }
      for (int i = 0; i < frame; ++i) app.frame();
      tapGrid(app);
      // Gives whatever the presses set off time to start and run, so a fault that shows only in
      // later frames still surfaces.
      for (int i = 0; i < 30; ++i) app.frame();
      // The pointer is null unless the presses left a battle live, so the check covers battles
      // reached from other scenes too.
      if (auto* battle = game.main().live<murko::BattleScene>()) {
        EXPECT_TRUE(game.main().enemyTable().hasArmy(battle->CallObjNo));
      }
    }
  }
}

TEST(EarlyTaps, NoBattleIsBuiltForAnAreaWithoutAnArmy) {
  GameSession game({{"storyView", 1}, {"standBy1", 1}});
  game.frames(12);
  // Both sides of the valid range are tried, near and far. Area 1 is refused even though the
  // record has standBy1 set.
  for (int area : {-1, 0, 1, 19, 1000}) {
    game.main().nav().toBattle(area);
    EXPECT_EQ(game.main().live<murko::BattleScene>(), nullptr) << area;
  }
  EXPECT_STREQ(game.main().liveScene()->sceneClass(), "HomeScene");
}

}  // namespace
