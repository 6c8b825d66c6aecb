// Cost of one frame of an area in a rush (20 humans, 20 rush-only humans, the
// walker and the number pops), headless, beside the floor of an empty stage
// tick. Prints medians in microseconds and the frames per second they allow.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "Driver.hpp"
#include "platform/display/Stage.hpp"
#include "platform/Timer.hpp"
#include "scenes/area/GameScene.hpp"
#include "shell/Main.hpp"

namespace {

using Clock = std::chrono::steady_clock;

template <typename F>
double medianMicros(int runs, F&& step) {
  std::vector<double> t;
  t.reserve(runs);
  for (int i = 0; i < runs; ++i) {
    auto a = Clock::now();
    step(i);
    t.push_back(std::chrono::duration<double, std::micro>(Clock::now() - a).count());
  }
  std::nth_element(t.begin(), t.begin() + runs / 2, t.end());
  return t[runs / 2];
}

}  // namespace

int main() {
  std::string pattern = (std::filesystem::temp_directory_path() / "murko-bench-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) return 1;
  app::Options options;
  options.dataDir = pattern;
  std::ostringstream out;
  int rc = 0;
  {
    app::Driver driver(options, out);
    driver.run("record LAST_RUSH_TIME 1", 1);
    driver.run("launch", 2);
    driver.game()->nav().toGame(1);
    driver.run("frames 10", 3);
    murko::GameScene* scene = driver.game()->live<murko::GameScene>();
    if (!scene) {
      std::fprintf(stderr, "the area did not start\n");
      rc = 1;
    } else {
      scene->_rush_btn();
      driver.run("frames 80", 4);  // the rush frames have slid in
      const int runs = 400;        // well inside the 20 s rush
      double frame = medianMicros(runs, [&](int i) {
        // A tap now and then keeps the zombie walking and catching.
        if (i % 12 == 0) {
          double x = 100 + (i * 37) % 440, y = 330 + (i * 53) % 420;
          driver.app()->stage.pointerDown(x, y);
          driver.app()->stage.pointerUp(x, y);
        }
        driver.app()->frame();
      });
      int moving = 0;
      for (auto* t : scene->rushOnlyTargetArray) moving += t->timerFlg && !t->notRunningFlg;
      platform::TimerQueue timers([] { return 0.0; });
      platform::Stage empty(timers);
      double floor = medianMicros(20000, [&](int) { empty.tick(); });
      std::printf("area frame in a rush (%d+%d humans): median %.1f us, %.0f frames/s simulated\n",
                  int(scene->targetArray.size()), moving, frame, 1e6 / frame);
      std::printf("empty stage tick (floor): median %.3f us\n", floor);
      std::printf("ratio area frame / floor: %.0f\n", frame / std::max(floor, 1e-3));
    }
  }
  std::filesystem::remove_all(pattern);
  return rc;
}
