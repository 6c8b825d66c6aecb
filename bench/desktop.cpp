// The figures of scripts/bench that need whole processes, each beside its
// floor, as medians of several runs:
//   startup.desktop    fork to the first presented frame of the desktop game,
//                      against bench_empty_window's one presented frame;
//   rss.desktop.title  peak memory of the game on its title,
//   rss.desktop.area   and in an area in a rush (reached by clicks), against
//                      the peak memory of the empty window;
//   *.opengl           the same with the game made to use OpenGL;
//   *.vs_software      the game's figures against an empty window on SDL's
//                      software renderer;
//   rss.headless       peak memory of the headless driver over 20,000 area
//                      frames, against `murko --version`;
//   longest_frame.hung_server  the longest frame of the title whose ad
//                      server takes every connection and never answers,
//                      against the title with no server at all.
// Needs an X display (scripts/bench starts Xvfb). Prints NAME MEDIAN UNIT
// FLOOR RATIO lines, tab-separated, and the game's frame-stats lines of a
// 20 s session in the area and of the title behind the hung server (also
// 20 s) on standard error.
//   bench_desktop MURKO EMPTY_WINDOW [--runs N] [--area-seconds S] [--hung-seconds S]
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "BenchTempDir.hpp"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

void line(const char* name, double value, const char* unit, double floor) {
  std::printf("%s\t%.4g\t%s\t%.4g\t%.2f\n", name, value, unit, floor, floor > 0 ? value / floor : 0.0);
  std::fflush(stdout);
}

void sleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// A child process with its standard error on a pipe.
struct Child {
  pid_t pid = -1;
  int err = -1;
  std::string seen;
  Clock::time_point started;

  explicit Child(const std::vector<std::string>& argv, const std::vector<std::string>& env = {}) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return;
    started = Clock::now();
    pid = ::fork();
    if (pid == 0) {
      ::dup2(fds[1], 2);
      int null = ::open("/dev/null", O_WRONLY);
      if (null >= 0) ::dup2(null, 1);
      for (auto& e : env) ::putenv(const_cast<char*>(e.c_str()));
      std::vector<char*> args;
      for (auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
      args.push_back(nullptr);
      ::execv(args[0], args.data());
      ::_exit(127);
    }
    ::close(fds[1]);
    err = fds[0];
  }
  ~Child() {
    if (pid > 0) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
    }
    if (err >= 0) ::close(err);
  }
  // Waits until standard error holds `text`; the milliseconds since the
  // fork, or -1 after `timeoutMs`.
  double waitFor(const std::string& text, int timeoutMs) {
    auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (seen.find(text) == std::string::npos) {
      int left = int(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count());
      if (left <= 0) return -1;
      pollfd p{err, POLLIN, 0};
      if (::poll(&p, 1, left) <= 0) continue;
      char buf[4096];
      ssize_t n = ::read(err, buf, sizeof buf);
      if (n <= 0) return -1;
      seen.append(buf, std::size_t(n));
    }
    return std::chrono::duration<double, std::milli>(Clock::now() - started).count();
  }
  // Asks it to close, waits, and returns its peak memory in MB.
  double finish() {
    ::kill(pid, SIGTERM);
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    pid = -1;
    char buf[4096];
    ssize_t n;
    while ((n = ::read(err, buf, sizeof buf)) > 0) seen.append(buf, std::size_t(n));
    return usage.ru_maxrss / 1024.0;
  }
};

// Clicks on the game's window at a point of the stage.
class Pointer {
 public:
  Pointer() : display_(XOpenDisplay(nullptr)) {}
  ~Pointer() {
    if (display_) XCloseDisplay(display_);
  }
  bool ok() const { return display_ != nullptr; }

  bool click(const char* title, double stageX, double stageY) {
    Window w = find(DefaultRootWindow(display_), title);
    if (!w) return false;
    XWindowAttributes a;
    XGetWindowAttributes(display_, w, &a);
    // The stage fitted into the window, centred, as the game draws it.
    double k = std::min(a.width / 640.0, a.height / 960.0);
    double x = a.width / 2.0 + (stageX - 320) * k, y = a.height / 2.0 + (stageY - 480) * k;
    int rootX = 0, rootY = 0;
    Window child;
    XTranslateCoordinates(display_, w, DefaultRootWindow(display_), int(x), int(y), &rootX, &rootY, &child);
    XTestFakeMotionEvent(display_, DefaultScreen(display_), rootX, rootY, 0);
    XTestFakeButtonEvent(display_, 1, True, 0);
    XFlush(display_);
    sleepMs(60);
    XTestFakeButtonEvent(display_, 1, False, 0);
    XFlush(display_);
    return true;
  }

