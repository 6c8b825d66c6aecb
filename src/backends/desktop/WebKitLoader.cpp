// desktop::WebKitViews: the game's side of the web views. It opens the
// engine's module on the first load and hands its views over to it.
#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "backends/desktop/WebEngine.hpp"
#include "backends/desktop/WebKitViews.hpp"

#ifdef MURKO_WEB_ENGINE_BUILT_IN
// The sanitizer build links the engine in (see CMakeLists.txt).
extern "C" desktop::WebEngine* murko_web_engine_create();
extern "C" void murko_web_engine_warm_up();
#endif

namespace desktop {

namespace {
class ProxyView;
}

struct WebKitViews::Registry {
  std::vector<ProxyView*> views;  // in the order made: the engine keeps that order
  std::unique_ptr<WebEngine> engine;
  bool tried = false;
  std::string error;  // why the module could not be opened
  // Loads asked for while the module could not be opened: they fail on the next pump.
  std::vector<ProxyView*> failed;

  // The module is opened, and GTK started, on a thread of their own: each
  // takes some tens of milliseconds, which no frame of the game should wait
  // for. Until `opened`, only that thread touches the fields below it.
  std::thread opener;
  std::atomic<bool> opened{false};
  WebEngineFactory make = nullptr;
  std::string why;

  ~Registry() {
    if (opener.joinable()) opener.join();
  }
  bool alive(ProxyView* v) const { return std::find(views.begin(), views.end(), v) != views.end(); }
  bool opening() const { return tried && !engine && error.empty(); }
  void open();
  void openModule();
  void settle();
};

namespace {

// The module's candidates, in the order tried.
std::vector<std::filesystem::path> moduleCandidates() {
  if (const char* chosen = std::getenv("MURKO_WEB_ENGINE"); chosen && *chosen) return {chosen};
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  std::filesystem::path dir = exe.parent_path();
  return {dir / kWebEngineModule, dir / ".." / "lib" / "murko" / "engine" / kWebEngineModule};
}

// Stands for a view until the module is open, and then passes everything to
// the module's view, whose reports it repeats as its own.
class ProxyView : public platform::WebView {
 public:
  explicit ProxyView(std::shared_ptr<WebKitViews::Registry> registry) : registry_(std::move(registry)) {
    registry_->views.push_back(this);
    if (registry_->engine) handOver();
  }
  ~ProxyView() override {
    std::erase(registry_->views, this);
    std::erase(registry_->failed, this);
    // The engine's view goes first: nothing of it may reach this one after.
    inner_.reset();
  }
  ProxyView(const ProxyView&) = delete;
  ProxyView& operator=(const ProxyView&) = delete;

  void setViewport(platform::Rect r) override {
    viewport_ = r;
    if (inner_) inner_->setViewport(r);
  }
  platform::Rect viewport() const override { return viewport_; }

  void load(const std::string& url) override {
    registry_->open();
    if (inner_) {
      inner_->load(url);
      return;
    }
    wanted_ = url;
    // While the module opens, the load waits for it; once it could not be opened, it fails.
    if (registry_->opening()) waiting_ = true;
    else fail();
  }

  void stop() override {
    if (inner_) inner_->stop();
    waiting_ = false;
    std::erase(registry_->failed, this);
  }

  void fail() {
    waiting_ = false;
    if (std::find(registry_->failed.begin(), registry_->failed.end(), this) == registry_->failed.end())
      registry_->failed.push_back(this);
  }
  bool waiting() const { return waiting_; }

  void handOver() {
    inner_ = registry_->engine->create();
    inner_->setViewport(viewport_);
    complete_ = inner_->onComplete.connect([this](const std::string& title) { onComplete.emit(title); });
    error_ = inner_->onError.connect([this](const std::string& text) { onError.emit(text); });
    moving_ = inner_->onLocationChanging.connect([this](const std::string& target, bool byUser, bool& allow) {
      onLocationChanging.emit(target, byUser, allow);
    });
    if (std::exchange(waiting_, false)) inner_->load(wanted_);
  }

  const std::string& wanted() const { return wanted_; }

