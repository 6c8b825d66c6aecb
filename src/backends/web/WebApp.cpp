// The game in a browser page: SDL2 on the page's canvas (WebGL), the desktop's
// stage renderer, and the browser's own services. The animation frame runs
// the game in fixed steps at the stage's frame rate, as the desktop's loop does.
#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "backends/desktop/DesktopLifecycle.hpp"
#include "backends/desktop/DesktopRandom.hpp"
#include "backends/desktop/FontLocator.hpp"
#include "backends/desktop/LinuxNotifications.hpp"
#include "backends/desktop/StageRenderer.hpp"
#include "backends/desktop/StageView.hpp"
#include "backends/desktop/SteppedClock.hpp"
#include "backends/web/FetchHttp.hpp"
#include "backends/web/SoftwareScreen.hpp"
#include "backends/web/WebSound.hpp"
#include "backends/web/WebStore.hpp"
#include "backends/web/WebViews.hpp"
#include "platform/AssetLibrary.hpp"
#include "platform/Frame.hpp"
#include "platform/Stage.hpp"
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
EM_JS(void, publishView, (double originX, double originY, double scale), {
  Module.murkoPage.view = { originX: originX, originY: originY, scale: scale };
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

struct RendererDeleter {
  void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
};

class WebApp {
  static constexpr long kSoundAfterSteps = 24;

 public:
  // `renderer` draws into the canvas with WebGL; without it, `screen` draws in software.
  WebApp(SDL_Window* window, SDL_Renderer* renderer, std::unique_ptr<SoftwareScreen> screen, desktop::FontFace font,
         int deviceWidth, int deviceHeight, const MakeGame& makeGame)
      : window_(window),
        sdlRenderer_(renderer),
        screen_(std::move(screen)),
        font_(std::move(font)),
        deviceWidth_(deviceWidth),
        deviceHeight_(deviceHeight),
        clock_(desktop::SteppedClock::systemNowMs()),
        random_(pageSetting("seed", 0) > 0 ? std::uint64_t(pageSetting("seed", 0)) : desktop::DesktopRandom::systemSeed()),
        timers_([this] { return clock_.sinceStartMs(); }),
        assets_("/assets"),
        sound_(assets_, clock_),
        stage_(timers_, 24),
        platform_{stage_,
                  assets_,
                  sound_,
                  http_,
                  urls_,
                  views_,
                  clock_,
                  random_,
                  lifecycle_,
                  notifications_,
                  platform::DeviceFacts{deviceWidth, deviceHeight, "Web", "Web", ""},
                  settings(),
                  [](const std::string& name) -> std::unique_ptr<platform::KeyValueStore> {
                    return WebStore::open(name);
                  }} {
    if (screen_) resize();
    else makeRenderer();
    if (auto game = makeGame(platform_)) stage_.addChild(std::move(game));
    // The game's start gate counts its first frames against the clock: the
    // time spent building the game is not one of them.
    clock_.stepFromNow();
    nextStep_ = clock_.realSinceStartMs();
  }

  static platform::Settings settings() {
    platform::Settings s;
    s.server = text("server");
    s.pushServer = text("pushServer");
    return s;
  }

  void frame() {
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

  // A hidden page is the app in the background (the game saves its time
  // then); a page going away is hidden first.
  void pageHidden() {
    platform::DeferFrees defer(stage_);
    lifecycle_.deactivate();
  }
  void pageShown() {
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
    publishView(shown.originX / k, shown.originY / k, shown.scale / k);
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
    using platform::PointerType;
    platform::DeferFrees defer(stage_);
    switch (e.type) {
      case SDL_KEYDOWN:
        if (e.key.repeat) break;  // a held key is one press, as a held finger is one tap
        if (e.key.keysym.sym == SDLK_KP_ENTER) stage_.keyDown("Return");
        else if (e.key.keysym.sym == SDLK_AC_BACK) stage_.keyDown("Escape");
        else stage_.keyDown(SDL_GetKeyName(e.key.keysym.sym));
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        pointer(e.type == SDL_MOUSEBUTTONDOWN ? PointerType::Press : PointerType::Release,
                stagePoint(e.button.x, e.button.y));
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        pointer(PointerType::Move, stagePoint(e.motion.x, e.motion.y));
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERUP:
      case SDL_FINGERMOTION: {
        // One pointer, as on the phone: the first finger down drives it.
        if (e.type == SDL_FINGERDOWN && finger_ < 0) finger_ = e.tfinger.fingerId;
        if (e.tfinger.fingerId != finger_) break;
        int ww = 1, wh = 1;
        SDL_GetWindowSize(window_, &ww, &wh);
        platform::Point p = stagePoint(e.tfinger.x * ww, e.tfinger.y * wh);
        if (e.type == SDL_FINGERDOWN) pointer(PointerType::Press, p);
        else if (e.type == SDL_FINGERMOTION) pointer(PointerType::Move, p);
        else {
          finger_ = -1;
          pointer(PointerType::Release, p);
        }
        break;
      }
      default: break;
    }
  }

  SDL_Window* window_;
  SDL_Renderer* sdlRenderer_;
  std::unique_ptr<SoftwareScreen> screen_;
  desktop::FontFace font_;
  int deviceWidth_, deviceHeight_;
  desktop::SteppedClock clock_;
  desktop::DesktopRandom random_;
  platform::TimerQueue timers_;
  platform::AssetLibrary assets_;
  WebSound sound_;
  FetchHttp http_;
  TabOpener urls_;
  WebViews views_;
  desktop::DesktopLifecycle lifecycle_;
  desktop::LinuxNotifications notifications_;
  platform::Stage stage_;
  platform::Platform platform_;
  std::unique_ptr<desktop::StageRenderer> renderer_;
  double nextStep_ = 0;
  int holdAfter_ = pageSetting("frames", 0);
  long stepped_ = 0;
  int cssW_ = 0, cssH_ = 0;
  double ratio_ = 0;
  bool first_ = true;
  SDL_FingerID finger_ = -1;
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
  web::theApp = new web::WebApp(window, renderer, std::move(screen), *font, deviceWidth, deviceHeight, makeGame);
  // The first frame at once, not at the next animation frame; the game then
  // lives as long as the page: the browser ends it.
  web::runOneFrame();
  emscripten_set_main_loop(web::runOneFrame, 0, 0);
  return 0;
}
