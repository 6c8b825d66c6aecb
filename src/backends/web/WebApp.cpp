// The game in a browser page: SDL2 on the page's canvas (WebGL), the desktop's
// stage renderer, and the browser's own services. The animation frame runs
// the game in fixed steps at the stage's frame rate, as the desktop's loop does.
#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <optional>

#include "backends/desktop/DesktopLifecycle.hpp"
#include "backends/desktop/DesktopRandom.hpp"
#include "backends/desktop/FontLocator.hpp"
#include "backends/desktop/LinuxNotifications.hpp"
#include "backends/desktop/PointerInput.hpp"
#include "backends/desktop/StageRenderer.hpp"
#include "backends/desktop/StageView.hpp"
#include "backends/desktop/SteppedClock.hpp"
#include "backends/headless/ManualClock.hpp"
#include "backends/web/FetchHttp.hpp"
#include "backends/web/SoftwareScreen.hpp"
#include "backends/web/WebSound.hpp"
#include "backends/web/WebStore.hpp"
#include "backends/web/WebViews.hpp"
#include "platform/AssetLibrary.hpp"
#include "platform/Frame.hpp"
#include "platform/display/Stage.hpp"
#include "platform/session/Session.hpp"
#include "backends/web/WebApp.hpp"

namespace web {

namespace {

EM_JS(int, pageSetting, (const char* name, int fallback), {
  var v = Module.murkoSettings && Module.murkoSettings[UTF8ToString(name)];
  return typeof v === "number" ? v : fallback;
});
EM_JS(char*, pageText, (const char* name), {
  var v = (Module.murkoSettings && Module.murkoSettings[UTF8ToString(name)]) || "";
  var n = lengthBytesUTF8(v) + 1;
  var p = _malloc(n);
  stringToUTF8(v, p, n);
  return p;
});
// A test's own knobs, set by its script before the page loads (window.murkoTest);
// no address or setting of the page reaches them, so no player comes across them.
EM_JS(char*, testKnob, (const char* name), {
  var t = typeof window !== "undefined" && window.murkoTest;
  var v = t && typeof t[UTF8ToString(name)] === "string" ? t[UTF8ToString(name)] : "";
  var n = lengthBytesUTF8(v) + 1;
  var p = _malloc(n);
  stringToUTF8(v, p, n);
  return p;
});
EM_JS(int, testKnobNumber, (const char* name, int fallback), {
  var t = typeof window !== "undefined" && window.murkoTest;
  var v = t && t[UTF8ToString(name)];
  return typeof v === "number" ? v : fallback;
});
EM_JS(void, replayed, (double frame, const char* divergence), {
  Module.murkoPage.replay = { done: true, frame: frame, divergence: UTF8ToString(divergence) };
});
EM_JS(double, cssWidth, (), { return window.innerWidth; });
EM_JS(double, cssHeight, (), { return window.innerHeight; });
EM_JS(double, pixelRatio, (), { return window.devicePixelRatio || 1; });
EM_JS(int, canvasPixelWidth, (), { return Module.canvas.width; });
EM_JS(int, canvasPixelHeight, (), { return Module.canvas.height; });
EM_JS(void, firstFrameDrawn, (), {
  if (!Module.murkoPage.firstFrameMs) {
    Module.murkoPage.firstFrameMs = performance.now();
    if (Module.onFirstFrame) Module.onFirstFrame();
  }
});

// A page that keeps Module.murkoPage.frameTimes (the web benchmark) gets
// each drawn frame's end, its steps, and how long stepping and drawing took;
// with frameSync, up to when the canvas really holds the frame (a one-pixel
// read waits for the GL work, or the 2D context's).
EM_JS(void, frameTimed, (int steps, double began), {
  var t = Module.murkoPage.frameTimes;
  if (!t || t.length >= 600000) return;
  if (Module.murkoPage.frameSync && typeof GLctx !== "undefined" && GLctx) {
    GLctx.readPixels(0, 0, 1, 1, GLctx.RGBA, GLctx.UNSIGNED_BYTE, new Uint8Array(4));
  } else if (Module.murkoPage.frameSync && Module.murkoScreen && Module.murkoScreen.ctx) {
    Module.murkoScreen.ctx.getImageData(0, 0, 1, 1);
  }
  var now = performance.now();
  t.push(now, steps, now - began);
});

// Where the stage lies in the page, in CSS pixels: for the page's tests,
// which tap at stage points as the driver does.
// With it, the steps run so far: a test holding the game after N frames
// (?frames=N) knows when the picture is that of frame N.
EM_JS(void, publishView, (double originX, double originY, double scale, double steps), {
  Module.murkoPage.view = { originX: originX, originY: originY, scale: scale, steps: steps };
});

}  // namespace

std::string text(const char* name) {
  char* p = pageText(name);
  std::string s(p);
  std::free(p);
  return s;
}

namespace {

// The device the game lays itself out for: the window's shape at launch, held
// between the tallest and the widest shapes the layouts know, unless the page
// names one (?screen=WxH).
void deviceShape(int& w, int& h) {
  w = pageSetting("screenWidth", 0);
  h = pageSetting("screenHeight", 0);
  if (w > 0 && h > 0) return;
  double cw = std::max(1.0, cssWidth()), ch = std::max(1.0, cssHeight());
  double shape = std::clamp(ch / cw, 1024.0 / 768.0, 1136.0 / 640.0);
  w = 640;
  h = int(std::lround(640 * shape));
}

// The game's clock: the real one, stepped as on the desktop; or, replaying a
// session, one that moves only by the file's steps and sleeps.
class PageClock : public platform::Clock {
 public:
  PageClock(double wallStartMs, bool manual) : real_(wallStartMs), manual_(wallStartMs), isManual_(manual) {}
  double wallMs() const override { return isManual_ ? manual_.wallMs() : real_.wallMs(); }
  double sinceStartMs() const override { return isManual_ ? manual_.sinceStartMs() : real_.sinceStartMs(); }
  double realSinceStartMs() const { return real_.realSinceStartMs(); }
  void step() { real_.step(); }
  // The real clock's first step counts from here (a replay's moves only by its file).
  void stepFromNow() { real_.stepFromNow(); }
  void advance(double ms, double wallMs) { manual_.advance(ms, wallMs); }

