#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdlib>
#include <cstdio>
#include <iterator>
#include <unistd.h>
#include <fstream>
#include <functional>
#include <map>

#include "Record.hpp"
#include "TempDir.hpp"
#include "backends/desktop/DesktopApp.hpp"
#include "backends/desktop/DesktopWindow.hpp"
#include "backends/desktop/WindowRenderer.hpp"
#include "scenes/maps/Japan.hpp"
#include "scenes/side/HomeScene.hpp"
#include "scenes/side/Openning.hpp"
#include "scenes/side/StoryScene.hpp"
#include "shell/Main.hpp"

// These open real windows: they run in the tests named desktop.xvfb, on an
// X server of their own without a window manager, and desktop.xvfb_wm, with
// one, and skip elsewhere.
namespace {

bool ownDisplay() { return std::getenv("MURKO_TEST_XVFB") && std::getenv("DISPLAY"); }
bool windowManager() { return std::getenv("MURKO_TEST_WM"); }

// XDG_CONFIG_HOME pointed at a fresh folder for as long as the test runs.
struct ConfigHome {
  TempDir dir;
  ConfigHome() { setenv("XDG_CONFIG_HOME", dir.path().c_str(), 1); }
  ~ConfigHome() { unsetenv("XDG_CONFIG_HOME"); }
};

// SDL's video on the test's X server. On a loaded machine the server may
// refuse a connection for a moment: SDL would then settle for its offscreen
// driver, which has no X window to look at, so a few tries are made.
struct Video {
  bool ok = false;
  Video() {
    for (int i = 0; i < 5 && !ok; ++i) {
      if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
        if (std::string(SDL_GetCurrentVideoDriver()) == "x11") ok = true;
        else SDL_QuitSubSystem(SDL_INIT_VIDEO);
      }
      if (!ok) SDL_Delay(200);
    }
  }
  ~Video() {
    if (ok) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
};

// Lets X and SDL settle a change of the window.
void settle() {
  for (int i = 0; i < 20; ++i) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {}
    SDL_Delay(10);
  }
}

// The window's real place as X has it, not what SDL believes.
struct XPlace {
  int x = 0, y = 0;
  unsigned width = 0, height = 0;
  unsigned rootWidth = 0, rootHeight = 0;
};
XPlace xPlace(SDL_Window* w) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  XPlace p;
  if (!SDL_GetWindowWMInfo(w, &info) || info.subsystem != SDL_SYSWM_X11) {
    ADD_FAILURE() << "no X11 window: " << SDL_GetError() << " (" << SDL_GetCurrentVideoDriver() << ")";
    return p;
  }
  Display* d = info.info.x11.display;
  Window root, child;
  unsigned border, depth;
  int x, y;
  if (!XGetGeometry(d, info.info.x11.window, &root, &x, &y, &p.width, &p.height, &border, &depth))
    ADD_FAILURE() << "X knows no window " << info.info.x11.window;
  XTranslateCoordinates(d, info.info.x11.window, root, 0, 0, &p.x, &p.y, &child);
  XGetGeometry(d, root, &root, &x, &y, &p.rootWidth, &p.rootHeight, &border, &depth);
  return p;
}

// The size of the largest image in the window's _NET_WM_ICON, 0 without one.
unsigned long iconWidth(SDL_Window* w) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(w, &info) || info.subsystem != SDL_SYSWM_X11) return 0;
  Display* d = info.info.x11.display;
  Atom icon = XInternAtom(d, "_NET_WM_ICON", False), type;
  int format;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  unsigned long width = 0;
  if (XGetWindowProperty(d, info.info.x11.window, icon, 0, 2, False, XA_CARDINAL, &type, &format, &items, &after,
                         &data) == Success &&
      items == 2)
    width = reinterpret_cast<unsigned long*>(data)[0];
  if (data) XFree(data);
  return width;
}

}  // namespace

