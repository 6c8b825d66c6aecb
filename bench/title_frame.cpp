// The title as a player sees it, drawn with the desktop's drawing code (the
// software renderer, so it runs without a display):
//   - the median time to draw one frame of the panning title, beside the
//     same for an empty stage (the floor), and their ratio;
//   - the start-up time from nothing to the title's first drawn frame
//     (record, sounds, tables, zombie pictures, the scene, the first draw),
//     beside the time to the first drawn frame of an empty stage.
//   bench_title_frame [--frames N]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "backends/desktop/FontLocator.hpp"
#include "backends/desktop/OffscreenCanvas.hpp"
#include "backends/headless/HeadlessApp.hpp"
#include "shell/Main.hpp"

namespace {

using Clock = std::chrono::steady_clock;

double ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  int frames = 120;
  for (int i = 1; i + 1 < argc; i += 2)
    if (!std::strcmp(argv[i], "--frames")) frames = std::max(1, std::atoi(argv[i + 1]));
  std::string error;
  auto face = desktop::FontLocator::locate("", &error);
  if (!face) {
    std::fprintf(stderr, "bench_title_frame: %s\n", error.c_str());
    return 1;
  }

  std::vector<double> startTitle, startEmpty, drawTitle, drawEmpty;
  for (int run = 0; run < 5; ++run) {
    // Floor: an empty stage to its first drawn frame.
    auto t0 = Clock::now();
    {
      auto canvas = desktop::OffscreenCanvas::create(*face, &error);
      platform::TimerQueue timers([] { return 0.0; });
      platform::Stage empty(timers);
      canvas->draw(empty);
      startEmpty.push_back(ms(t0, Clock::now()));
      for (int i = 0; i < frames; ++i) {
        auto f0 = Clock::now();
        empty.tick();
        canvas->draw(empty);
        drawEmpty.push_back(ms(f0, Clock::now()));
      }
    }
    // The game: everything from launch to the title's first drawn frame.
    t0 = Clock::now();
    {
      auto canvas = desktop::OffscreenCanvas::create(*face, &error);
      headless::HeadlessApp app(headless::HeadlessOptions{});
      app.stage.addChild(std::make_unique<murko::Main>(app.platform()));
      canvas->draw(app.stage);
      startTitle.push_back(ms(t0, Clock::now()));
      for (int i = 0; i < frames; ++i) {
        auto f0 = Clock::now();
        app.frame();
        canvas->draw(app.stage);
        drawTitle.push_back(ms(f0, Clock::now()));
      }
      app.stage.removeAllChildren();
    }
  }
  double st = median(startTitle), se = median(startEmpty), dt = median(drawTitle), de = median(drawEmpty);
  std::printf("title frame (tick + draw): %.3f ms median of %zu\n", dt, drawTitle.size());
  std::printf("empty stage frame (floor): %.3f ms median of %zu\n", de, drawEmpty.size());
  std::printf("frame ratio: %.1f\n", de > 0 ? dt / de : 0.0);
  std::printf("start-up to the title's first drawn frame: %.1f ms median of %zu\n", st, startTitle.size());
  std::printf("start-up to an empty stage's first drawn frame (floor): %.1f ms\n", se);
  std::printf("start-up ratio: %.1f\n", se > 0 ? st / se : 0.0);
  return 0;
}
