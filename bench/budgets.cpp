// The in-process figures of scripts/bench, each beside a floor measured in
// the same run, as medians of several runs:
//   - the software draw of every scene against an empty frame and a frame of
//     one opaque picture the size of the display;
//   - one area frame in a rush with 20, 40, 80 and 160 people of each kind
//     against an empty stage tick;
//   - the record's flush against one raw SQLite commit of the same data.
// Prints one line a measure: NAME MEDIAN UNIT FLOOR RATIO, tab-separated.
//   bench_budgets [--runs N] [--only PREFIX]
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "BenchTempDir.hpp"
#include "Driver.hpp"
#include "backends/desktop/FontLocator.hpp"
#include "backends/desktop/OffscreenCanvas.hpp"
#include "platform/AssetLibrary.hpp"
#include "platform/record/SqliteStore.hpp"
#include "platform/display/Stage.hpp"
#include "platform/Timer.hpp"
#include "scenes/area/GameScene.hpp"
#include "scenes/area/Target.hpp"
#include "shell/Main.hpp"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

int gRuns = 7;

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// The median over `count` timed calls of `step`, in microseconds.
template <typename F>
double medianMicros(int count, F&& step) {
  std::vector<double> t;
  t.reserve(count);
  for (int i = 0; i < count; ++i) {
    auto a = Clock::now();
    step(i);
    t.push_back(std::chrono::duration<double, std::micro>(Clock::now() - a).count());
  }
  return median(std::move(t));
}

void line(const char* name, double value, const char* unit, double floor) {
  std::printf("%s\t%.4g\t%s\t%.4g\t%.2f\n", name, value, unit, floor, floor > 0 ? value / floor : 0.0);
  std::fflush(stdout);
}

// A game in a data folder of its own, brought to one scene.
struct Game {
  TempDir dir;
  std::ostringstream out;
  std::unique_ptr<app::Driver> driver;
  int lineNo = 0;

  explicit Game(const std::vector<std::string>& script) {
    app::Options options;
    options.dataDir = dir.path;
    driver = std::make_unique<app::Driver>(options, out);
    for (auto& l : script) run(l);
  }
  void run(const std::string& l) {
    if (!driver->run(l, ++lineNo))
      std::fprintf(stderr, "bench_budgets: %s failed:\n%s\n", l.c_str(), out.str().c_str());
  }
  murko::Main& main() { return *driver->game(); }
  platform::Stage& stage() { return driver->app()->stage; }
};

// --- drawing ---

double drawMs(desktop::OffscreenCanvas& canvas, platform::Stage& stage, const std::function<void()>& between,
              int frames) {
  canvas.draw(stage);  // the first frame fills the caches
  std::vector<double> runs;
  for (int r = 0; r < gRuns; ++r)
    runs.push_back(medianMicros(frames,
                                [&](int) {
                                  // Only the draw is timed; the game moves on between draws.
                                  canvas.draw(stage);
                                }) /
                   1000);
  (void)between;
  return median(runs);
}

struct DrawCase {
  const char* name;
  std::vector<std::string> script;
  std::function<void(Game&)> after;
};

