#pragma once
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "Driver.hpp"
#include "TempDir.hpp"
#include "backends/headless/RecordingServices.hpp"
#include "common/Ad.hpp"
#include "scenes/side/HomeScene.hpp"
#include "shell/Main.hpp"

// A launched game whose ads have a server to load from (nothing is really
// sent: the headless web views record their loads and finish when told).
struct AdGame {
  TempDir dir;
  std::ostringstream out;
  app::Driver driver;
  int line = 1;

  explicit AdGame(std::vector<std::pair<std::string, double>> seeds = {},
                  std::vector<std::string> options = {"--scripted-http", "--server", "http://ads.test"})
      : driver(optionsIn(dir), out) {
    if (!options.empty()) {
      std::string opts = "options";
      for (auto& o : options) opts += " \"" + o + "\"";
      EXPECT_TRUE(driver.run(opts, line++)) << out.str();
    }
    for (auto& [k, v] : seeds) EXPECT_TRUE(driver.run("record " + k + " " + std::to_string(v), line++));
    EXPECT_TRUE(driver.run("launch", line++)) << out.str();
  }
  static app::Options optionsIn(const TempDir& dir) {
    app::Options o;
    o.dataDir = dir.path();
    return o;
  }

  murko::Main& main() { return *driver.game(); }
  headless::RecordingWebViews& views() { return driver.app()->webViews; }
  static headless::RecordingWebView& view(murko::Ad& ad) {
    return static_cast<headless::RecordingWebView&>(*ad.webView);
  }
  static headless::RecordingWebView& view(platform::WebView& v) { return static_cast<headless::RecordingWebView&>(v); }

  void run(const std::string& command) { EXPECT_TRUE(driver.run(command, line++)) << command << "\n" << out.str(); }
  void frames(int n) { run("frames " + std::to_string(n)); }
  // Whole seconds of the 1000 ms ad timers, without frames.
  void ticks(int n) {
    for (int i = 0; i < n; ++i) run("sleep-ms 1000");
  }
  // The loads since the last call that contain `part`.
  int loadsOf(const std::string& part) {
    int n = 0;
    for (auto& l : views().loads)
      if (l.find(part) != std::string::npos) ++n;
    views().loads.clear();
    return n;
  }
  std::vector<std::string> opened() {
    auto o = driver.app()->urls.opened;
    driver.app()->urls.opened.clear();
    return o;
  }
};

// Overlays are open at (0, 0) and parked at x = -3000.
inline bool open(const platform::Clip& overlay) { return overlay.x == 0 && overlay.y == 0; }
inline bool parkedOff(const platform::Clip& overlay) { return overlay.x == -3000; }
inline bool iconShown(AdGame& g) { return g.main().live<murko::HomeScene>()->find("waku1")->visible; }

// A shown icon ad, so that pausing and resuming the small slots can be seen.
inline void showIcon(AdGame& g) {
  murko::Ad& ad = *g.main().ads().ad_icon1;
  ad._set(20, 24, 120, 120, 40);
  ad._start();
  AdGame::view(ad).complete("Ad");
  ASSERT_TRUE(iconShown(g));
}
