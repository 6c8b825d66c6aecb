#include "backends/desktop/DesktopApp.hpp"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "backends/desktop/CurlHttp.hpp"
#include "backends/desktop/DesktopInput.hpp"
#include "backends/desktop/PointerInput.hpp"
#include "backends/desktop/SteppedClock.hpp"
#include "backends/desktop/DesktopLifecycle.hpp"
#include "backends/desktop/DesktopRandom.hpp"
#include "backends/desktop/DesktopWindow.hpp"
#include "backends/desktop/FontLocator.hpp"
#include "backends/desktop/FrameStats.hpp"
#include "backends/desktop/LinuxNotifications.hpp"
#include "backends/desktop/SdlSound.hpp"
#include "backends/desktop/StageRenderer.hpp"
#include "backends/desktop/WindowRenderer.hpp"
#include "backends/desktop/StageView.hpp"
#include "backends/desktop/WebKitViews.hpp"
#include "backends/desktop/XdgOpener.hpp"
#include "platform/AssetLibrary.hpp"
#include "platform/Frame.hpp"
#include "platform/display/Stage.hpp"
#include "platform/Timer.hpp"
#include "platform/session/Session.hpp"

namespace desktop {

namespace {

struct RendererDeleter {
  void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
};

bool named(const char* variable) {
  const char* v = std::getenv(variable);
  return v && *v;
}

// SDL stays initialised for as long as the window lives.
struct SdlVideo {
  bool ok = false;
  SdlVideo() {
    // Touches are handled as touches; without this SDL also sends them as mouse
    // events and every tap would press twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // Neither display named: nothing to try, and libwayland's probe would only
    // complain about XDG_RUNTIME_DIR before we could say so in our words.
    if (!named("DISPLAY") && !named("WAYLAND_DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) return;
    ok = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
    // Without a display SDL settles for its offscreen driver: a window there
    // would run the game unseen, forever.
    const char* driver = ok ? SDL_GetCurrentVideoDriver() : nullptr;
    if (driver && (!std::strcmp(driver, "offscreen") || !std::strcmp(driver, "dummy"))) ok = false;
  }
  ~SdlVideo() { SDL_Quit(); }
};

// The window's first size: the device's shape at the largest scale that fits
// the usable desktop, with a margin.
void windowSize(int deviceWidth, int deviceHeight, int& w, int& h) {
  SDL_Rect usable{0, 0, 1280, 1024};
  SDL_GetDisplayUsableBounds(0, &usable);
  double k = std::min(usable.w * 0.92 / deviceWidth, usable.h * 0.92 / deviceHeight);
  w = std::max(1, int(deviceWidth * k));
  h = std::max(1, int(deviceHeight * k));
}

}  // namespace

// The desktop game: one window, the services, the stage, and the loop that
// runs them. Logic runs in fixed steps at the stage's frame rate, so the game
// counts the same frames here as in the headless driver; drawing follows the
// steps, and only when something ran.
class DesktopApp {
 public:
  DesktopApp(const DesktopOptions& options, DesktopWindow& window, SDL_Renderer* renderer, FontFace font,
             platform::session::Session& session, double launchWallMs, std::uint64_t seed)
      : options_(options),
        window_(window.get()),
        sdlRenderer_(renderer),
        clock_(launchWallMs),
        random_(seed),
        timers_([this] { return clock_.sinceStartMs(); }),
        assets_(platform::AssetLibrary::locate(options.assetsDir)),
        sound_(std::make_unique<SdlSound>(assets_, clock_)),
        urls_(options.appSchemes),
        session_(session),
        seam_(session, *sound_, http_, webViews_, urls_, notifications_),
        stage_(timers_, 24),
        platform_{stage_,
                  assets_,
                  seam_.gameSound(),
                  seam_.gameHttp(),
                  seam_.gameUrls(),
                  seam_.gameWebViews(),
                  clock_,
                  random_,
                  lifecycle_,
                  seam_.gameNotifications(),
                  platform::DeviceFacts{options.screenWidth, options.screenHeight, options.os, options.manufacturer,
                                        options.descriptor},
                  options.settings,
                  options.openStore},
        renderer_(renderer, std::move(font)),
        input_(stage_, window, options.screenWidth, options.screenHeight) {
    renderer_.rasteriseInBackground(1);
    // Last, once SDL is no longer being set up on this thread.
    sound_->openDevice();
    session_.observe(stage_, lifecycle_);
    if (options.frameStats) {
      stats_ = std::make_unique<FrameStats>();
      SDL_RendererInfo info;
      if (SDL_GetRendererInfo(renderer, &info) == 0 && info.name) stats_->setRenderer(info.name);
    }
  }

