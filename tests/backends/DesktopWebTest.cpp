// The desktop game in a window on a virtual display, with its ad pages and
// the own-apps page drawn by the browser engine from a local server.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "PageServer.hpp"
#include "TempDir.hpp"
#include "Xvfb.hpp"
#include "backends/desktop/StageView.hpp"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr std::uint32_t kFooter = 0xff00ff, kIcon = 0x00ffff, kFailing = 0xff0000, kApps = 0xffff00,
                        kFullScreenAd = 0x00ff00, kAppsBelow = 0x0000ff;

std::string colourPage(const std::string& title, std::uint32_t colour, const std::string& link = "") {
  char hex[8];
  std::snprintf(hex, sizeof hex, "#%06x", colour);
  return "<!doctype html><html><head><title>" + title +
         "</title><style>html,body{margin:0;height:100%;background:" + hex +
         "}a{display:block;width:100vw;height:100vh}</style></head><body>" +
         (link.empty() ? "" : "<a href=\"" + link + "\"></a>") + "</body></html>";
}

// The icon page answers by its number: icon 1 is an ad with a link, icon 2
// fails the title rule, the others show nothing special.
std::string iconPage() {
  return PageServer::html(
      "<!doctype html><html><head><title>Icon</title><style>html,body{margin:0;height:100%}"
      "a{display:block;width:100vw;height:100vh}</style></head><body><a href=\"http://example.org/app-one\"></a>"
      "<script>var n=new URLSearchParams(location.search).get('icon_no');"
      "document.body.style.background=n=='1'?'#00ffff':n=='2'?'#ff0000':'#808080';"
      "if(n=='2')document.title='404 Not Found';</script></body></html>");
}

struct StageRect {
  double x = 0, y = 0, w = 0, h = 0;
};

// Runs the game headless on the data folder and reads where things are from
// its clip tree: "NAME frame=… x=X y=Y w=W h=H …". `child` takes the line
// after NAME's (a button's face, whose bounds are the button's).
StageRect rectOf(const std::string& tree, const std::string& name, bool child = false) {
  std::istringstream in(tree);
  std::string line;
  bool next = false;
  while (std::getline(in, line)) {
    std::string trimmed = line.substr(line.find_first_not_of(' '));
    if (!next && trimmed.rfind(name + " ", 0) != 0) continue;
    if (child && !next) {
      next = true;
      continue;
    }
    StageRect r;
    std::sscanf(trimmed.substr(trimmed.find(" x=")).c_str(), " x=%lf y=%lf w=%lf h=%lf", &r.x, &r.y, &r.w, &r.h);
    return r;
  }
  ADD_FAILURE() << name << " not in the tree:\n" << tree;
  return {};
}

// Where a clip of an overlay lies once the overlay is shown at the stage's
// origin (the tree has it parked).
StageRect inOverlay(const std::string& tree, const std::string& overlay, const std::string& name) {
  StageRect origin = rectOf(tree, overlay);
  // The overlay's own lines follow its name; its clip is the first of that name there.
  std::string rest = tree.substr(tree.find("\n" + overlay + " ") + 1);
  StageRect r = rectOf(rest, name);
  return {r.x - origin.x, r.y - origin.y, r.w, r.h};
}

std::string runHeadless(const std::string& dataDir, const std::string& script) {
  std::string command = std::string("'") + MURKO_BINARY + "' --headless --data-dir '" + dataDir + "' --script -";
  std::string scriptFile = dataDir + "/layout.murko";
  std::ofstream(scriptFile) << script;
  command += " < '" + scriptFile + "'";
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buf[4096];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    pclose(p);
  }
  return out;
}