TEST(DesktopWindow, HasTheGameTitleAndIcon) {
  if (!ownDisplay()) GTEST_SKIP() << "runs in desktop.xvfb";
  ConfigHome home;
  Video video;
  ASSERT_TRUE(video.ok);
  ASSERT_FALSE(desktop::DesktopWindow::iconFile().empty());
  std::string error;
  auto window = desktop::DesktopWindow::open(400, 600, desktop::FullscreenRequest::Off, &error);
  ASSERT_TRUE(window) << error;
  EXPECT_STREQ(SDL_GetWindowTitle(window->get()), "murko");
  EXPECT_EQ(iconWidth(window->get()), 128u);
}

// A virtual X server renders nothing directly: OpenGL there would be Mesa's
// software rasteriser, so the window draws with SDL's own software renderer,
// unless SDL_RENDER_DRIVER says otherwise.
TEST(DesktopWindow, ADisplayWithoutDirectRenderingIsDrawnBySdlsSoftwareRenderer) {
  if (!ownDisplay()) GTEST_SKIP() << "runs in desktop.xvfb";
  ConfigHome home;
  Video video;
  ASSERT_TRUE(video.ok);
  std::string error;
  auto window = desktop::DesktopWindow::open(400, 600, desktop::FullscreenRequest::Off, &error);
  ASSERT_TRUE(window) << error;
  EXPECT_TRUE(desktop::openGlIsSoftware(window->get()));
  auto name = [](SDL_Renderer* r) {
    SDL_RendererInfo info;
    std::string n = r && SDL_GetRendererInfo(r, &info) == 0 ? info.name : "none";
    if (r) SDL_DestroyRenderer(r);
    return n;
  };
  EXPECT_EQ(name(desktop::createWindowRenderer(window->get())), "software");
  setenv("SDL_RENDER_DRIVER", "opengl", 1);
  EXPECT_EQ(name(desktop::createWindowRenderer(window->get())), "opengl");
  unsetenv("SDL_RENDER_DRIVER");
}

TEST(DesktopWindow, RemembersItsSizeAndPlaceForTheNextRun) {
  if (!ownDisplay()) GTEST_SKIP() << "runs in desktop.xvfb";
  ConfigHome home;
  Video video;
  ASSERT_TRUE(video.ok);
  std::string error;
  XPlace before;
  {
    auto window = desktop::DesktopWindow::open(400, 600, desktop::FullscreenRequest::Off, &error);
    ASSERT_TRUE(window) << error;
    SDL_SetWindowPosition(window->get(), 100, 60);
    SDL_SetWindowSize(window->get(), 330, 500);
    settle();
    before = xPlace(window->get());
  }
  std::string file = home.dir.path() + "/murko/window";
  auto kept = desktop::DesktopWindow::loadPlace(file);
  ASSERT_TRUE(kept) << "nothing kept in " << file;
  auto window = desktop::DesktopWindow::open(400, 600, desktop::FullscreenRequest::Off, &error);
  ASSERT_TRUE(window) << error;
  settle();
  XPlace p = xPlace(window->get());
  // Where the window was, to the pixel, with a window manager's frame or without.
  EXPECT_EQ(p.x, before.x);
  EXPECT_EQ(p.y, before.y);
  EXPECT_EQ(p.width, 330u);
  EXPECT_EQ(p.height, 500u);
  if (!windowManager()) {
    EXPECT_EQ(p.x, 100);
    EXPECT_EQ(p.y, 60);
  }
}

