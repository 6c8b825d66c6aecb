#include <gtest/gtest.h>

#include <sstream>

#include "Driver.hpp"
#include "TempDir.hpp"
#include "scenes/side/HomeScene.hpp"

namespace {

struct Title {
  TempDir dir;
  std::ostringstream out;
  std::unique_ptr<app::Driver> driver;
  explicit Title(const std::string& screen = "640x960") {
    app::Options o;
    o.dataDir = dir.path();
    driver = std::make_unique<app::Driver>(o, out);
    EXPECT_TRUE(driver->run("options --screen " + screen, 1));
    EXPECT_TRUE(driver->run("launch", 2)) << out.str();
  }
  murko::HomeScene& scene() { return *driver->game()->homeScene; }
  platform::Clip& clip(const char* path) { return *driver->clip(path); }
};

}  // namespace

TEST(HomeScene, TheTownSwingsBetweenItsEndsAndTheZombieTurns) {
  Title t;
  auto& haikei = t.clip("haikei");
  auto& zombie = t.clip("zombie");
  EXPECT_EQ(t.scene().muki, 1);
  double x0 = haikei.x;
  t.driver->run("frames 1", 3);
  EXPECT_DOUBLE_EQ(haikei.x, x0 + 5);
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
  Title tall("640x1136");
  for (const char* name : {"icon1", "icon2", "waku1", "waku2"})
    EXPECT_DOUBLE_EQ(tall.clip(name).y, normal.clip(name).y - 88) << name;
}

TEST(HomeScene, StartWorksBeforeTheSceneHasStarted) {
  Title t;
  EXPECT_TRUE(t.driver->run("tap-on start_btn", 3)) << t.out.str();
  EXPECT_TRUE(t.driver->run("expect-scene StoryScene", 4)) << t.out.str();
}
