#include <gtest/gtest.h>

#include <sstream>

#include "Driver.hpp"
#include "scenes/area/GameScene.hpp"

namespace {

struct Area {
  std::ostringstream out;
  app::Driver driver{app::Options{}, out};
  explicit Area(int area, std::vector<std::pair<std::string, double>> seeds = {}) {
    int line = 1;
    for (auto& [k, v] : seeds) EXPECT_TRUE(driver.run("record " + k + " " + std::to_string(v), line++));
    EXPECT_TRUE(driver.run("launch", line++)) << out.str();
    driver.game()->toGame(area);
    frames(10);
  }
  murko::GameScene& scene() { return *driver.game()->gameScene; }
  void frames(int n) { driver.run("frames " + std::to_string(n), 0); }
};

}  // namespace

TEST(AreaScene, Smoke) {
  Area a(1);
  ASSERT_NE(a.driver.game()->gameScene, nullptr);
  a.frames(100);
  a.driver.run("print-tree", 0);
  std::cout << a.out.str().substr(0, 6000);
}
