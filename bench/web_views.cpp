// The desktop web views with three pages open (a footer banner, two icons)
// from a local server: the time from the first load to the first page shown,
// the work of a frame (the engine's pump and drawing the views) while they
// show, the footer animating, and the memory of this process and of the
// engine's processes. Runs on $DISPLAY, or on a virtual display of its own.
//   bench_web_views [--frames N] [--scale K]
#include <SDL.h>
#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "../tests/PageServer.hpp"
#include "../tests/TempDir.hpp"
#include "../tests/Xvfb.hpp"
#include "backends/desktop/WebKitViews.hpp"

namespace {

using Clock = std::chrono::steady_clock;

// Measures three web pages shown over a software-drawn stage. Main serves the pages locally, loads
// them into views and runs frames at 24 a second until each page has completed and left a visible
// pixel, then times a further run of frames with all of them showing. Memory is read from /proc:
// this process before and after, then each process descended from it. The memory readings come
// before the teardown, because the engine must still be running to be counted.
double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The gradient runs from the given colour to dark grey, not black, so a drawn page can be told
// from the black cleared stage by one pixel. The animated variant slides its text back and forth,
// which keeps the page changing between frames.
std::string pageHtml(const std::string& title, const std::string& colour, bool animated) {
  return PageServer::html(
      "<!doctype html><html><head><title>" + title +
      "</title><style>html,body{margin:0;height:100%;font:bold 28px sans-serif;color:#fff;background:linear-gradient(" +
      colour + ",#222)}" +
      (animated ? "@keyframes m{from{transform:translateX(0)}to{transform:translateX(400px)}}" : "") +
      "p{margin:0;padding:20px;" + (animated ? "animation:m 2s linear infinite alternate" : "") +
      "}</style></head><body><p>" + title + " ゾンビ</p><a href=\"http://example.org/\">link</a></body></html>");
}

struct Memory {
  long rssKb = 0, pssKb = 0;
};

// Reads one "key: number kB" line; atol skips the padding and stops at the unit. A file that
// cannot be opened, such as that of a process already gone, gives 0, as does a missing key.
long fieldKb(const std::string& file, const char* key) {
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(key, 0) == 0) return std::atol(line.c_str() + std::strlen(key));
  return 0;
}

Memory memoryOf(int pid) {
  std::string base = "/proc/" + std::to_string(pid);
  return {fieldKb(base + "/status", "VmRSS:"), fieldKb(base + "/smaps_rollup", "Pss:")};
}

// Every process below `root`, with its name (the sandbox puts the engine's
// processes under bubblewrap).
std::map<int, std::string> descendants(int root) {
  std::map<int, int> parent;
  std::map<int, std::string> name;
  if (DIR* d = opendir("/proc")) {
    while (dirent* e = readdir(d)) {
      int pid = std::atoi(e->d_name);
      if (pid <= 0) continue;
      std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
      std::string stat;
      std::getline(in, stat);
      // The name may itself hold spaces or brackets, so it runs from the first "(" to the last
      // ")": "42 (a b) S 7" gives the name "a b", state S and parent 7.
      auto open = stat.find('('), close = stat.rfind(')');
      if (open == std::string::npos || close == std::string::npos) continue;
      name[pid] = stat.substr(open + 1, close - open - 1);
      std::istringstream rest(stat.substr(close + 2));
      char state;
      int ppid;
      rest >> state >> ppid;
      parent[pid] = ppid;
    }
    closedir(d);
  }
  std::map<int, std::string> found;
  for (auto& [pid, ppid] : parent) {
    // Climbs from parent to parent until it meets root; reaching pid 1 or a parent that the scan
    // did not record ends the climb. Root itself is not in the result.
    for (int p = ppid; p > 1; p = parent.count(p) ? parent[p] : 0)
      if (p == root) {
        found[pid] = name[pid];
        break;
      }
  }
  return found;
}

double percentile(std::vector<double> v, double q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  // Nearest rank, without interpolation: for 240 values and q = 0.95, 0.95 * 239 + 0.5 is 227.55,
  // so index 227. The min keeps the index inside the vector.
  return v[std::min(v.size() - 1, std::size_t(q * (v.size() - 1) + 0.5))];
}

}  // namespace