 private:
  desktop::SteppedClock real_;
  headless::ManualClock manual_;
  bool isManual_;
};

// A test's session file (the knob "replay", the file's text), to be played
// instead of the player's input and the services' reports; none for a player.
std::optional<platform::session::SessionFile> replayFile() {
  char* p = testKnob("replay");
  std::string text(p);
  std::free(p);
  if (text.empty()) return std::nullopt;
  const char* path = "/tmp/replay.session";
  {
    std::ofstream out(path, std::ios::binary);
    out << text;
  }
  std::string error;
  auto file = platform::session::load(path, error);
  if (!file) std::fprintf(stderr, "murko: the session to replay is refused: %s\n", error.c_str());
  return file;
}

struct RendererDeleter {
  void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
};

class WebApp {
  static constexpr long kSoundAfterSteps = 24;

 public:
  // `renderer` draws into the canvas with WebGL; without it, `screen` draws in software.
  WebApp(SDL_Window* window, SDL_Renderer* renderer, std::unique_ptr<SoftwareScreen> screen, desktop::FontFace font,
         int deviceWidth, int deviceHeight, const MakeGame& makeGame,
         std::optional<platform::session::SessionFile> replay)
      : window_(window),
        sdlRenderer_(renderer),
        screen_(std::move(screen)),
        font_(std::move(font)),
        deviceWidth_(deviceWidth),
        deviceHeight_(deviceHeight),
        clock_(replay ? replay->header.clockMs : desktop::SteppedClock::systemNowMs(), bool(replay)),
        random_(replay                         ? replay->header.seed
                : pageSetting("seed", 0) > 0 ? std::uint64_t(pageSetting("seed", 0))
                                               : desktop::DesktopRandom::systemSeed()),
        timers_([this] { return clock_.sinceStartMs(); }),
        assets_("/assets"),
        sound_(assets_, clock_),
        session_(replay ? std::make_unique<platform::session::Session>(std::move(*replay))
                        : std::make_unique<platform::session::Session>()),
        seam_(*session_, sound_, http_, views_, urls_, notifications_),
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
                  facts(deviceWidth, deviceHeight, *session_),
                  settings(*session_),
                  [this](const std::string& name) -> std::unique_ptr<platform::KeyValueStore> {
                    auto store = WebStore::open(name);
                    // A replay starts from the record its file holds.
                    if (session_->replaying())
                      for (auto& [k, v] : session_->header().record) store->set(k, v);
                    return store;
                  }} {
    if (screen_) resize();
    else makeRenderer();
    if (auto game = makeGame(platform_)) stage_.addChild(std::move(game));
    // The game's start gate counts its first frames against the clock: the
    // time spent building the game is not one of them.
    clock_.stepFromNow();
    nextStep_ = clock_.realSinceStartMs();
  }