// The game in a window of its own display; its addresses opened outside go
// to a stand-in for xdg-open that writes them down.
class DesktopGame {
 public:
  explicit DesktopGame(const std::string& server) {
    for (const char* d : {"data", "cache", "config", "bin"}) fs::create_directories(dir_.path() + "/" + d);
    opened_ = dir_.path() + "/opened";
    std::string opener = dir_.path() + "/bin/xdg-open";
    std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << opened_ << "'\n";
    chmod(opener.c_str(), 0755);
    // The first launch goes by headless, so this one is a later launch; with
    // Tohoku open the map greets the player with no hint over its buttons.
    layout_ = runHeadless(
        dir_.path() + "/data",
        "record storyView 1\nrecord Next_Area_Jpn 3\nlaunch\nframes 80\nprint-tree icon1\n"
        "print-tree icon2\n"
        "print-tree start_btn\nprint-tree /Main.Zengamen\nprint-tree /Main.Appjisha\ntap-on start_btn\nframes 80\n"
        "print-tree osusume_btn\nexit\n");
    server_ = server;
  }
  ~DesktopGame() {
    letRun();
    if (pid_ > 0 && !exited_) {
      // Closed as a window manager closes it: the game saves and ends well
      // (in the sanitizer build, also without a leak or a fault).
      kill(pid_, SIGTERM);
      auto end = Clock::now() + std::chrono::seconds(10);
      int status = 0;
      pid_t got = 0;
      while ((got = waitpid(pid_, &status, WNOHANG)) == 0 && Clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      if (got == 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        ADD_FAILURE() << "the game did not end when its window was closed";
      } else {
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
      }
    }
    if (dpy_) XCloseDisplay(dpy_);
  }

  // With `webEngine`, the game looks for its web module there, and what it
  // writes on stderr is kept for errors().
  // With `held`, the game is let run only now and then (see hold()) until letRun().
  bool start(const std::string& webEngine = "", bool held = false) {
    if (!x_.ok()) return false;
    if (webEngine.empty()) unsetenv("MURKO_WEB_ENGINE");
    else setenv("MURKO_WEB_ENGINE", webEngine.c_str(), 1);
    setenv("XDG_CACHE_HOME", (dir_.path() + "/cache").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (dir_.path() + "/config").c_str(), 1);
    setenv("PATH", (dir_.path() + "/bin:" + std::getenv("PATH")).c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // In the sanitizer build the game is checked for faults here, not for
    // leaks: the window system's libraries (SDL's D-Bus among them) keep
    // memory at exit, and the game's own code is leak-checked in process.
    std::string asan = std::getenv("ASAN_OPTIONS") ? std::getenv("ASAN_OPTIONS") : "";
    setenv("ASAN_OPTIONS", (asan + (asan.empty() ? "" : ":") + "detect_leaks=0").c_str(), 1);
    // Nor with full stacks on every allocation, which would slow it below its frame rate.
    unsetenv("LSAN_OPTIONS");
    std::string data = dir_.path() + "/data";
    // The run is recorded: the file tells which frames have run and what the
    // game heard of its pages, the proof a test waits for before it says
    // that something did not happen.
    const char* argv[] = {MURKO_BINARY,    "--data-dir",       data.c_str(),     "--server",
                          server_.c_str(), "--record-session", session_.c_str(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!webEngine.empty())
      posix_spawn_file_actions_addopen(&actions, 2, errors_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int spawned = posix_spawn(&pid_, MURKO_BINARY, &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    unsetenv("MURKO_WEB_ENGINE");
    if (spawned != 0) return false;
    if (held) hold();
    // Windows come and go while the game starts (SDL makes and drops one for
    // its renderer): an error about one that is gone is no reason to stop.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    dpy_ = XOpenDisplay(x_.display().c_str());
    return dpy_ && waitFor([&] { return findWindow(); }, held ? 240 : 60);
  }

  // Polls `done` for at most `seconds` of real time.
  static bool waitFor(const std::function<bool()>& done, int seconds) {
    auto end = Clock::now() + std::chrono::seconds(seconds);
    while (Clock::now() < end) {
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return done();
  }

  // The window's pixels, 0xRRGGBB, and where the stage lies in them.
  struct Shot {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
    desktop::StageView view;
    std::uint32_t at(double stageX, double stageY) const {
      platform::Point p = view.toPixels({stageX, stageY});
      int x = int(p.x), y = int(p.y);
      if (x < 0 || y < 0 || x >= width || y >= height) return 0;
      return pixels[std::size_t(y) * width + x];
    }
    // Whether the colour fills the rectangle, a little inside its edges.
    bool fills(const StageRect& r, std::uint32_t colour) const {
      for (double fy : {0.05, 0.5, 0.95})
        for (double fx : {0.05, 0.5, 0.95})
          if (at(r.x + r.w * fx, r.y + r.h * fy) != colour) return false;
      return true;
    }
    bool anywhere(const StageRect& r, std::uint32_t colour) const {
      for (double y = r.y; y < r.y + r.h; y += 2)
        for (double x = r.x; x < r.x + r.w; x += 2)
          if (at(x, y) == colour) return true;
      return false;
    }
    // The stage rectangle the colour covers.
    StageRect extent(std::uint32_t colour) const {
      int x0 = width, y0 = height, x1 = -1, y1 = -1;
      for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
          if (pixels[std::size_t(y) * width + x] == colour)
            x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
      if (x1 < 0) return {};
      platform::Point a = view.toStage(x0, y0), b = view.toStage(x1 + 1, y1 + 1);
      return {a.x, a.y, b.x - a.x, b.y - a.y};
    }
  };

  Shot shot() {
    Shot s;
    XWindowAttributes wa;
    // The window first found may have made way for another (the game can
    // open its window again while it starts): look again.
    if (!XGetWindowAttributes(dpy_, window_, &wa) || wa.map_state != IsViewable) {
      window_ = 0;
      if (!findWindow() || !XGetWindowAttributes(dpy_, window_, &wa)) return s;
    }
    XImage* image = XGetImage(dpy_, window_, 0, 0, wa.width, wa.height, AllPlanes, ZPixmap);
    if (!image) return s;
    s.width = wa.width;
    s.height = wa.height;
    s.pixels.resize(std::size_t(s.width) * s.height);
    for (int y = 0; y < s.height; ++y)
      for (int x = 0; x < s.width; ++x) s.pixels[std::size_t(y) * s.width + x] = XGetPixel(image, x, y) & 0xffffff;
    XDestroyImage(image);
    s.view = desktop::StageView::fit(s.width, s.height, 640, 960);
    return s;
  }

  void click(double stageX, double stageY) {
    Shot s = shot();
    platform::Point p = s.view.toPixels({stageX, stageY});
    int rx = 0, ry = 0;
    Window child;
    XTranslateCoordinates(dpy_, window_, DefaultRootWindow(dpy_), int(p.x), int(p.y), &rx, &ry, &child);
    XTestFakeMotionEvent(dpy_, -1, rx, ry, CurrentTime);
    XFlush(dpy_);
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    XTestFakeButtonEvent(dpy_, 1, True, CurrentTime);
    XFlush(dpy_);
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    XTestFakeButtonEvent(dpy_, 1, False, CurrentTime);
    XFlush(dpy_);
  }
  void click(const StageRect& r) { click(r.x + r.w / 2, r.y + r.h / 2); }
  // The pointer to a stage point, and the wheel turned `notches` towards the user.
  void wheel(double stageX, double stageY, int notches) {
    Shot s = shot();
    platform::Point p = s.view.toPixels({stageX, stageY});
    int rx = 0, ry = 0;
    Window child;
    XTranslateCoordinates(dpy_, window_, DefaultRootWindow(dpy_), int(p.x), int(p.y), &rx, &ry, &child);
    XTestFakeMotionEvent(dpy_, -1, rx, ry, CurrentTime);
    XFlush(dpy_);
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    for (int i = 0; i < notches; ++i) {
      XTestFakeButtonEvent(dpy_, 5, True, CurrentTime);
      XTestFakeButtonEvent(dpy_, 5, False, CurrentTime);
      XFlush(dpy_);
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }
  // A key pressed and let go on the keyboard, by its X name.
  void key(KeySym sym) {
    KeyCode code = XKeysymToKeycode(dpy_, sym);
    XTestFakeKeyEvent(dpy_, code, True, CurrentTime);
    XFlush(dpy_);
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    XTestFakeKeyEvent(dpy_, code, False, CurrentTime);
    XFlush(dpy_);
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
  }
  void type(const std::string& letters) {
    for (char c : letters) key(XStringToKeysym(std::string(1, c).c_str()));
  }

  std::string opened() const {
    std::ifstream in(opened_);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
  }
  // The recorded run so far, one event a line.
  std::string session() const {
    std::ifstream in(session_);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
  }
  // The frames run so far, as the recorded run says (its lines are written
  // as the game runs, a run of plain steps at the latest 240 steps on).
  long framesRun() const {
    std::istringstream lines(session());
    long frames = 0;
    for (std::string line; std::getline(lines, line);) {
      long n = 0, k = 0;
      char kind[16] = {};
      if (std::sscanf(line.c_str(), "%ld %15s %ld", &n, kind, &k) < 2) continue;
      frames = std::max(frames, std::string(kind) == "steps" ? n + k - 1 : n);
    }
    return frames;
  }
  // Waits until `n` more frames have run than when it was called: what the
  // game does in answer to something it has heard is on screen by then.
  bool framesGoBy(long n) {
    long from = framesRun();
    return waitFor([&] { return framesRun() >= from + n; }, 60);
  }
  // The lines of the recorded run that hold `part`.
  int sessionLines(const std::string& part) const {
    std::istringstream lines(session());
    int found = 0;
    for (std::string line; std::getline(lines, line);) found += line.find(part) != std::string::npos;
    return found;
  }
  std::string errors() const {
    std::ifstream in(errors_);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
  }
  bool running() {
    if (pid_ <= 0 || exited_) return false;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == 0) return true;
    exited_ = true;
    return false;
  }
  const std::string& layout() const { return layout_; }

  // The game runs 60 ms in every 760: its pages load all the while (their
  // processes run on), but never ten frames fall within half a second, so its
  // start gate stays shut and its first scene does not start. What opens
  // over that scene then opens, once let run, on whatever has come by then,
  // however slow the machine.
  void hold() {
    holding_ = true;
    holder_ = std::thread([this] {
      while (holding_) {
        kill(pid_, SIGSTOP);
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        kill(pid_, SIGCONT);
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
      }
    });
  }
  void letRun() {
    holding_ = false;
    if (holder_.joinable()) holder_.join();
    if (pid_ > 0) kill(pid_, SIGCONT);
  }

 private:
  bool findWindow() {
    Window root = DefaultRootWindow(dpy_), parent, *children = nullptr;
    unsigned int n = 0;
    if (!XQueryTree(dpy_, root, &root, &parent, &children, &n)) return false;
    for (unsigned int i = 0; i < n && !window_; ++i) {
      char* name = nullptr;
      XWindowAttributes wa;
      if (XFetchName(dpy_, children[i], &name) && name && std::string(name) == "murko" &&
          XGetWindowAttributes(dpy_, children[i], &wa) && wa.map_state == IsViewable)
        window_ = children[i];
      if (name) XFree(name);
    }
    if (children) XFree(children);
    return window_ != 0;
  }

  Xvfb x_{"1400x2000x24"};
  TempDir dir_;
  std::string server_, opened_, layout_;
  std::string errors_ = dir_.path() + "/stderr";
  std::string session_ = dir_.path() + "/session";
  pid_t pid_ = -1;
  bool exited_ = false;
  Display* dpy_ = nullptr;
  Window window_ = 0;
  std::atomic<bool> holding_{false};
  std::thread holder_;
};

void serveThePages(PageServer& server) {
  server.route("/ad/murko/murko_fotter.php", PageServer::html(colourPage("Footer", kFooter)));
  server.route("/ad/murko/murko_icon.php", iconPage());
  server.route("/app_cm/300x250_disp.php", PageServer::html("<title>404 Not Found</title>", 404));
  server.route("/prof/index.php", PageServer::html(colourPage("Apps", kApps)));
}

TEST(DesktopWebTest, TheTitleShowsItsIconAdsAndFooterInTheirRectanglesAndATapOpensTheAdOutside) {
  PageServer server;
  serveThePages(server);
  DesktopGame game(server.url(""));
  StageRect icon1 = rectOf(game.layout(), "icon1"), icon2 = rectOf(game.layout(), "icon2");
  const StageRect footer{0, 860, 640, 100};
  ASSERT_TRUE(game.start());
  DesktopGame::Shot shot;
  ASSERT_TRUE(game.waitFor(
      [&] {
        shot = game.shot();
        return shot.fills(icon1, kIcon) && shot.fills(footer, kFooter);
      },
      60))
      << "icon " << std::hex << shot.at(icon1.x + 5, icon1.y + 5) << " footer " << shot.at(10, 900);
  // Each page in its own rectangle and nowhere else.
  StageRect drawn = shot.extent(kIcon);
  EXPECT_NEAR(drawn.x, icon1.x, 1.5);
  EXPECT_NEAR(drawn.y, icon1.y, 1.5);
  EXPECT_NEAR(drawn.w, icon1.w, 1.5);
  EXPECT_NEAR(drawn.h, icon1.h, 1.5);
  drawn = shot.extent(kFooter);
  EXPECT_NEAR(drawn.y, footer.y, 1.5);
  EXPECT_NEAR(drawn.h, footer.h, 1.5);
  // The icon whose page fails the title rule stays hidden: the game has had
  // that page's end, and frames have been drawn since.
  ASSERT_TRUE(game.waitFor([&] { return game.sessionLines(" complete 404%20Not%20Found") > 0; }, 60)) << game.session();
  ASSERT_TRUE(game.framesGoBy(12));
  EXPECT_FALSE(game.shot().anywhere(icon2, kFailing));

  // A tap on the ad's link opens it outside, and the game goes on.
  game.click(icon1);
  EXPECT_TRUE(game.waitFor([&] { return game.opened() == "http://example.org/app-one\n"; }, 30)) << game.opened();
  EXPECT_TRUE(game.shot().fills(icon1, kIcon));
  EXPECT_TRUE(game.running());
}

// Ad pages often open their target from a click handler with window.open:
// that opens outside as a link does. A page that moves itself all the time
// opens nothing, however long it goes on.
TEST(DesktopWebTest, AWindowOpenedFromAClickOpensOutsideAndAPageMovingItselfOpensNothing) {
  PageServer server;
  serveThePages(server);
  char hex[8];
  std::snprintf(hex, sizeof hex, "#%06x", kFooter);
  server.route("/ad/murko/murko_fotter.php",
               PageServer::html(std::string("<!doctype html><html><head><title>Footer</title><style>html,body{margin:0;"
                                            "height:100%;background:") +
                                hex +
                                "}</style></head><body><script>document.body.onclick=()=>"
                                "window.open('http://example.org/footer-app')</script></body></html>"));
  const std::string restless = PageServer::html(
      "<!doctype html><html><head><title>Icon</title></head><body style='background:#00ffff'><script>"
      "setInterval(()=>{location.href='/moved?'+Math.random()},100)</script></body></html>");
  server.route("/ad/murko/murko_icon.php", restless);
  server.route("/moved", restless);
  DesktopGame game(server.url(""));
  const StageRect footer{0, 860, 640, 100};
  ASSERT_TRUE(game.start());
  ASSERT_TRUE(game.waitFor([&] { return game.shot().fills(footer, kFooter); }, 60));
  // The icons have moved themselves a good many times, each move let go
  // inside its view (the server saw it), none opened outside.
  auto moves = [&] {
    auto r = server.requests();
    return std::count_if(r.begin(), r.end(), [](const std::string& s) { return s.rfind("/moved?", 0) == 0; });
  };
  ASSERT_TRUE(game.waitFor([&] { return moves() >= 20; }, 60)) << moves();
  EXPECT_EQ(game.opened(), "");
  game.click(320, 910);
  EXPECT_TRUE(game.waitFor([&] { return game.opened() == "http://example.org/footer-app\n"; }, 30)) << game.opened();
  EXPECT_TRUE(game.running());
}

// Whether most of the rectangle has changed from `before`.
bool changed(const DesktopGame::Shot& before, const DesktopGame::Shot& now, const StageRect& r) {
  int differ = 0, all = 0;
  for (double y = r.y; y < r.y + r.h; y += 4)
    for (double x = r.x; x < r.x + r.w; x += 4, ++all) differ += now.at(x, y) != before.at(x, y);
  return differ * 2 > all;
}

// The own-apps page, two bands of colour taller than its area, telling the
// server how far it is scrolled.
std::string tallAppsPage() {
  return PageServer::html(
      "<!doctype html><html><head><title>Apps</title><style>html,body{margin:0}div{height:900px}</style></head>"
      "<body><div style='background:#ffff00'></div><div style='background:#0000ff'></div><div></div>"
      "<script>addEventListener('scroll',()=>fetch('/scrolled?y='+scrollY))</script></body></html>");
}

// The title is up once its first icon shows; a tap on its start button leads
// to the map, which is up once the start button has gone.
bool toTheMap(DesktopGame& game, std::uint32_t iconColour = kIcon) {
  StageRect start = rectOf(game.layout(), "start_btn", true);
  if (!game.waitFor([&] { return game.shot().anywhere(rectOf(game.layout(), "icon1"), iconColour); }, 60)) return false;
  DesktopGame::Shot title = game.shot();
  game.click(start);
  return game.waitFor([&] { return changed(title, game.shot(), start); }, 60);
}

// The own-apps page's area, as it is drawn: its two bands together.
StageRect appsDrawn(const DesktopGame::Shot& shot) {
  StageRect top = shot.extent(kApps), below = shot.extent(kAppsBelow);
  if (top.w == 0) return below;
  if (below.w == 0) return top;
  return {top.x, std::min(top.y, below.y), top.w, top.h + below.h};
}

// Presses the map's own-apps button until the page is up (the map takes
// presses once it has started).
bool openOwnApps(DesktopGame& game, DesktopGame::Shot* shot = nullptr) {
  StageRect apps = rectOf(game.layout(), "osusume_btn", true);
  auto end = Clock::now() + std::chrono::seconds(40);
  while (Clock::now() < end) {
    game.click(apps);
    if (game.waitFor(
            [&] {
              DesktopGame::Shot now = game.shot();
              StageRect r = appsDrawn(now);
              if (shot) *shot = now;
              return r.w > 600 && r.h > 800;
            },
            3))
      return true;
  }
  return false;
}

bool ownAppsGone(DesktopGame& game) {
  return game.waitFor(
      [&] {
        DesktopGame::Shot now = game.shot();
        return now.extent(kApps).w == 0 && now.extent(kAppsBelow).w == 0;
      },
      20);
}

TEST(DesktopWebTest, TheOwnAppsPageCoversItsAreaScrollsWithTheWheelAndClosesBackToAWorkingMap) {
  PageServer server;
  serveThePages(server);
  server.route("/prof/index.php", tallAppsPage());
  server.route("/scrolled", PageServer::html("ok"));
  DesktopGame game(server.url(""));
  StageRect close = inOverlay(game.layout(), "Appjisha", "close_btn");
  ASSERT_TRUE(game.start());
  ASSERT_TRUE(toTheMap(game));
  DesktopGame::Shot shot;
  ASSERT_TRUE(openOwnApps(game, &shot));
  // The page asks for the area's size and fills exactly that.
  StageRect drawn = shot.extent(kApps);
  EXPECT_NEAR(drawn.w, 620, 1.5);
  EXPECT_NEAR(drawn.h, 840, 1.5);
  auto requests = server.requests();
  EXPECT_TRUE(std::any_of(requests.begin(), requests.end(), [](const std::string& r) {
    return r.rfind("/prof/index.php?", 0) == 0 && r.find("&width=620&height=840") != std::string::npos;
  }));

  // The wheel over the page scrolls it: the page says so, and its lower band
  // comes up from the bottom of the area.
  game.wheel(drawn.x + drawn.w / 2, drawn.y + drawn.h / 2, 5);
  EXPECT_TRUE(game.waitFor(
      [&] {
        auto r = server.requests();
        return std::any_of(r.begin(), r.end(), [](const std::string& q) {
          return q.rfind("/scrolled?y=", 0) == 0 && std::atoi(q.c_str() + 12) > 0;
        });
      },
      20));
  EXPECT_TRUE(game.waitFor([&] { return game.shot().at(320, drawn.y + drawn.h - 5) == kAppsBelow; }, 20))
      << std::hex << game.shot().at(320, drawn.y + drawn.h - 5);

  // Its close button takes the page away, and the map takes presses again:
  // its own-apps button brings the page back.
  game.click(close);
  ASSERT_TRUE(ownAppsGone(game));
  EXPECT_TRUE(openOwnApps(game));
  EXPECT_TRUE(game.running());
}

// The icon page with a text field in its middle that tells the server what
// it holds, and when it gains and loses the focus.
std::string fieldIconPage() {
  return PageServer::html(
      "<!doctype html><html><head><title>Icon</title><style>html,body{margin:0;height:100%;background:#00ffff}"
      "input{position:absolute;left:20%;top:20%;width:60%;height:60%;border:0;padding:0}</style></head><body>"
      "<input id=f><script>var n=0;"
      "f.addEventListener('input',()=>fetch('/typed?n='+(++n)+'&v='+encodeURIComponent(f.value)));"
      "f.onfocus=()=>fetch('/focused');f.onblur=()=>fetch('/blurred')"
      "</script></body></html>");
}

TEST(DesktopWebTest, APressedPageTakesTheKeyboardAndTheGameKeepsEscapeAndTheKeysThePageDoesNotUse) {
  PageServer server;
  serveThePages(server);
  server.route("/ad/murko/murko_icon.php", fieldIconPage());
  for (const char* path : {"/typed", "/focused", "/blurred"}) server.route(path, PageServer::html("ok"));
  server.route("/prof/index.php", tallAppsPage());
  DesktopGame game(server.url(""));
  StageRect icon1 = rectOf(game.layout(), "icon1"), start = rectOf(game.layout(), "start_btn", true);
  ASSERT_TRUE(game.start());
  ASSERT_TRUE(game.waitFor([&] { return game.shot().anywhere(icon1, kIcon); }, 60));
  DesktopGame::Shot title = game.shot();
  auto typed = [&] {
    std::string last = server.lastReport("/typed");
    return last.rfind("v=", 0) == 0 ? last.substr(2) : last;
  };
  auto asked = [&](const std::string& path) {
    auto r = server.requests();
    return std::find(r.begin(), r.end(), path) != r.end();
  };
  // Pressed, the field takes the letters, and the space that would start the
  // game (typed once the page has taken the press: the engine may pass a key
  // before a press still on its way).
  game.click(icon1);
  ASSERT_TRUE(game.waitFor([&] { return asked("/focused"); }, 20));
  game.type("zombie");
  game.key(XK_space);
  EXPECT_TRUE(game.waitFor([&] { return typed() == "zombie%20"; }, 20)) << typed();
  // A key the page gives back comes a frame or two after the page had it.
  ASSERT_TRUE(game.framesGoBy(12));
  EXPECT_EQ(game.sessionLines(" key "), 0) << game.session();
  EXPECT_FALSE(changed(title, game.shot(), start));
  // Pressed beside its field, the page has no use for Return: it is the
  // game's, and the title starts.
  game.click(icon1.x + 8, icon1.y + 8);
  ASSERT_TRUE(game.waitFor([&] { return asked("/blurred"); }, 20));
  game.key(XK_Return);
  ASSERT_TRUE(game.waitFor([&] { return changed(title, game.shot(), start); }, 30));

  // On the map, with the own-apps page pressed, Escape closes it, and the
  // map takes presses again.
  ASSERT_TRUE(openOwnApps(game));
  game.click(320, 500);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  game.key(XK_Escape);
  ASSERT_TRUE(ownAppsGone(game));
  EXPECT_TRUE(openOwnApps(game));
  EXPECT_EQ(typed(), "zombie%20");
  EXPECT_TRUE(game.running());
}

TEST(DesktopWebTest, TheFullScreenAdComesUpOverTheTitleAndClosesBackToTheSmallAds) {
  PageServer server;
  serveThePages(server);
  server.route("/app_cm/300x250_disp.php", PageServer::html(colourPage("Ad", kFullScreenAd)));
  DesktopGame game(server.url(""));
  StageRect icon1 = rectOf(game.layout(), "icon1");
  StageRect close = inOverlay(game.layout(), "Zengamen", "close_btn");
  const StageRect ad{80, 235, 480, 400};
  // The ad's page is given up when it is not up 3000 ms after the title
  // opens it, and a loaded machine may take longer to start the engine: the
  // title is held back until the game has heard the page's end.
  ASSERT_TRUE(game.start("", true));
  ASSERT_TRUE(game.waitFor([&] { return game.sessionLines(" complete Ad") > 0; }, 240)) << game.session();
  game.letRun();
  // A later launch: the ad comes up over the title once the title has started.
  DesktopGame::Shot shot;
  ASSERT_TRUE(game.waitFor(
      [&] {
        shot = game.shot();
        return shot.fills(ad, kFullScreenAd);
      },
      60));
  StageRect drawn = shot.extent(kFullScreenAd);
  EXPECT_NEAR(drawn.x, ad.x, 1.5);
  EXPECT_NEAR(drawn.y, ad.y, 1.5);
  EXPECT_NEAR(drawn.w, ad.w, 1.5);
  EXPECT_NEAR(drawn.h, ad.h, 1.5);
  // The small ads wait while it is up, though their pages have come.
  ASSERT_TRUE(game.waitFor([&] { return game.sessionLines(" complete Icon") > 0; }, 60)) << game.session();
  ASSERT_TRUE(game.framesGoBy(12));
  EXPECT_FALSE(game.shot().anywhere(icon1, kIcon));
  // Its close button takes it away, and the small ads come back.
  game.click(close);
  EXPECT_TRUE(game.waitFor(
      [&] {
        shot = game.shot();
        return !shot.anywhere(ad, kFullScreenAd) && shot.fills(icon1, kIcon);
      },
      30));
  EXPECT_TRUE(game.running());
}

TEST(DesktopWebTest, AServerThatNeverAnswersLeavesTheGameRunningAtFullRate) {
  PageServer server;
  serveThePages(server);
  server.hold();
  DesktopGame game(server.url(""));
  ASSERT_TRUE(game.start());
  // The title places its icons only once the frame-rate gate has passed:
  // at least 80 % of the nominal rate over half a second, while every page
  // of the server hangs.
  EXPECT_TRUE(game.waitFor(
      [&] {
        auto r = server.requests();
        return std::any_of(r.begin(), r.end(),
                           [](const std::string& s) { return s.rfind("/ad/murko/murko_icon.php", 0) == 0; });
      },
      60));
  // And the title keeps moving.
  auto before = game.shot().pixels;
  EXPECT_TRUE(game.waitFor([&] { return game.shot().pixels != before; }, 30));
  EXPECT_TRUE(game.running());
}

// A game whose web module is missing plays on: its pages fail, it says why
// once, and the title keeps moving.
TEST(DesktopWebTest, WithoutTheEngineModuleThePagesFailWithOneLineAndTheGamePlaysOn) {
#ifdef MURKO_WEB_ENGINE_BUILT_IN
  GTEST_SKIP() << "this build links the engine in";
#endif
  PageServer server;
  serveThePages(server);
  TempDir dir;
  std::string missing = dir.path() + "/murko-webkit.so";
  DesktopGame game(server.url(""));
  ASSERT_TRUE(game.start(missing));
  ASSERT_TRUE(game.waitFor([&] { return game.errors().find("murko-webkit.so") != std::string::npos; }, 60))
      << game.errors();
  // The ads try their pages again (ten seconds after a failure), and fail
  // again: still the one line.
  ASSERT_TRUE(game.waitFor(
      [&] {
        for (int view = 1; view <= 8; ++view)
          if (game.sessionLines(" web " + std::to_string(view) + " error") >= 2) return true;
        return false;
      },
      60))
      << game.session();
  auto before = game.shot().pixels;
  EXPECT_TRUE(game.waitFor([&] { return game.shot().pixels != before; }, 30));
  EXPECT_TRUE(game.running());
  // (Other lines, such as the silent sound's, are not this test's.)
  std::string err = game.errors(), line;
  std::istringstream lines(err);
  int web = 0;
  while (std::getline(lines, line))
    if (line.find("web pages") != std::string::npos) {
      ++web;
      EXPECT_NE(line.find(missing), std::string::npos) << line;
    }
  EXPECT_EQ(web, 1) << err;
}

// The maker's own server, on a free port of the loopback, as long as this lives.
class MakersServer {
 public:
  MakersServer() {
    int out[2];
    if (pipe(out) != 0) return;
    std::string data = dir_.path();
    // The full-screen ad fails, so the title shows its small ads at once.
    const char* argv[] = {MURKO_SERVER_BINARY, "--listen", "127.0.0.1:0", "--data",
                          data.c_str(),        "--fail",   "fullscreen",  nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    if (posix_spawn(&pid_, MURKO_SERVER_BINARY, &actions, nullptr, const_cast<char**>(argv), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    // "murko-server: listening on http://127.0.0.1:PORT (data in …)"
    std::string line;
    char c;
    while (pid_ > 0 && read(out[0], &c, 1) == 1 && c != '\n') line += c;
    close(out[0]);
    auto at = line.find("http://");
    if (at != std::string::npos) url_ = line.substr(at, line.find(' ', at) - at);
  }
  ~MakersServer() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  const std::string& url() const { return url_; }

 private:
  TempDir dir_;
  pid_t pid_ = -1;
  std::string url_;
};

TEST(DesktopWebTest, TheMakersServerFooterShowsInItsRectangle) {
  MakersServer server;
  ASSERT_FALSE(server.url().empty()) << "murko-server did not start";
  DesktopGame game(server.url());
  ASSERT_TRUE(game.start());
  // The banner's gold top edge, four units high, runs the whole width of the
  // footer's rectangle and stops at its top.
  constexpr std::uint32_t kGold = 0xe8d36a;
  auto gold = [](std::uint32_t p) {
    for (int shift : {16, 8, 0})
      if (std::abs(int((p >> shift) & 0xff) - int((kGold >> shift) & 0xff)) > 16) return false;
    return true;
  };
  auto row = [&](const DesktopGame::Shot& s, double y) {
    for (double x = 4; x < 636; x += 8)
      if (!gold(s.at(x, y))) return false;
    return true;
  };
  DesktopGame::Shot shot;
  EXPECT_TRUE(game.waitFor(
      [&] {
        shot = game.shot();
        return row(shot, 862);
      },
      60))
      << std::hex << shot.at(320, 858) << " " << shot.at(320, 862) << " " << shot.at(320, 866);
  EXPECT_FALSE(row(shot, 858));
  EXPECT_TRUE(game.running());
}

}  // namespace