int main(int argc, char** argv) {
  int frames = 240;
  double scale = 2;
  for (int i = 1; i + 1 < argc; ++i) {
    if (!std::strcmp(argv[i], "--frames")) frames = std::max(10, std::atoi(argv[++i]));
    else if (!std::strcmp(argv[i], "--scale")) scale = std::max(0.5, std::atof(argv[++i]));
  }
  std::unique_ptr<Xvfb> display;
  if (!std::getenv("DISPLAY")) {
    display = std::make_unique<Xvfb>();
    if (!display->ok()) {
      std::fprintf(stderr, "bench_web_views: no display and no Xvfb\n");
      return 1;
    }
  }
  TempDir cache;
  // Set before the views are made, so that the run uses its own cache directory in place of the
  // user's.
  setenv("XDG_CACHE_HOME", cache.path().c_str(), 1);
  PageServer server;
  server.route("/footer", pageHtml("Footer", "#c03060", true));
  server.route("/icon1", pageHtml("Icon1", "#3060c0", false));
  server.route("/icon2", pageHtml("Icon2", "#30a060", false));

  int w = int(640 * scale), h = int(960 * scale);
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  desktop::StageView view = desktop::StageView::fit(w, h, 640, 960);

  // This executable has no module beside it: the build's own is opened.
  setenv("MURKO_WEB_ENGINE", MURKO_WEB_MODULE, 0);
  Memory before = memoryOf(getpid());
  auto views = std::make_unique<desktop::WebKitViews>();
  struct Slot {
    std::unique_ptr<platform::WebView> view;
    platform::Rect rect;
    std::string path;
    bool complete = false;
    platform::Connection done;
  };
  std::vector<Slot> slots;
  slots.push_back({views->create(), {0, 860, 640, 100}, "/footer", false, {}});
  slots.push_back({views->create(), {20, 24, 120, 120}, "/icon1", false, {}});
  slots.push_back({views->create(), {500, 24, 120, 120}, "/icon2", false, {}});
  for (auto& s : slots) {
    s.view->setViewport(s.rect);
    // The handler holds a reference into the vector, so slots must not grow from here on: a
    // reallocation would leave it dangling.
    s.done = s.view->onComplete.connect([&s](const std::string&) { s.complete = true; });
  }

  auto lit = [&](const platform::Rect& r) {
    // Samples the centre of the rectangle, for the footer stage point (320, 910). Pitch counts
    // bytes, hence the division by 4 to step in pixels, and the mask ignores alpha, which is set
    // even on black.
    platform::Point p = view.toPixels({r.x + r.width / 2, r.y + r.height / 2});
    auto* px = static_cast<const std::uint32_t*>(surface->pixels);
    return (px[int(p.y) * surface->pitch / 4 + int(p.x)] & 0xffffff) != 0;
  };
  auto frame = [&] {
    auto t = Clock::now();
    views->pump();
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    views->draw(renderer, view);
    return ms(Clock::now() - t);
  };

  const auto period = std::chrono::microseconds(1000000 / 24);
  auto start = Clock::now();
  // The loads are asked for within the first frame, as the game does.
  for (auto& s : slots) s.view->load(server.url(s.path + "?xram=1"));
  double loads = ms(Clock::now() - start);
  double firstShown = -1, allShown = -1;
  std::vector<double> loadingFrames;
  auto next = Clock::now();
  while (allShown < 0 && Clock::now() - start < std::chrono::seconds(30)) {
    // The cost of asking for the loads is charged to the first frame alone.
    loadingFrames.push_back(frame() + loads);
    loads = 0;
    int shown = 0;
    // Completion alone is not enough: a page counts once its pixels have also reached the surface.
    for (auto& s : slots) shown += s.complete && lit(s.rect);
    if (shown > 0 && firstShown < 0) firstShown = ms(Clock::now() - start);
    if (shown == int(slots.size())) allShown = ms(Clock::now() - start);
    // Steps a fixed schedule instead of sleeping a whole period, so a frame that takes 10 ms is
    // followed by about 31.7 ms of sleep, and a late one by less or none.
    next += period;
    std::this_thread::sleep_until(next);
  }
  if (allShown < 0) {
    std::fprintf(stderr, "bench_web_views: the pages did not show within 30 s\n");
    return 1;
  }

  std::vector<double> shownFrames;
  // Restarts the schedule, so that delays from the loading phase do not make these frames run back
  // to back.
  next = Clock::now();
  for (int i = 0; i < frames; ++i) {
    shownFrames.push_back(frame());
    next += period;
    std::this_thread::sleep_until(next);
  }

  Memory game = memoryOf(getpid());
  std::printf("first load to first page shown: %.0f ms; to all three shown: %.0f ms\n", firstShown, allShown);
  std::printf(
      "frame work while loading (loads + pump + draw): median %.2f ms, p95 %.2f ms, max %.2f ms over %zu"
      " frames, %zu over 10 ms\n",
      percentile(loadingFrames, 0.5), percentile(loadingFrames, 0.95), percentile(loadingFrames, 1),
      loadingFrames.size(),
      std::size_t(std::count_if(loadingFrames.begin(), loadingFrames.end(), [](double t) { return t > 10; })));
  std::printf(
      "frame work with three pages shown, footer animating, at %.1fx: median %.2f ms, p95 %.2f ms, max %.2f ms"
      " over %d frames (budget at 24 fps: 41.7 ms)\n",
      scale, percentile(shownFrames, 0.5), percentile(shownFrames, 0.95), percentile(shownFrames, 1), frames);
  std::printf("game process: RSS %ld MB (%+ld MB for the engine's side), PSS %ld MB\n", game.rssKb / 1024,
              (game.rssKb - before.rssKb) / 1024, game.pssKb / 1024);
  long totalRss = 0, totalPss = 0;
  for (auto& [pid, name] : descendants(getpid())) {
    Memory m = memoryOf(pid);
    // Skips processes with no resident memory to report, and the virtual display, which is not
    // part of the engine.
    if (m.rssKb == 0 || name == "Xvfb") continue;
    std::printf("engine process %-22s RSS %4ld MB, PSS %4ld MB\n", name.c_str(), m.rssKb / 1024, m.pssKb / 1024);
    totalRss += m.rssKb;
    // PSS splits shared pages among their users, so its sum is the fairer total; the RSS sum
    // counts a shared page once for each process.
    totalPss += m.pssKb;
  }
  std::printf("engine processes together: RSS %ld MB, PSS %ld MB\n", totalRss / 1024, totalPss / 1024);
  // The views go before the object that created them, and the renderer before the surface it draws
  // into.
  slots.clear();
  views.reset();
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
  return 0;
}