TEST(DesktopWindow, APlaceOffEveryDisplayOrBrokenIsNotTaken) {
  if (!ownDisplay()) GTEST_SKIP() << "runs in desktop.xvfb";
  ConfigHome home;
  Video video;
  ASSERT_TRUE(video.ok);
  std::string file = home.dir.path() + "/murko/window";
  std::string error;
  struct Case {
    const char* text;
    bool kept;
  };
  for (Case c : {Case{"x = 40000\ny = 60\nwidth = 330\nheight = 500\n", true},
                 Case{"x = 10\ny = 10\nwidth = 20\nheight = 30\n", false}, Case{"width = 330\n", false},
                 Case{"garbage", false}}) {
    SCOPED_TRACE(c.text);
    ASSERT_TRUE(desktop::DesktopWindow::savePlace(file, {0, 0, 1, 1}));
    std::ofstream(file) << c.text;
    EXPECT_EQ(desktop::DesktopWindow::loadPlace(file).has_value(), c.kept);
    auto window = desktop::DesktopWindow::open(400, 600, desktop::FullscreenRequest::Off, &error);
    ASSERT_TRUE(window) << error;
    settle();
    XPlace p = xPlace(window->get());
    // Centred on the display at the size asked for (a frame may take a few pixels).
    EXPECT_EQ(p.width, 400u);
    EXPECT_EQ(p.height, 600u);
    EXPECT_NEAR(p.x, int(p.rootWidth - 400) / 2, 8);
  }
}

TEST(DesktopWindow, FullscreenCoversTheDisplayAndComesBack) {
  if (!ownDisplay()) GTEST_SKIP() << "runs in desktop.xvfb";
  ConfigHome home;
  Video video;
  ASSERT_TRUE(video.ok);
  std::string error;
  auto window = desktop::DesktopWindow::open(400, 600, desktop::FullscreenRequest::Off, &error);
  ASSERT_TRUE(window) << error;
  settle();
  XPlace before = xPlace(window->get());
  window->toggleFullscreen();
  settle();
  XPlace full = xPlace(window->get());
  EXPECT_EQ(full.x, 0);
  EXPECT_EQ(full.y, 0);
  EXPECT_EQ(full.width, full.rootWidth);
  EXPECT_EQ(full.height, full.rootHeight);
  int pw = 0, ph = 0;
  SDL_GetWindowSizeInPixels(window->get(), &pw, &ph);
  EXPECT_EQ(unsigned(pw), full.rootWidth) << "the game would draw for another size";
  window->toggleFullscreen();
  settle();
  XPlace back = xPlace(window->get());
  EXPECT_EQ(back.width, before.width);
  EXPECT_EQ(back.height, before.height);
  EXPECT_EQ(back.x, before.x);
}

// Fullscreen is kept with the place: the next run comes back fullscreen,
// --windowed opens a window that once, and --fullscreen wins over a window.
TEST(DesktopWindow, FullscreenIsRememberedForTheNextRunUnlessTheRunSaysOtherwise) {
  if (!ownDisplay()) GTEST_SKIP() << "runs in desktop.xvfb";
  ConfigHome home;
  Video video;
  ASSERT_TRUE(video.ok);
  using desktop::FullscreenRequest;
  std::string error;
  struct Step {
    FullscreenRequest asked;
    bool leaveFullscreen;  // how the run is left
    bool opensFullscreen;
  };
  for (Step s : {Step{FullscreenRequest::Remembered, true, false}, Step{FullscreenRequest::Remembered, true, true},
                 Step{FullscreenRequest::Off, true, false}, Step{FullscreenRequest::Remembered, false, true},
                 Step{FullscreenRequest::Remembered, false, false}, Step{FullscreenRequest::On, false, true}}) {
    auto window = desktop::DesktopWindow::open(400, 600, s.asked, &error);
    ASSERT_TRUE(window) << error;
    settle();
    EXPECT_EQ(window->fullscreen(), s.opensFullscreen) << int(s.asked);
    window->setFullscreen(s.leaveFullscreen);
    settle();
  }
  // The windowed place is what is kept, never the display's size.
  auto kept = desktop::DesktopWindow::loadPlace(home.dir.path() + "/murko/window");
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->width, 400);
}