 private:
  std::shared_ptr<WebKitViews::Registry> registry_;
  platform::Rect viewport_;
  std::string wanted_;
  bool waiting_ = false;  // a load asked for while the module opens
  std::unique_ptr<platform::WebView> inner_;
  platform::Connection complete_, error_, moving_;
};

}  // namespace

void WebKitViews::Registry::open() {
  if (tried) return;
  tried = true;
  // The engine's libraries read the environment as they start: it is set
  // here, on the game's thread, as no other thread may change it under the
  // game (SDL reads it all along). Nothing reads the pages aloud, and without
  // an accessibility bus every page process would warn; a startup id is the
  // game window's, and GTK would only clear it.
  setenv("NO_AT_BRIDGE", "1", 0);
  // The page processes look for an accessibility bus of their own; an empty
  // address tells them there is none, instead of a warning on every start.
  setenv("WEBKIT_A11Y_BUS_ADDRESS", "", 0);
  unsetenv("DESKTOP_STARTUP_ID");
  opener = std::thread([this] {
    openModule();
    opened.store(true, std::memory_order_release);
  });
}

// On the opener's thread.
void WebKitViews::Registry::openModule() {
#ifdef MURKO_WEB_ENGINE_BUILT_IN
  murko_web_engine_warm_up();
  make = murko_web_engine_create;
  return;
#endif
  void* module = nullptr;
  std::vector<std::filesystem::path> candidates = moduleCandidates();
  for (const auto& path : candidates) {
    std::error_code ec;
    if (candidates.size() > 1 && !std::filesystem::exists(path, ec)) continue;
    // Bound now, so that a missing library shows here and not at some later
    // call; global, so that the module and the game share one copy of the
    // types they both use.
    module = dlopen(path.c_str(), RTLD_NOW | RTLD_GLOBAL);
    if (module) break;
    const char* e = dlerror();
    why = e ? e : path.string() + ": cannot be opened";
  }
  if (!module && why.empty()) {
    why = "no " + std::string(kWebEngineModule) + " beside the game";
    if (!candidates.empty())
      why += " (" + candidates.front().parent_path().string() + ") or in its ../lib/murko/engine";
  }
  if (!module) return;
  // The module stays open for good: GTK cannot be unloaded.
  make = reinterpret_cast<WebEngineFactory>(dlsym(module, kWebEngineFactory));
  if (!make) {
    const char* e = dlerror();
    why = e ? e : std::string(kWebEngineFactory) + " is missing from the module";
    return;
  }
  if (auto warmUp = reinterpret_cast<void (*)()>(dlsym(module, kWebEngineWarmUp))) warmUp();
}

// On the game's thread, once a pump: the module, once open, makes the engine.
void WebKitViews::Registry::settle() {
  if (!opener.joinable() || !opened.load(std::memory_order_acquire)) return;
  opener.join();
  if (make) engine.reset(make());
  if (!engine) {
    error = why.empty() ? "the module made no engine" : why;
    std::fprintf(stderr, "murko: web pages cannot be shown: the engine's module could not be opened: %s\n",
                 error.c_str());
    for (ProxyView* v : views)
      if (v->waiting()) v->fail();
    return;
  }
  auto waiting = views;
  for (ProxyView* v : waiting) v->handOver();
}

WebKitViews::WebKitViews() : registry_(std::make_shared<Registry>()) {}
WebKitViews::~WebKitViews() = default;

std::unique_ptr<platform::WebView> WebKitViews::create() { return std::make_unique<ProxyView>(registry_); }

bool WebKitViews::engineRunning() const { return registry_->engine && registry_->engine->engineRunning(); }

std::string WebKitViews::moduleError() const { return registry_->error; }

bool WebKitViews::idle() const {
  const Registry& r = *registry_;
  if (r.engine) return r.failed.empty() && r.engine->idle();
  return r.failed.empty() && std::none_of(r.views.begin(), r.views.end(), [](ProxyView* v) { return v->waiting(); });
}

void WebKitViews::pump() {
  Registry& r = *registry_;
  r.settle();
  if (r.engine) r.engine->pump();
  // Handlers may drop views, their own or others, and load again.
  auto failed = std::move(r.failed);
  r.failed.clear();
  for (ProxyView* v : failed)
    if (r.alive(v)) v->onError.emit("web pages cannot be shown on this desktop: " + v->wanted());
}

void WebKitViews::draw(SDL_Renderer* renderer, const StageView& view) {
  if (registry_->engine) registry_->engine->draw(renderer, view);
}

bool WebKitViews::pointer(platform::PointerType type, platform::Point p) {
  return registry_->engine && registry_->engine->pointer(type, p);
}

bool WebKitViews::wheel(platform::Point p, double dx, double dy) {
  return registry_->engine && registry_->engine->wheel(p, dx, dy);
}

bool WebKitViews::key(const SDL_Event& e) { return registry_->engine && registry_->engine->key(e); }

std::vector<SDL_Event> WebKitViews::takeUnusedKeys() {
  return registry_->engine ? registry_->engine->takeUnusedKeys() : std::vector<SDL_Event>{};
}

}  // namespace desktop