  static platform::DeviceFacts facts(int w, int h, const platform::session::Session& session) {
    if (!session.replaying()) return platform::DeviceFacts{w, h, "Web", "Web", ""};
    auto& hd = session.header();
    return platform::DeviceFacts{w, h, hd.os, hd.manufacturer, hd.descriptor};
  }

  static platform::Settings settings(const platform::session::Session& session) {
    if (!session.replaying()) return settings();
    auto& hd = session.header();
    platform::Settings s;
    s.server = hd.server;
    s.pushServer = hd.pushServer;
    s.adNetworkFragment = hd.adNetworkFragment;
    s.adNetworkOverlayFragment = hd.adNetworkOverlayFragment;
    s.adNetworkRoots = hd.adNetworkRoots;
    return s;
  }

  static platform::Settings settings() {
    platform::Settings s;
    s.server = text("server");
    s.pushServer = text("pushServer");
    return s;
  }

  void frame() {
    if (session_->replaying()) return replayFrame();
    SDL_Event e;
    bool dirty = false;
    while (SDL_PollEvent(&e)) {
      handle(e);
      dirty = true;
    }
    if (resize()) dirty = true;
    double rate = stage_.frameRate() > 0 ? stage_.frameRate() : 24;
    double period = 1000.0 / rate;
    double now = clock_.realSinceStartMs();
    double began = emscripten_get_now();
    int steps = 0;
    // A few steps make up for a late frame; beyond that time is dropped
    // rather than run in a burst.
    // A page may hold the game after a number of frames (?frames=N), to
    // compare its picture with the driver's of the same frame.
    while (now >= nextStep_ && steps < 4 && (holdAfter_ <= 0 || stepped_ < holdAfter_)) {
      ++stepped_;
      clock_.step();
      platform::runFrame(platform_);
      nextStep_ += period;
      ++steps;
    }
    if (now >= nextStep_) nextStep_ = now + period;
    bool drew = (steps > 0 && stage_.frameRate() > 0) || dirty || first_;
    if (drew) {
      draw();
      if (steps > 0) frameTimed(steps, began);
    }
    // Between frames: what a cover hides (the scene being loaded) is
    // rasterised, for up to two steps' time, as the scene cannot be seen
    // moving yet and a late frame's steps are made up; then a sound the game
    // will want is made, in what is left of the frame.
    // Only right after a draw: what it found hidden is of the stage as drawn.
    double spent = clock_.realSinceStartMs() - now;
    bool ahead = drew && renderer_ && renderer_->rasteriseAhead(2 * period - spent);
    if (!ahead && clock_.realSinceStartMs() - now < period / 2) sound_.renderOne();
    // The audio starts a second in, clear of the first frames: opening it
    // takes a while, and nothing is heard before a tap anyway.
    if (stepped_ >= kSoundAfterSteps) sound_.openDevice();
  }

  // Replaying a test's session: the file's steps, input and reports, a number
  // of steps to an animation frame (the knob "stepsPerFrame"), then one
  // drawing. The player's input is not taken.
  void replayFrame() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    resize();
    for (int budget = replaySpeed_; budget > 0 && !lifecycle_.exitRequested();) {
      if (pendingSteps_ > 0) {
        replayStep(kFrameMs, kFrameMs);
        --pendingSteps_;
        --budget;
        continue;
      }
      const platform::session::Event* ev = session_->next();
      if (!ev) break;
      session_->advance();
      if (ev->kind == "steps") {
        pendingSteps_ = ev->count;
      } else {
        if (ev->kind == "step") --budget;
        replayEvent(*ev);
      }
    }
    draw();
    if (!replayDone_ && ((!session_->next() && pendingSteps_ == 0) || lifecycle_.exitRequested())) {
      replayDone_ = true;
      replayed(double(session_->frame()), session_->divergence().c_str());
    }
  }

  static constexpr double kFrameMs = 1000.0 / 24.0;

  void replayStep(double ms, double wallMs) {
    session_->stepped(ms, wallMs, kFrameMs);
    clock_.advance(ms, wallMs);
    ++stepped_;
    platform::runFrame(platform_);
    session_->stepEnded();
  }

