/*
 * Runs a whole game session per test, seeded with nothing, and checks the home scene by stepping
 * frames, reading clip positions and tapping the start button.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "Driver.hpp"
#include "GameSession.hpp"
#include "scenes/side/HomeScene.hpp"

namespace {

struct Title : GameSession {
  explicit Title(const std::string& screen = "640x960") : GameSession({}, {"--screen", screen}) {}
  // The result is dereferenced unchecked, so call this only while HomeScene is the live scene.
  murko::HomeScene& scene() { return *main().live<murko::HomeScene>(); }
  platform::Clip& clip(const char* path) { return *GameSession::clip(path); }
};

}  // namespace

TEST(HomeScene, TheTownSwingsBetweenItsEndsAndTheZombieTurns) {
  Title t;
  auto& haikei = t.clip("haikei");
  auto& zombie = t.clip("zombie");
  EXPECT_EQ(t.scene().muki, 1);
  double x0 = haikei.x;
  t.frames(1);
  EXPECT_DOUBLE_EQ(haikei.x, x0 + 5);
  // The count carries over into the second loop, so 4000 caps both legs together and a muki that
  // never changes cannot hang the test.
  int frames = 0;
  while (t.scene().muki == 1 && frames < 2000) t.driver->app()->frame(), ++frames;
  EXPECT_GT(haikei.x, -99);
  EXPECT_EQ(zombie.scaleX, -1);
  while (t.scene().muki == 0 && frames < 4000) t.driver->app()->frame(), ++frames;
  EXPECT_LT(haikei.x, -4350);
  EXPECT_EQ(zombie.scaleX, 1);
}

TEST(HomeScene, IconsSitHigherOnATallScreen) {
  Title normal;
  // The stage is 1136 - 960 = 176 taller, and the icons rise by half of that, 88.
  Title tall("640x1136");
  for (const char* name : {"icon1", "icon2", "waku1", "waku2"})
    EXPECT_DOUBLE_EQ(tall.clip(name).y, normal.clip(name).y - 88) << name;
}

TEST(HomeScene, StartWorksBeforeTheSceneHasStarted) {
  Title t;
  t.tapOn("start_btn");
  t.run("expect-scene StoryScene");
}