  int run(const std::function<std::unique_ptr<platform::Clip>(platform::Platform&)>& makeGame) {
    if (auto game = makeGame(platform_)) stage_.addChild(std::move(game));
    double nextStep = clock_.realSinceStartMs();
    bool dirty = true;
    while (!lifecycle_.exitRequested() && !closed_) {
      // While the frame rate is 0 (in the background) the stage does not tick,
      // but timers, sounds and answers still arrive at the nominal pace.
      double rate = stage_.frameRate() > 0 ? stage_.frameRate() : 24;
      double period = 1000.0 / rate;
      int wait = std::clamp(int(std::ceil(nextStep - clock_.realSinceStartMs())), 0, 100);
      SDL_Event event;
      if (SDL_WaitEventTimeout(&event, wait)) {
        handle(event);
        while (SDL_PollEvent(&event)) handle(event);
        dirty = true;
      }
      int steps = 0;
      if (stats_) stats_->begin();
      double now = clock_.realSinceStartMs();
      // A few steps make up for a late pass; beyond that frames are dropped
      // rather than run in a burst.
      while (now >= nextStep && steps < 4 && !lifecycle_.exitRequested()) {
        step();
        nextStep += period;
        ++steps;
      }
      if (now >= nextStep) nextStep = now + period;
      if (stats_) stats_->stepped();
      // In the background nothing on the stage moves: the picture is drawn
      // again only when an event may have changed it, not on every step.
      bool ticking = stage_.frameRate() > 0;
      if ((steps > 0 && ticking) || dirty) {
        draw();
        dirty = false;
        if (stats_) stats_->end();
      }
    }
    if (stats_) stats_->report();
    return closed_ ? 0 : lifecycle_.exitCode();
  }

 private:
  void step() {
    // The controller's cursor moves between frames, as the mouse does.
    input_.step();
    // The game's time moves here only; a session file carries each step.
    auto s = clock_.step();
    session_.stepped(s.ms, s.wallMs, -1);
    platform::runFrame(platform_);
    session_.stepEnded();
    // Keys a page had no use for are the game's after all.
    for (const SDL_Event& e : webViews_.takeUnusedKeys()) {
      platform::DeferFrees event(stage_);
      input_.handle(e);
    }
  }

  StageView view() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(sdlRenderer_, &w, &h);
    return StageView::fit(w, h, options_.screenWidth, options_.screenHeight);
  }

  void draw() {
    SDL_SetRenderDrawColor(sdlRenderer_, 0, 0, 0, 255);
    SDL_RenderClear(sdlRenderer_);
    StageView shown = view();
    renderer_.draw(stage_, shown);
    webViews_.draw(sdlRenderer_, shown);
    input_.drawCursor(sdlRenderer_, shown);
    if (stats_) stats_->drawn();
    SDL_RenderPresent(sdlRenderer_);
  }

  // A point of the window (in window units, which differ from pixels on HiDPI) on the stage.
  platform::Point stagePoint(double windowX, double windowY) const {
    int ww = 1, wh = 1, pw = 1, ph = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GetRendererOutputSize(sdlRenderer_, &pw, &ph);
    return view().toStage(windowX * pw / std::max(1, ww), windowY * ph / std::max(1, wh));
  }

  void pointer(platform::PointerType type, platform::Point p) {
    if (webViews_.pointer(type, p)) return;  // over a shown page: the page's
    switch (type) {
      case platform::PointerType::Press:
        stage_.pointerDown(p.x, p.y);
        break;
      case platform::PointerType::Release:
        stage_.pointerUp(p.x, p.y);
        break;
      case platform::PointerType::Move:
        stage_.pointerMove(p.x, p.y);
        break;
    }
  }

  void handle(const SDL_Event& e) {
    platform::DeferFrees event(stage_);  // a lifecycle change may drop a scene too
    if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_q && (e.key.keysym.mod & KMOD_CTRL)) {
      // Ctrl+Q is the window's close from any scene, even over a page.
      SDL_Event quit{};
      quit.type = SDL_QUIT;
      SDL_PushEvent(&quit);
      return;
    }
    if (webViews_.key(e) || input_.handle(e)) return;  // keys go to a pressed page first
    switch (e.type) {
      case SDL_QUIT:
        // The game saves and calls exit(); should it not, a second close wins.
        if (exitAnnounced_) closed_ = true;
        exitAnnounced_ = true;
        lifecycle_.onExiting.emit();
        break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_FOCUS_LOST:
          case SDL_WINDOWEVENT_MINIMIZED:
            lifecycle_.deactivate();
            break;
          case SDL_WINDOWEVENT_FOCUS_GAINED:
          case SDL_WINDOWEVENT_RESTORED:
            lifecycle_.activate();
            break;
          default:
            break;
        }
        break;
      case SDL_MOUSEWHEEL: {
        if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
        int x = 0, y = 0;
        SDL_GetMouseState(&x, &y);
        webViews_.wheel(stagePoint(x, y), e.wheel.preciseX, e.wheel.preciseY);
        break;
      }
      default: {
        int ww = 1, wh = 1;
        SDL_GetWindowSize(window_, &ww, &wh);
        if (auto p = pointerInput_.translate(e, ww, wh)) pointer(p->type, stagePoint(p->windowX, p->windowY));
        break;
      }
    }
  }

