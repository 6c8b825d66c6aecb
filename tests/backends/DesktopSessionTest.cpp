#include <gtest/gtest.h>

#include <SDL.h>
#include <X11/Xlib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <iostream>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "Driver.hpp"
#include "Record.hpp"
#include "TempDir.hpp"
#include "Xvfb.hpp"
#include "backends/desktop/DesktopApp.hpp"
#include "shell/Main.hpp"
#include "shell/Scene.hpp"

namespace {

// Pushes what a player's hand would send: clicks at stage points, a moved
// mouse, the window losing and regaining the focus, and at last the close.
void player(std::atomic<bool>& started, std::atomic<bool>& over) {
  SDL_Window* window = nullptr;
  for (int i = 0; i < 2000 && !window && !over; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (SDL_WasInit(SDL_INIT_VIDEO))
      for (Uint32 id = 1; id < 8 && !window; ++id) window = SDL_GetWindowFromID(id);
  }
  started = window != nullptr;
  if (!window) return;
  Uint32 id = SDL_GetWindowID(window);
  auto wait = [](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };
  auto at = [&](double sx, double sy, int& x, int& y) {
    int w = 1, h = 1;
    SDL_GetWindowSize(window, &w, &h);
    double k = std::min(w / 640.0, h / 960.0);
    x = int((w - 640 * k) / 2 + sx * k);
    y = int((h - 960 * k) / 2 + sy * k);
  };
  auto button = [&](Uint32 type, double sx, double sy) {
    SDL_Event e{};
    e.type = type;
    e.button.windowID = id;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    at(sx, sy, e.button.x, e.button.y);
    SDL_PushEvent(&e);
  };
  auto click = [&](double sx, double sy) {
    button(SDL_MOUSEBUTTONDOWN, sx, sy);
    wait(40);
    button(SDL_MOUSEBUTTONUP, sx, sy);
  };
  auto focus = [&](Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = id;
    e.window.event = event;
    SDL_PushEvent(&e);
  };
  wait(1200);                     // the title passes its gate
  click(320, 807);                // start
  for (int i = 0; i < 60; ++i) {  // through the opening, a tap now and then
    wait(100);
    click(320, 480);
  }
  for (int i = 0; i < 10; ++i) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = id;
    at(100 + 30 * i, 500, e.motion.x, e.motion.y);
    SDL_PushEvent(&e);
    wait(20);
  }
  focus(SDL_WINDOWEVENT_FOCUS_LOST);
  wait(500);
  focus(SDL_WINDOWEVENT_FOCUS_GAINED);
  for (int i = 0; i < 12; ++i) {
    wait(200);
    click(320, 480);
  }
  // MURKO_DESKTOP_SESSION_S=SECONDS plays on that long over the whole screen,
  // for a person who wants a longer session than the test's own.
  const char* longer = std::getenv("MURKO_DESKTOP_SESSION_S");
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(longer ? std::atoi(longer) : 0);
  static const double kSpots[][2] = {{320, 480}, {320, 250}, {160, 600}, {480, 600}, {320, 700}, {100, 900},
                                     {320, 480}, {540, 900}, {320, 560}, {200, 400}, {440, 400}, {320, 807}};
  for (int i = 0; std::chrono::steady_clock::now() < until; ++i) {
    wait(180);
    click(kSpots[i % 12][0], kSpots[i % 12][1]);
    if (i % 150 == 149) {
      focus(SDL_WINDOWEVENT_FOCUS_LOST);
      wait(400);
      focus(SDL_WINDOWEVENT_FOCUS_GAINED);
    }
  }
  wait(300);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
}