 private:
  Window find(Window at, const char* title) {
    char* name = nullptr;
    if (XFetchName(display_, at, &name) && name) {
      bool match = !std::strcmp(name, title);
      XFree(name);
      if (match) return at;
    }
    Window root, parent, *kids = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display_, at, &root, &parent, &kids, &count)) return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && !found; ++i) found = find(kids[i], title);
    if (kids) XFree(kids);
    return found;
  }
  Display* display_;
};

// A server on the loopback that takes every connection and never answers,
// as an ad server that hangs does; it holds them until it goes.
class HungServer {
 public:
  HungServer() {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd_, 64) != 0 ||
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len) != 0)
      return;
    port_ = ntohs(a.sin_port);
    thread_ = std::thread([this] {
      for (int c; (c = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC)) >= 0;) held_.push_back(c);
    });
  }
  ~HungServer() {
    ::shutdown(fd_, SHUT_RDWR);
    if (thread_.joinable()) thread_.join();
    ::close(fd_);
    for (int c : held_) ::close(c);
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
  bool ok() const { return port_ > 0; }

 private:
  int fd_ = -1, port_ = 0;
  std::vector<int> held_;
  std::thread thread_;
};

// The longest frame in a frame-stats report, in ms; -1 without one.
double longestFrame(const std::string& seen) {
  auto at = seen.rfind("frame-stats: longest ");
  return at == std::string::npos ? -1 : std::atof(seen.c_str() + at + 21);
}

// A record that goes straight to the Japan map, with a rush ready.
void seed(const std::string& murko, const std::string& dataDir) {
  std::string script = dataDir + "/seed.murko";
  std::ofstream(script) << "record storyView 1\nrecord LAST_RUSH_TIME 1\nlaunch\nframes 2\n";
  Child c({murko, "--headless", "--data-dir", dataDir, "--script", script});
  int status = 0;
  ::waitpid(c.pid, &status, 0);
  c.pid = -1;
}