  // As the driver's replay takes each line.
  void replayEvent(const platform::session::Event& e) {
    auto arg = [&](size_t i) { return std::strtod(e.args[i].c_str(), nullptr); };
    const std::string& k = e.kind;
    platform::DeferFrees call(stage_);
    if (k == "step") {
      double ms = e.args.empty() ? kFrameMs : arg(0);
      replayStep(ms, e.args.size() > 1 ? arg(1) : ms);
    } else if (k == "sleep") {
      session_->slept(arg(0));
      clock_.advance(arg(0), arg(0));
      platform::runTimers(platform_);
    } else if (k == "press") {
      stage_.pointerDown(arg(0), arg(1));
    } else if (k == "release") {
      stage_.pointerUp(arg(0), arg(1));
    } else if (k == "move") {
      stage_.pointerMove(arg(0), arg(1));
    } else if (k == "key") {
      stage_.keyDown(e.args[0]);
    } else if (k == "activate") {
      lifecycle_.onActivate.emit();
    } else if (k == "deactivate") {
      lifecycle_.onDeactivate.emit();
    } else if (k == "exit") {
      lifecycle_.onExiting.emit();
    } else if (k != "can-open" && k != "open" && k != "between") {
      seam_.deliver(e);
    }
  }

  // A hidden page is the app in the background (the game saves its time
  // then); a page going away is hidden first.
  void pageHidden() {
    if (session_->replaying()) return;  // a replay's lifecycle is the file's
    platform::DeferFrees defer(stage_);
    lifecycle_.deactivate();
  }
  void pageShown() {
    if (session_->replaying()) return;
    platform::DeferFrees defer(stage_);
    lifecycle_.activate();
  }

 private:
  bool resize() {
    int w = int(std::lround(cssWidth())), h = int(std::lround(cssHeight()));
    double ratio = pixelRatio();
    if (w == cssW_ && h == cssH_ && ratio == ratio_) return false;
    cssW_ = w;
    cssH_ = h;
    ratio_ = ratio;
    // Window units are CSS pixels; the canvas holds devicePixelRatio pixels
    // each (SDL's high-DPI window), sharp on a phone.
    SDL_SetWindowSize(window_, std::max(1, w), std::max(1, h));
    // SDL leaves the canvas's CSS size alone when it finds one set: it is
    // ours, the window's, whatever the pixel ratio.
    emscripten_set_element_css_size("#canvas", std::max(1, w), std::max(1, h));
    if (screen_) {
      // Drawn at the canvas's own pixels; a new size is a new renderer and
      // its textures, so the caches start again.
      int pw = canvasPixelWidth(), ph = canvasPixelHeight();
      if (!screen_->holds(pw, ph) || !renderer_) {
        renderer_.reset();  // before the renderer its textures belong to
        sdlRenderer_ = screen_->resize(pw, ph);
        if (sdlRenderer_) makeRenderer();
      } else {
        // Setting a canvas's size, even to the one it has, clears it.
        screen_->canvasCleared();
      }
    }
    return true;
  }

  void makeRenderer() {
    renderer_ = std::make_unique<desktop::StageRenderer>(sdlRenderer_, font_);
    renderer_->rasteriseUnderCoversAhead();
  }

