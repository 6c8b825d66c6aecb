#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "Driver.hpp"
#include "TempDir.hpp"
#include "backends/desktop/FontLocator.hpp"
#include "backends/desktop/OffscreenCanvas.hpp"
#include "backends/desktop/StageRenderer.hpp"

namespace {

struct Difference {
  double beyond = 0;  // share of pixels off by more than 40 in some channel
  double mean = 0;    // mean difference of a channel
};

Difference compare(const desktop::StageImage& a, const desktop::StageImage& b) {
  Difference d;
  long beyond = 0;
  double sum = 0;
  for (std::size_t i = 0; i < a.pixels.size(); ++i) {
    int worst = 0;
    for (int shift : {0, 8, 16}) {
      int c = std::abs(int((a.pixels[i] >> shift) & 255) - int((b.pixels[i] >> shift) & 255));
      worst = std::max(worst, c);
      sum += c;
    }
    beyond += worst > 40;
  }
  d.beyond = double(beyond) / a.pixels.size();
  d.mean = sum / (3.0 * a.pixels.size());
  return d;
}

// What the screen shows is the same whether drawn the fast way (rasters at
// the drawn size copied one to one, shapes kept as rasters, covered clips
// skipped) or the plain way. They may differ at edges, where resampling
// blurred what is now rasterised sharp: at most 1.5% of the pixels by more
// than 40 levels, and 2.5 levels on average.
TEST(ScreensUnchanged, TitleAreaInARushAndBattleDrawAsThePlainWayDoes) {
  struct Case {
    const char* name;
    std::vector<std::string> script;
  };
  const Case cases[] = {
      {"title", {"launch", "frames 30"}},
      {"area in a rush",
       {"record storyView 1", "record LAST_RUSH_TIME 1", "launch", "frames 10", "tap-on start_btn", "frames 40",
        "tap-on notice_pop", "frames 2", "tap-on t1", "tap-on t1", "frames 50", "tap-on rush_btn", "frames 80"}},
      {"battle", {"record storyView 1", "record stock 5000", "record standBy2 1", "launch",      "frames 12",
                  "tap-on start_btn",   "frames 52",         "tap-on notice_pop", "frames 2",    "tap-on t2",
                  "tap-on t2",          "frames 251",        "tap-on notice_pop", "frames 5",    "press 400 900",
                  "frames 60",          "release 400 900",   "frames 4",          "tap 400 900", "frames 4"}},
  };
  std::string error;
  auto face = desktop::FontLocator::locate("", &error);
  ASSERT_TRUE(face) << error;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    std::ostringstream out;
    app::Options o;
    o.dataDir = dir.path();
    app::Driver driver(o, out);
    int n = 0;
    for (auto& l : c.script) ASSERT_TRUE(driver.run(l, ++n)) << out.str();
    auto fast = desktop::OffscreenCanvas::create(*face, &error);
    auto plain = desktop::OffscreenCanvas::create(*face, &error);
    ASSERT_TRUE(fast && plain) << error;
    plain->renderer().drawPlainly(true);
    // Twice: the second frame draws from the caches the first one filled.
    for (int i = 0; i < 2; ++i) {
      fast->draw(driver.app()->stage);
      plain->draw(driver.app()->stage);
    }
    Difference d = compare(fast->image(), plain->image());
    EXPECT_LE(d.beyond, 0.015);
    EXPECT_LE(d.mean, 2.5);
    std::printf("%s: %.3f%% of pixels beyond 40, mean %.3f\n", c.name, 100 * d.beyond, d.mean);
  }
}

}  // namespace