// From the title into the first area, and its rush started.
bool toAreaRush(Pointer& pointer) {
  sleepMs(1000);
  if (!pointer.click("murko", 320, 807)) return false;  // start
  sleepMs(2500);
  pointer.click("murko", 320, 500);  // the map's first notice
  sleepMs(400);
  pointer.click("murko", 466, 653);  // Kanto
  sleepMs(300);
  pointer.click("murko", 466, 653);
  sleepMs(2500);
  pointer.click("murko", 80, 809);  // the rush
  sleepMs(3500);                    // its frames have slid in
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: bench_desktop MURKO EMPTY_WINDOW [--runs N] [--area-seconds S]\n");
    return 2;
  }
  std::string murko = argv[1], empty = argv[2];
  int runs = 5, areaSeconds = 20, hungSeconds = 20;
  for (int i = 3; i + 1 < argc; i += 2) {
    if (!std::strcmp(argv[i], "--runs")) runs = std::max(5, std::atoi(argv[i + 1]));
    if (!std::strcmp(argv[i], "--area-seconds")) areaSeconds = std::max(1, std::atoi(argv[i + 1]));
    if (!std::strcmp(argv[i], "--hung-seconds")) hungSeconds = std::max(1, std::atoi(argv[i + 1]));
  }
  Pointer pointer;
  if (!pointer.ok()) {
    std::fprintf(stderr, "bench_desktop: no X display\n");
    return 1;
  }
  const char* first = "first frame presented";
  // The game with the renderer it picks, against SDL's accelerated empty
  // window; and two like-for-like views beside it: the game made to draw with
  // OpenGL against that same window, and the game against an empty window on
  // SDL's software renderer, which the game picks where OpenGL would only be
  // drawn in software (as under Xvfb).
  struct Figures {
    std::vector<double> start, title, area;
  };
  struct Floor {
    std::vector<double> start, rss;
  };
  Figures game, opengl;
  Floor emptyGl, emptySoftware;
  auto measureGame = [&](Figures& into, const std::vector<std::string>& env) {
    TempDir data;
    seed(murko, data.path);
    {
      Child c({murko, "--frame-stats", "--data-dir", data.path}, env);
      into.start.push_back(c.waitFor(first, 20000));
      sleepMs(2000);  // the title has finished its start-up
      into.title.push_back(c.finish());
    }
    {
      Child c({murko, "--frame-stats", "--data-dir", data.path}, env);
      c.waitFor(first, 20000);
      if (!toAreaRush(pointer)) std::fprintf(stderr, "bench_desktop: the game's window was not found\n");
      into.area.push_back(c.finish());
    }
  };
  auto measureEmpty = [&](Floor& into, const std::vector<std::string>& args) {
    Child c(args);
    into.start.push_back(c.waitFor("presented", 10000));
    sleepMs(300);
    into.rss.push_back(c.finish());
  };
  for (int r = 0; r < runs; ++r) {
    measureEmpty(emptyGl, {empty});
    measureEmpty(emptySoftware, {empty, "--software"});
    measureGame(game, {});
    measureGame(opengl, {"SDL_RENDER_DRIVER=opengl"});
  }
  line("startup.desktop", median(game.start), "ms", median(emptyGl.start));
  line("rss.desktop.title", median(game.title), "MB", median(emptyGl.rss));
  line("rss.desktop.area", median(game.area), "MB", median(emptyGl.rss));
  line("startup.desktop.opengl", median(opengl.start), "ms", median(emptyGl.start));
  line("rss.desktop.title.opengl", median(opengl.title), "MB", median(emptyGl.rss));
  line("rss.desktop.area.opengl", median(opengl.area), "MB", median(emptyGl.rss));
  line("startup.desktop.vs_software", median(game.start), "ms", median(emptySoftware.start));
  line("rss.desktop.title.vs_software", median(game.title), "MB", median(emptySoftware.rss));
  line("rss.desktop.area.vs_software", median(game.area), "MB", median(emptySoftware.rss));

  // The headless driver over 20,000 frames of an area, against --version.
  std::vector<double> headless, version;
  for (int r = 0; r < runs; ++r) {
    TempDir data;
    std::string script = data.path + "/area.murko";
    std::ofstream(script) << "record storyView 1\nrecord LAST_RUSH_TIME 1\nlaunch\nframes 10\ntap-on start_btn\n"
                             "frames 40\ntap-on notice_pop\nframes 2\ntap-on t1\ntap-on t1\nframes 10\n"
                             "expect-scene GameScene\ntap-on rush_btn\nframes 20000\n";
    for (int which = 0; which < 2; ++which) {
      std::vector<std::string> args =
          which == 0 ? std::vector<std::string>{murko, "--headless", "--data-dir", data.path, "--script", script}
                     : std::vector<std::string>{murko, "--version"};
      Child c(args, {"DISPLAY="});
      int status = 0;
      rusage usage{};
      ::wait4(c.pid, &status, 0, &usage);
      c.pid = -1;
      if (which == 0 && (!WIFEXITED(status) || WEXITSTATUS(status) != 0))
        std::fprintf(stderr, "bench_desktop: the headless session failed (%d)\n", status);
      (which == 0 ? headless : version).push_back(usage.ru_maxrss / 1024.0);
    }
  }
  line("rss.headless", median(headless), "MB", median(version));

  // The title for a while behind an ad server that never answers (its pages
  // are retried all along), and with no server at all.
  {
    HungServer hung;
    if (!hung.ok()) std::fprintf(stderr, "bench_desktop: no loopback port for the hung server\n");
    double longest[2] = {-1, -1};
    for (int which = 0; which < 2 && hung.ok(); ++which) {
      TempDir d;
      seed(murko, d.path);
      std::vector<std::string> args = {murko, "--frame-stats", "--data-dir", d.path};
      if (which == 1) args.insert(args.end(), {"--server", hung.url()});
      Child c(args);
      c.waitFor(first, 20000);
      sleepMs(hungSeconds * 1000);
      c.finish();
      longest[which] = longestFrame(c.seen);
      if (which == 1) {
        auto at = c.seen.rfind("frame-stats: median");
        std::fprintf(stderr, "hung server for %d s: %s", hungSeconds,
                     at == std::string::npos ? "no frame-stats line\n" : c.seen.substr(at).c_str());
      }
    }
    if (longest[1] >= 0) line("longest_frame.hung_server", longest[1], "ms", longest[0]);
  }

  // One session in the area, with the game's own frame times.
  TempDir data;
  seed(murko, data.path);
  Child c({murko, "--frame-stats", "--data-dir", data.path});
  c.waitFor(first, 20000);
  toAreaRush(pointer);
  sleepMs(areaSeconds * 1000);
  c.finish();
  auto at = c.seen.rfind("frame-stats: median");
  std::fprintf(stderr, "area for %d s: %s", areaSeconds,
               at == std::string::npos ? "no frame-stats line\n" : c.seen.substr(at).c_str());
  return 0;
}