  desktop::StageView view() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(sdlRenderer_, &w, &h);
    return desktop::StageView::fit(w, h, deviceWidth_, deviceHeight_);
  }

  void draw() {
    if (!sdlRenderer_ || !renderer_) return;
    SDL_SetRenderDrawColor(sdlRenderer_, 0, 0, 0, 255);
    SDL_RenderClear(sdlRenderer_);
    desktop::StageView shown = view();
    renderer_->draw(stage_, shown);
    SDL_RenderPresent(sdlRenderer_);
    if (screen_) screen_->show();
    double k = pixelsPerWindowUnit();
    views_.place(shown, k);
    publishView(shown.originX / k, shown.originY / k, shown.scale / k, double(stepped_));
    if (first_) {
      first_ = false;
      firstFrameDrawn();
    }
  }

  // Pixels of the canvas a window unit (a CSS pixel).
  double pixelsPerWindowUnit() const {
    int ww = 1, wh = 1, pw = 1, ph = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GetRendererOutputSize(sdlRenderer_, &pw, &ph);
    return double(pw) / std::max(1, ww);
  }

  platform::Point stagePoint(double windowX, double windowY) const {
    double k = pixelsPerWindowUnit();
    return view().toStage(windowX * k, windowY * k);
  }

  void pointer(platform::PointerType type, platform::Point p) {
    switch (type) {
      case platform::PointerType::Press: stage_.pointerDown(p.x, p.y); break;
      case platform::PointerType::Release: stage_.pointerUp(p.x, p.y); break;
      case platform::PointerType::Move: stage_.pointerMove(p.x, p.y); break;
    }
  }

  void handle(const SDL_Event& e) {
    platform::DeferFrees defer(stage_);
    switch (e.type) {
      case SDL_KEYDOWN:
        if (e.key.repeat) break;  // a held key is one press, as a held finger is one tap
        if (e.key.keysym.sym == SDLK_KP_ENTER) stage_.keyDown("Return");
        else if (e.key.keysym.sym == SDLK_AC_BACK) stage_.keyDown("Escape");
        else stage_.keyDown(SDL_GetKeyName(e.key.keysym.sym));
        break;
      default: {
        int ww = 1, wh = 1;
        SDL_GetWindowSize(window_, &ww, &wh);
        if (auto p = pointerInput_.translate(e, ww, wh)) pointer(p->type, stagePoint(p->windowX, p->windowY));
        break;
      }
    }
  }

  SDL_Window* window_;
  SDL_Renderer* sdlRenderer_;
  std::unique_ptr<SoftwareScreen> screen_;
  desktop::FontFace font_;
  int deviceWidth_, deviceHeight_;
  PageClock clock_;
  desktop::DesktopRandom random_;
  platform::TimerQueue timers_;
  platform::AssetLibrary assets_;
  WebSound sound_;
  FetchHttp http_;
  TabOpener urls_;
  WebViews views_;
  desktop::DesktopLifecycle lifecycle_;
  desktop::LinuxNotifications notifications_;
  // Off (everything passes straight through) unless a test replays a session.
  std::unique_ptr<platform::session::Session> session_;
  platform::session::SessionServices seam_;
  platform::Stage stage_;
  platform::Platform platform_;
  std::unique_ptr<desktop::StageRenderer> renderer_;
  double nextStep_ = 0;
  int holdAfter_ = pageSetting("frames", 0);
  long stepped_ = 0;
  int cssW_ = 0, cssH_ = 0;
  double ratio_ = 0;
  bool first_ = true;
  desktop::PointerInput pointerInput_;
  int replaySpeed_ = std::clamp(testKnobNumber("stepsPerFrame", 1), 1, 10000);
  long pendingSteps_ = 0;
  bool replayDone_ = false;
};

WebApp* theApp = nullptr;

void runOneFrame() { theApp->frame(); }

}  // namespace

}  // namespace web

extern "C" EMSCRIPTEN_KEEPALIVE void murko_page_hidden() {
  if (web::theApp) web::theApp->pageHidden();
}

extern "C" EMSCRIPTEN_KEEPALIVE void murko_page_shown() {
  if (web::theApp) web::theApp->pageShown();
}

int web::runWeb(const MakeGame& makeGame) {
  // Touches are handled as touches; SDL would also send them as mouse events.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  // The page's own keys (reload, zoom) stay the browser's.
  SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "murko: %s\n", SDL_GetError());
    return 1;
  }
  std::string error;
  auto font = desktop::FontLocator::locate("", &error);
  if (!font) {
    std::fprintf(stderr, "murko: %s\n", error.c_str());
    return 1;
  }
  int deviceWidth = 640, deviceHeight = 960;
  web::deviceShape(deviceWidth, deviceHeight);
  SDL_Window* window = SDL_CreateWindow("murko", 0, 0, 640, 960, SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window) {
    std::fprintf(stderr, "murko: %s\n", SDL_GetError());
    return 1;
  }
  // WebGL on a graphics card; where the browser would draw WebGL in software
  // (or ?renderer=software asks), SDL's software renderer, which draws the
  // very pixels of the desktop's screenshots.
  SDL_Renderer* renderer = nullptr;
  std::unique_ptr<web::SoftwareScreen> screen;
  if (web::SoftwareScreen::wanted()) screen = std::make_unique<web::SoftwareScreen>();
  else renderer = SDL_CreateRenderer(window, -1, 0);
  if (!renderer && !screen) screen = std::make_unique<web::SoftwareScreen>();
  EM_ASM({ Module.murkoPage.renderer = $0 ? "software" : "webgl"; }, screen ? 1 : 0);
  auto replay = web::replayFile();
  if (replay) {
    deviceWidth = replay->header.screenWidth;
    deviceHeight = replay->header.screenHeight;
  }
  web::theApp = new web::WebApp(window, renderer, std::move(screen), *font, deviceWidth, deviceHeight, makeGame,
                                std::move(replay));
  // The first frame at once, not at the next animation frame; the game then
  // lives as long as the page: the browser ends it.
  web::runOneFrame();
  emscripten_set_main_loop(web::runOneFrame, 0, 0);
  return 0;
}