// The desktop game itself, fed SDL's own key events: Return starts, Space
// plays the opening on from its first stop, and on the Japan map Escape
// closes the first notice and M mutes, with the record keeping the switch;
// Ctrl+Q then closes the game as the window's close does.
TEST(DesktopKeys, SdlKeyEventsReachTheGame) {
  if (!ownDisplay()) GTEST_SKIP() << "runs in desktop.xvfb";
  ConfigHome home;
  TempDir data;
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  desktop::DesktopOptions options;
  options.openStore = app::handOver(app::openRecord(data.path(), "murko"));
  murko::Main* game = nullptr;
  platform::Connection script;
  int frame = 0, stepAt = 0, step = 0;
  std::map<std::string, double> seen;
  auto key = [](SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
    SDL_PushEvent(&e);
  };
  auto quit = [] {
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
  };
  // Each step runs once its condition holds; the next waits for it.
  std::vector<std::pair<std::function<bool()>, std::function<void()>>> steps = {
      {[&] { return frame >= 12; }, [&] { key(SDLK_RETURN); }},
      {[&] {
         return game->live<murko::StoryScene>() && game->live<murko::StoryScene>()->openning &&
                game->live<murko::StoryScene>()->openning->waiting();
       },
       [&] {
         seen["stop"] = game->live<murko::StoryScene>()->openning->currentFrame();
         key(SDLK_SPACE);
       }},
      {[&] { return frame >= stepAt + 5; },
       [&] {
         seen["after space"] = game->live<murko::StoryScene>()->openning->currentFrame();
         game->nav().toJapan();
       }},
      // Once the notice is up and its press guard has run out, however slow the machine.
      {[&] {
         return game->live<murko::Japan>() && game->live<murko::Japan>()->find("notice_pop")->x == 320 &&
                game->live<murko::Japan>()->waitFlg == 0;
       },
       [&] {
         seen["notice before"] = game->live<murko::Japan>()->find("notice_pop")->x;
         key(SDLK_ESCAPE);
       }},
      {[&] { return frame >= stepAt + 2; },
       [&] {
         seen["notice after"] = game->live<murko::Japan>()->find("notice_pop")->x;
         key(SDLK_m);
       }},
      {[&] { return frame >= stepAt + 2; },
       [&] {
         seen["soundNg"] = game->so->number("soundNg");
         key(SDLK_q, KMOD_LCTRL);
       }},
  };
  auto run = [&] {
    return desktop::runDesktop(options, [&](platform::Platform& p) -> std::unique_ptr<platform::Clip> {
      auto m = std::make_unique<murko::Main>(p);
      game = m.get();
      script = p.stage.onEnterFrame([&] {
        ++frame;
        if (frame > 24 * 60) quit();  // a minute is plenty: something is stuck
        if (step < int(steps.size()) && steps[step].first()) {
          steps[step].second();
          ++step;
          stepAt = frame;
        }
      });
      return m;
    });
  };
  int code = run();
  // A display that refused the connection for a moment: once more.
  if (code == 1 && frame == 0) {
    SDL_Delay(500);
    code = run();
  }
  script.disconnect();
  EXPECT_EQ(code, 0);
  EXPECT_EQ(step, int(steps.size())) << "stuck at step " << step;
  EXPECT_EQ(seen["stop"], 45);
  EXPECT_GT(seen["after space"], 45);
  EXPECT_EQ(seen["notice before"], 320);
  EXPECT_EQ(seen["notice after"], -3000);
  EXPECT_EQ(seen["soundNg"], 1);
  EXPECT_LT(frame - stepAt, 24 * 10) << "Ctrl+Q did not close the game";
  EXPECT_GT(app::openRecord(data.path(), "murko")->number("play_jikan"), 0) << "closed without saving";
}