  const DesktopOptions& options_;
  SDL_Window* window_;
  SDL_Renderer* sdlRenderer_;
  // Declared in the order they depend on each other: the stage, holding the
  // game, goes first when the app ends, while every service is still there.
  SteppedClock clock_;
  DesktopRandom random_;
  platform::TimerQueue timers_;
  platform::AssetLibrary assets_;
  std::unique_ptr<SdlSound> sound_;
  CurlHttp http_;
  XdgOpener urls_;
  WebKitViews webViews_;
  DesktopLifecycle lifecycle_;
  LinuxNotifications notifications_;
  platform::session::Session& session_;
  platform::session::SessionServices seam_;
  platform::Stage stage_;
  platform::Platform platform_;
  StageRenderer renderer_;
  DesktopInput input_;
  bool exitAnnounced_ = false;
  bool closed_ = false;
  PointerInput pointerInput_;
  std::unique_ptr<FrameStats> stats_;
};

void showStartupError(const std::string& reason) {
  // Without a display SDL would only fail, after a long wait on some systems.
  if (!named("DISPLAY") && !named("WAYLAND_DISPLAY")) return;
  std::string text = reason.rfind("murko: ", 0) == 0 ? reason.substr(7) : reason;
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, "murko", text.c_str(), nullptr);
}

int runDesktop(const DesktopOptions& options,
               const std::function<std::unique_ptr<platform::Clip>(platform::Platform&)>& makeGame) {
  SdlVideo video;
  if (!video.ok) {
    std::fprintf(stderr, "murko: no display found (is DISPLAY or WAYLAND_DISPLAY set?)\n");
    return 1;
  }
  std::string error;
  auto font = FontLocator::locate(options.fontFile, &error);
  if (!font) {
    std::fprintf(stderr, "murko: %s\n", error.c_str());
    return 1;
  }
  int w = 0, h = 0;
  int deviceWidth = options.screenWidth > 0 ? options.screenWidth : 640;
  int deviceHeight = options.screenHeight > 0 ? options.screenHeight : 960;
  windowSize(deviceWidth, deviceHeight, w, h);
  auto window = DesktopWindow::open(w, h, options.fullscreen, &error);
  if (!window) {
    std::fprintf(stderr, "murko: %s\n", error.c_str());
    return 1;
  }
  std::unique_ptr<SDL_Renderer, RendererDeleter> renderer(createWindowRenderer(window->get()));
  if (!renderer) {
    std::fprintf(stderr, "murko: cannot draw in the window: %s\n", SDL_GetError());
    return 1;
  }
  // Making the renderer may hide and show the window again; those are no
  // changes of the game's state.
  SDL_PumpEvents();
  SDL_FlushEvent(SDL_WINDOWEVENT);
  DesktopOptions shaped = options;
  shaped.screenWidth = deviceWidth;
  shaped.screenHeight = deviceHeight;
  // Everything that comes in from outside passes the session's seam; with a
  // session file it is also written down.
  double launchWallMs = SteppedClock::systemNowMs();
  std::uint64_t seed = options.seed ? *options.seed : DesktopRandom::systemSeed();
  platform::session::Session off;
  std::unique_ptr<platform::session::Session> recording;
  if (!options.sessionFile.empty()) {
    namespace ps = platform::session;
    ps::Header header;
    LinuxNotifications notifications;
    ps::describe(header,
                 platform::DeviceFacts{deviceWidth, deviceHeight, options.os, options.manufacturer, options.descriptor},
                 options.settings, notifications);
    header.seed = seed;
    header.clockMs = launchWallMs;
    header.record = options.recordAtLaunch;
    auto writer = ps::SessionWriter::open(options.sessionFile, header, error);
    if (!writer) {
      std::fprintf(stderr, "murko: %s\n", error.c_str());
      return 1;
    }
    recording = std::make_unique<ps::Session>(std::move(writer));
  }
  auto app = std::make_unique<DesktopApp>(shaped, *window, renderer.get(), *font, recording ? *recording : off,
                                          launchWallMs, seed);
  int code = app->run(makeGame);
  app.reset();  // textures and the game go before the renderer and the window
  return code;
}

}  // namespace desktop