// Before another try at a window: waits, for at most 30 s, until the display
// takes a connection again (a busy machine's new X server may refuse some).
bool displayTakesConnections() {
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (std::chrono::steady_clock::now() < end) {
    if (Display* d = XOpenDisplay(nullptr)) {
      XCloseDisplay(d);
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

std::map<std::string, double> storedRecord(const std::string& dir) {
  auto store = app::openRecord(dir, "murko");
  return store ? store->entries() : std::map<std::string, double>{};
}

// The real desktop game in a child process on the record in `dataDir`,
// played by `player`. The child ends with _exit: the system libraries under
// SDL (D-Bus) keep memory to the end, which the leak checker of the sanitizer
// build would count against the test. Its exit code is 90 when the window
// never came up, else the game's own.
pid_t forkDesktopGame(const std::string& dataDir, desktop::DesktopOptions d) {
  pid_t child = fork();
  if (child != 0) return child;
  auto record = app::openRecord(dataDir, "murko");
  if (!record) _exit(91);
  d.recordAtLaunch = record->entries();
  d.openStore = app::handOver(std::move(record));
  std::atomic<bool> started{false}, over{false};
  std::thread hand(player, std::ref(started), std::ref(over));
  int code = desktop::runDesktop(
      d, [](platform::Platform& p) -> std::unique_ptr<platform::Clip> { return std::make_unique<murko::Main>(p); });
  over = true;
  hand.join();
  _exit(!started ? 90 : code);
}

}  // namespace

// A few seconds of the real desktop game under an X server, played by pushed
// SDL events at whatever frames they happen to land, recorded and then
// replayed headless: the replay ends in the same record.
TEST(DesktopSession, ARecordedDesktopSessionReplaysHeadlessToTheSameRecord) {
  Xvfb x("1024x1100x24");
  if (!x.ok()) GTEST_SKIP() << "no Xvfb";
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  setenv("SDL_VIDEODRIVER", "x11", 1);
  TempDir dir;
  std::string file = dir.path() + "/session.txt";
  desktop::DesktopOptions d;
  d.sessionFile = file;
  // A busy machine may keep the new X server from taking the first
  // connection: the window gets three tries.
  int status = 0;
  for (int attempt = 0; attempt < 3; ++attempt) {
    pid_t child = forkDesktopGame(dir.path(), d);
    ASSERT_GE(child, 0);
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 90) break;
    ASSERT_TRUE(displayTakesConnections());
  }
  unsetenv("DISPLAY");
  ASSERT_TRUE(WIFEXITED(status)) << "the desktop game died";
  ASSERT_NE(WEXITSTATUS(status), 90) << "the window never came up";
  ASSERT_EQ(WEXITSTATUS(status), 0);
  auto desktopRecord = storedRecord(dir.path());
  EXPECT_EQ(desktopRecord.count("play_jikan"), 1u) << "the game did not save its play time at the close";

  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  const std::string session = text.str();
  std::cout << "desktop session: " << session.size() << " bytes, " << std::count(session.begin(), session.end(), '\n')
            << " lines\n";
  EXPECT_NE(session.find(" press "), std::string::npos);
  EXPECT_NE(session.find(" deactivate\n"), std::string::npos);
  EXPECT_NE(session.find(" exit\n"), std::string::npos);

  std::ostringstream out;
  app::Options o;
  app::Driver replay(o, out);
  std::string error;
  ASSERT_TRUE(replay.replay(file, std::nullopt, error)) << error;
  EXPECT_EQ(out.str().find("diverged"), std::string::npos) << out.str();
  EXPECT_EQ(replay.game()->so->entries(), desktopRecord);
  EXPECT_STRNE(replay.game()->liveScene()->sceneClass(), "HomeScene") << "the start was never pressed";
}

// The desktop game killed in the middle of play, as the system ends a game
// that hangs: its file has no end line, and replays headless without a
// divergence up to the last frame it ran.
TEST(DesktopSession, AKilledDesktopSessionReplaysHeadlessUpToWhereItStopped) {
  Xvfb x("1024x1100x24");
  if (!x.ok()) GTEST_SKIP() << "no Xvfb";
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  setenv("SDL_VIDEODRIVER", "x11", 1);
  TempDir dir;
  std::string file = dir.path() + "/session.txt";
  desktop::DesktopOptions d;
  d.sessionFile = file;
  std::string session;
  // Killed after the start and the first taps of the opening. A busy machine
  // may keep the window from coming up: three tries.
  for (int attempt = 0; attempt < 3; ++attempt) {
    // The game must not get to close: it is killed first.
    pid_t child = forkDesktopGame(dir.path(), d);
    ASSERT_GE(child, 0);
    auto presses = [&] {
      std::ifstream in(file);
      std::stringstream text;
      text << in.rdbuf();
      session = text.str();
      int n = 0;
      for (size_t at = session.find(" press "); at != std::string::npos; at = session.find(" press ", at + 1)) ++n;
      return n;
    };
    // The player presses start 1.2 s after the window comes up, then taps
    // every 140 ms: killed a few taps into the opening.
    for (int i = 0; i < 400 && presses() < 8; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    int status = 0;
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    // Ended by itself before any press: the window never came up (a busy
    // machine's new X server refused it), so it gets another try.
    if (!WIFSIGNALED(status) && presses() == 0) {
      ASSERT_TRUE(displayTakesConnections());
      continue;
    }
    ASSERT_TRUE(WIFSIGNALED(status)) << "the desktop game ended by itself: " << status;
    if (presses() > 0) break;
    ASSERT_TRUE(displayTakesConnections());
  }
  unsetenv("DISPLAY");
  ASSERT_NE(session.find(" press "), std::string::npos) << "the window never came up, or no press was written";
  EXPECT_EQ(session.find("\nend "), std::string::npos);
  // Every step the game ran is on its own line, and was written as it ran.
  long steps = 0;
  std::istringstream lines(session.substr(0, session.rfind('\n') + 1));
  for (std::string line; std::getline(lines, line);)
    if (line.find(" step") != std::string::npos) ++steps;

  std::ostringstream out;
  app::Options o;
  app::Driver replay(o, out);
  std::string error;
  testing::internal::CaptureStderr();
  bool ok = replay.replay(file, std::nullopt, error);
  std::string said = testing::internal::GetCapturedStderr();
  ASSERT_TRUE(ok) << error;
  EXPECT_NE(said.find("ended without an end line"), std::string::npos) << said;
  EXPECT_EQ(out.str().find("diverged"), std::string::npos) << out.str();
  EXPECT_EQ(replay.session()->frame(), steps) << out.str();
  EXPECT_STRNE(replay.game()->liveScene()->sceneClass(), "HomeScene") << "the start was never pressed";
  std::cout << "killed desktop session: " << session.size() << " bytes, " << steps << " steps\n";
}