// In the background the stage stands still, so the window is not drawn again
// on every step: a game left behind another window costs next to nothing.
// Presented frames are counted by --frame-stats, whose line goes to stderr.
TEST(DesktopWindow, NothingIsDrawnAgainWhileTheGameIsInTheBackground) {
  if (!ownDisplay()) GTEST_SKIP() << "runs in desktop.xvfb";
  ConfigHome home;
  TempDir data;
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  desktop::DesktopOptions options;
  options.openStore = app::handOver(app::openRecord(data.path(), "murko"));
  options.frameStats = true;
  platform::Connection script;
  int frame = 0;
  auto push = [](Uint32 type, Uint8 windowEvent) {
    SDL_Event e{};
    e.type = type;
    e.window.event = windowEvent;
    SDL_PushEvent(&e);
  };
  // The stage does not tick in the background: a timer brings the game back.
  auto comeBack = [](Uint32, void*) -> Uint32 {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    SDL_PushEvent(&e);
    return 0;
  };
  std::string statsFile = data.path() + "/stats";
  std::fflush(stderr);
  int savedStderr = dup(2);
  FILE* f = std::fopen(statsFile.c_str(), "w");
  ASSERT_TRUE(f);
  dup2(fileno(f), 2);
  int code = desktop::runDesktop(options, [&](platform::Platform& p) -> std::unique_ptr<platform::Clip> {
    auto m = std::make_unique<murko::Main>(p);
    script = p.stage.onEnterFrame([&] {
      ++frame;
      if (frame == 12) {
        push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST);
        SDL_AddTimer(2000, comeBack, nullptr);
      } else if (frame == 24) {
        push(SDL_QUIT, 0);
      }
      if (frame > 24 * 60) push(SDL_QUIT, 0);
    });
    return m;
  });
  std::fflush(stderr);
  dup2(savedStderr, 2);
  close(savedStderr);
  std::fclose(f);
  script.disconnect();
  EXPECT_EQ(code, 0);
  std::ifstream in(statsFile);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto at = text.find("frames/s (");
  ASSERT_NE(at, std::string::npos) << text;
  int presented = std::atoi(text.c_str() + at + 10);
  // 24 frames ticked, and a few drawn for the events; two seconds of steps in
  // the background would add some 48.
  EXPECT_GE(presented, 20);
  EXPECT_LE(presented, frame + 10) << text;
}

// A controller plugged in while the title shows: its stick moves the cursor
// down onto the start button and the south button taps it.
TEST(DesktopController, PluggedInItsStickMovesTheCursorAndTheSouthButtonTaps) {
  if (!ownDisplay()) GTEST_SKIP() << "runs in desktop.xvfb";
  ConfigHome home;
  TempDir data;
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  desktop::DesktopOptions options;
  options.openStore = app::handOver(app::openRecord(data.path(), "murko"));
  murko::Main* game = nullptr;
  platform::Connection script;
  SDL_Joystick* pad = nullptr;
  int device = -1, frame = 0, downAt = 0, holdFrames = 0;
  std::string sceneAfterTap;
  auto quit = [] {
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
  };
  int code = desktop::runDesktop(options, [&](platform::Platform& p) -> std::unique_ptr<platform::Clip> {
    auto m = std::make_unique<murko::Main>(p);
    game = m.get();
    script = p.stage.onEnterFrame([&] {
      ++frame;
      if (frame == 12) {
        device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 0);
        pad = device >= 0 ? SDL_JoystickOpen(device) : nullptr;
        if (!pad) quit();
      } else if (frame == 16) {
        // The cursor starts in the middle of the stage; a full stick moves it 18 units a step.
        auto r = game->live<murko::HomeScene>()->find("start_btn")->bounds(nullptr);
        holdFrames = int((r.y + r.height / 2 - 480) / 18 + 0.5);
        SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, 32767);
        downAt = frame;
      } else if (downAt && frame == downAt + holdFrames) {
        SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, 0);
      } else if (downAt && frame == downAt + holdFrames + 2) {
        SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 1);
      } else if (downAt && frame == downAt + holdFrames + 3) {
        SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 0);
      } else if (downAt && frame == downAt + holdFrames + 5) {
        sceneAfterTap = game->liveScene()->sceneClass();
        SDL_JoystickClose(pad);
        SDL_JoystickDetachVirtual(device);
      } else if (downAt && frame == downAt + holdFrames + 8) {
        quit();
      }
      if (frame > 24 * 30) quit();
    });
    return m;
  });
  script.disconnect();
  EXPECT_EQ(code, 0);
  ASSERT_GE(device, 0) << SDL_GetError();
  EXPECT_GT(holdFrames, 3);
  EXPECT_EQ(sceneAfterTap, "StoryScene");
}