std::vector<DrawCase> drawCases() {
  return {
      {"draw.title", {"launch", "frames 30"}, nullptr},
      {"draw.opening", {"launch", "frames 10", "tap-on start_btn", "frames 120"}, nullptr},
      {"draw.japan",
       {"record storyView 1", "record Next_Area_Jpn 4", "launch", "frames 10", "tap-on start_btn", "frames 60",
        "tap-on notice_pop", "frames 10"},
       nullptr},
      {"draw.world",
       {"record storyView 1", "record Next_Area_Jpn 10", "record standBy10 1", "launch", "frames 10",
        "tap-on start_btn", "frames 60"},
       nullptr},
      {"draw.area_rush",
       {"record storyView 1", "record LAST_RUSH_TIME 1", "launch", "frames 10", "tap-on start_btn", "frames 40",
        "tap-on notice_pop", "frames 2", "tap-on t1", "tap-on t1", "frames 50", "tap-on rush_btn", "frames 80"},
       nullptr},
      {"draw.battle",
       {"record storyView 1", "record stock 5000", "record standBy2 1", "launch",      "frames 12",
        "tap-on start_btn",   "frames 52",         "tap-on notice_pop", "frames 2",    "tap-on t2",
        "tap-on t2",          "frames 251",        "tap-on notice_pop", "frames 5",    "press 400 820",
        "frames 60",          "release 400 820",   "frames 4",          "tap 400 820", "frames 4",
        "tap 400 820",        "frames 4"},
       nullptr},
      {"draw.shop",
       {"record storyView 1", "record Next_Area_Jpn 4", "record stock 51000", "launch", "frames 10", "tap-on start_btn",
        "frames 10", "tap-on menu_box.shop_btn", "frames 30"},
       nullptr},
      {"draw.records",
       {"record storyView 1", "record Next_Area_Jpn 4", "launch", "frames 10", "tap-on start_btn", "frames 10",
        "tap-on data_btn", "frames 30"},
       nullptr},
      {"draw.news",
       {"record storyView 1", "record news_playFlg 1", "launch", "frames 10", "tap-on start_btn", "frames 60"},
       nullptr},
  };
}

void writeDisplayPicture(const fs::path& dir) {
  fs::create_directories(dir / "pictures");
  std::ofstream(dir / "pictures" / "display.svg")
      << R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="640" height="960">)svg"
         R"svg(<defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#204080"/>)svg"
         R"svg(<stop offset="1" stop-color="#80c060"/></linearGradient></defs>)svg"
         R"svg(<rect width="640" height="960" fill="url(#g)"/></svg>)svg";
}

void benchDraws(const std::string& only, const desktop::FontFace& face) {
  std::string error;
  const int frames = 40;
  TempDir pictures;
  writeDisplayPicture(pictures.path);
  platform::AssetLibrary assets(pictures.path);
  platform::TimerQueue timers([] { return 0.0; });
  platform::Stage empty(timers), one(timers);
  auto picture = std::make_unique<platform::Clip>("display");
  picture->setPicture(assets.picture("display"));
  one.addChild(std::move(picture));

  for (auto& c : drawCases()) {
    if (std::string(c.name).rfind(only, 0) != 0) continue;
    Game game(c.script);
    auto canvas = desktop::OffscreenCanvas::create(face, &error);
    if (!canvas) {
      std::fprintf(stderr, "bench_budgets: %s\n", error.c_str());
      return;
    }
    // The floors come from the same canvas, just before and after the scene.
    double emptyMs = drawMs(*canvas, empty, nullptr, frames);
    double oneMs = drawMs(*canvas, one, nullptr, frames);
    double sceneMs = drawMs(*canvas, game.stage(), nullptr, frames);
    double oneAfter = drawMs(*canvas, one, nullptr, frames);
    oneMs = std::min(oneMs, oneAfter);
    std::fprintf(stderr, "%s: empty frame %.3f ms, one-picture frame %.3f ms\n", c.name, emptyMs, oneMs);
    line(c.name, sceneMs, "ms", oneMs);
  }
}

// --- the area ---

// An area in a rush with `count` people of each kind: the scene's own 20 of
// each, and the rest made the way the scene makes its own.
double areaFrameMicros(int count, int frames) {
  Game game({"record LAST_RUSH_TIME 1", "launch"});
  game.main().nav().toGame(1);
  game.run("frames 10");
  murko::GameScene* scene = game.main().live<murko::GameScene>();
  if (!scene) return 0;
  auto& random = game.main().myUtil();
  auto* zombie = scene->find("zombie");
  for (int i = int(scene->targetArray.size()); i < count; ++i) {
    auto t = std::make_unique<murko::Target>(*scene);
    t->x = random.xGetRandom(20, 620);
    t->y = random.xGetRandom(330, 750);
    t->_set(i, random.xGetRandom(0, 9), 1);
    int at = zombie ? scene->getChildIndex(*zombie) : scene->numChildren() - 1;
    auto& added = static_cast<murko::Target&>(scene->addChildAt(std::move(t), at));
    scene->targetArray.push_back(&added);
    added._start();
  }
  for (int i = int(scene->rushOnlyTargetArray.size()); i < count; ++i) {
    auto t = std::make_unique<murko::Target>(*scene);
    t->x = -3000;
    t->y = -3000;
    int at = zombie ? scene->getChildIndex(*zombie) : scene->numChildren() - 1;
    scene->rushOnlyTargetArray.push_back(&static_cast<murko::Target&>(scene->addChildAt(std::move(t), at)));
  }
  scene->_rush_btn();
  game.run("frames 80");  // the rush frames have slid in
  auto& stage = game.stage();
  int tap = 0;
  std::vector<double> runs;
  for (int r = 0; r < gRuns; ++r)
    runs.push_back(medianMicros(frames, [&](int i) {
      // A tap now and then keeps the zombie walking and catching.
      if (i % 12 == 0) {
        ++tap;
        double x = 100 + (tap * 37) % 440, y = 330 + (tap * 53) % 420;
        stage.pointerDown(x, y);
        stage.pointerUp(x, y);
      }
      game.driver->app()->frame();
    }));
  return median(runs);
}

void benchArea(const std::string& only) {
  platform::TimerQueue timers([] { return 0.0; });
  platform::Stage empty(timers);
  std::vector<double> floors;
  for (int r = 0; r < gRuns; ++r) floors.push_back(medianMicros(20000, [&](int) { empty.tick(); }));
  double floor = median(floors);
  for (int count : {20, 40, 80, 160}) {
    std::string name = "area_frame." + std::to_string(count);
    if (name.rfind(only, 0) != 0) continue;
    // 60 frames a run, 7 runs: well inside the 20 s rush.
    line(name.c_str(), areaFrameMicros(count, 60), "us", floor);
  }
}

// --- the record ---

void benchFlush() {
  TempDir dir;
  constexpr int kKeys = 120, kRounds = 400;
  std::vector<double> flushRuns, rawRuns;
  std::string error;
  auto store = platform::SqliteStore::open(dir.path, "murko", &error);
  if (!store) {
    std::fprintf(stderr, "bench_budgets: %s\n", error.c_str());
    return;
  }
  for (int i = 0; i < kKeys; ++i) store->set("Area_Norma" + std::to_string(i), i);
  store->flush();
  // The floor: the same one changed row written by hand, one statement in
  // one transaction, on a database of the same settings on the same disk.
  sqlite3* db = nullptr;
  sqlite3_open((dir.path + "/raw.sqlite").c_str(), &db);
  sqlite3_exec(db,
               "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
               "CREATE TABLE record (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID",
               nullptr, nullptr, nullptr);
  for (int i = 0; i < kKeys; ++i)
    sqlite3_exec(
        db, ("INSERT INTO record VALUES ('Area_Norma" + std::to_string(i) + "', " + std::to_string(i) + ")").c_str(),
        nullptr, nullptr, nullptr);
  sqlite3_stmt* put = nullptr;
  sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO record VALUES ('stock', ?)", -1, &put, nullptr);
  int round = 0;
  for (int r = 0; r < gRuns; ++r) {
    flushRuns.push_back(medianMicros(kRounds, [&](int) {
      store->set("stock", 5000000000.0 + ++round);
      store->flush();
    }));
    rawRuns.push_back(medianMicros(kRounds, [&](int) {
      sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
      sqlite3_bind_double(put, 1, 5000000000.0 + ++round);
      sqlite3_step(put);
      sqlite3_reset(put);
      sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }));
  }
  sqlite3_finalize(put);
  sqlite3_close(db);
  store.reset();
  line("flush", median(flushRuns), "us", median(rawRuns));
}

}  // namespace

int main(int argc, char** argv) {
  std::string only;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (!std::strcmp(argv[i], "--runs")) gRuns = std::max(5, std::atoi(argv[i + 1]));
    if (!std::strcmp(argv[i], "--only")) only = argv[i + 1];
  }
  std::string error;
  auto face = desktop::FontLocator::locate("", &error);
  if (!face) {
    std::fprintf(stderr, "bench_budgets: %s\n", error.c_str());
    return 1;
  }
  benchDraws(only, *face);
  benchArea(only);
  if (std::string("flush").rfind(only, 0) == 0) benchFlush();
  return 0;
}
