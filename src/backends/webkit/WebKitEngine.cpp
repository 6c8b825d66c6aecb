#include "backends/desktop/WebEngine.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <deque>
#include <filesystem>
#include <map>
#include <optional>
#include <vector>

extern char** environ;

namespace desktop::webkit {

// The engine's side of desktop::WebKitViews (see there): each view is a
// WebKitWebView in a GtkOffscreenWindow, drawn into an SDL texture.
class WebKitViews : public WebEngine {
 public:
  WebKitViews();
  ~WebKitViews() override;
  WebKitViews(const WebKitViews&) = delete;
  WebKitViews& operator=(const WebKitViews&) = delete;

  std::unique_ptr<platform::WebView> create() override;
  void pump() override;
  void draw(SDL_Renderer* renderer, const StageView& view) override;
  bool pointer(platform::PointerType type, platform::Point stagePoint) override;
  bool wheel(platform::Point stagePoint, double dx, double dy) override;
  bool key(const SDL_Event& event) override;
  std::vector<SDL_Event> takeUnusedKeys() override;
  bool engineRunning() const override;
  bool idle() const override;
  struct Registry;

 private:
  std::shared_ptr<Registry> registry_;
};

namespace {

class WebKitView;

double nowMs() { return g_get_monotonic_time() / 1000.0; }

// How often a shown page is taken again when its widget stays blank (the
// engine composites it where the offscreen window cannot see).
constexpr double kSnapshotPeriodMs = 500;
// The engine's share of a frame: GLib's work is dispatched until this much
// time has gone (or this many dispatches), and the rest waits for the next
// frame, so the game goes on even if the engine has endless work queued.
constexpr double kPumpBudgetMs = 6;
constexpr int kDispatchesPerPump = 200;
// How long a load may go without a word from the engine before it is begun again.
constexpr double kUnansweredMs = 8000;
// A move the engine does not flag as the player's still counts as one when it
// comes this soon after a press on the view (a click handler that moves a
// moment later); one press stands for one move only.
constexpr double kPressCountsMs = 1000;

// The engine asks before every navigation of the page and of the frames
// inside it alike, and does not say which. The top page's own navigation API
// does, just before the engine asks: a script of ours, in a world of its own
// the page cannot see, passes each move of the top page on.
constexpr const char* kWorld = "murko";
constexpr const char* kTopMoveHandler = "murkoTopMove";
constexpr const char* kTopMoveScript =
    "if (window.navigation) navigation.addEventListener('navigate', function (e) {"
    "  if (!e.hashChange) window.webkit.messageHandlers.murkoTopMove.postMessage(e.destination.url);"
    "});";
// Moves of the top page told of and not yet asked for, at most.
constexpr std::size_t kTopMovesKept = 16;

// An address without its fragment, as the engine's request may not carry it.
std::string withoutFragment(const std::string& uri) { return uri.substr(0, uri.find('#')); }

std::string cacheHome() {
  if (const char* x = std::getenv("XDG_CACHE_HOME"); x && *x == '/') return x;
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.cache";
  return {};
}

// GTK's start (its display, settings and theme), which the game's side runs
// on the thread that opens the module (see murko_web_engine_warm_up), or the
// engine on its first pump when nothing did: 0 not yet, 1 up, 2 no display.
std::atomic<int> gtkStarted{0};

void startGtk() {
  if (gtkStarted.load()) return;
  // GTK would otherwise switch the whole process to the user's locale, and
  // numbers would be read and written differently.
  gtk_disable_setlocale();
  gtkStarted.store(gtk_init_check(nullptr, nullptr) ? 1 : 2);
}

// The engine is one per process: GTK starts once and never stops, and all
// views share one web context. It comes up in steps, one a pump, so that no
// frame takes all of it: the sandbox's probe with the website data, then the context.
struct Engine {
  enum class State { Off, Probing, Context, Ready, Failed };
  State state = State::Off;
  pid_t probe = -1;
  bool sandbox = false;
  std::string base;  // the cache and cookies' folder; empty: kept in memory
  WebKitWebsiteDataManager* data = nullptr;
  WebKitWebContext* context = nullptr;
  WebKitSettings* settings = nullptr;
  // The top page tells its moves (kTopMoveScript); without it every
  // navigation is taken for one of the top page, as the engine gives no other way.
  bool topMovesTold = false;

  void fail(const char* why) {
    state = State::Failed;
    std::fprintf(stderr, "murko: web pages cannot be shown: %s\n", why);
  }

  // Begins the start; step() completes it over later pumps, once the probe
  // of the sandbox has answered. Neither waits.
  void begin() {
    if (state != State::Off) return;
    startGtk();
    if (gtkStarted.load() != 1) {
      fail("GTK found no display");
      return;
    }
    // The engine's sandbox needs bubblewrap and namespaces the system may not
    // grant (containers often do not): try the same kind of sandbox first.
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    const char* argv[] = {
        "bwrap", "--unshare-user-try", "--unshare-pid", "--unshare-ipc", "--unshare-uts", "--ro-bind", "/",
        "/",     "--die-with-parent",  "true",          nullptr};
    if (posix_spawnp(&probe, "bwrap", &quiet, nullptr, const_cast<char**>(argv), environ) != 0) probe = -1;
    posix_spawn_file_actions_destroy(&quiet);
    state = State::Probing;
  }

  // One step of the start a pump; true when the engine has just come up.
  bool step() {
    switch (state) {
      case State::Probing: {
        int status = 0;
        pid_t got = probe < 0 ? -1 : waitpid(probe, &status, WNOHANG);
        if (got == 0) return false;
        probe = -1;
        sandbox = got > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
        makeData();  // a few milliseconds: with the probe's end
        state = State::Context;
        return false;
      }
      case State::Context:
        makeContext();
        state = State::Ready;
        return true;
      default:
        return false;
    }
  }

  void makeData() {
    base = cacheHome();
    base = base.empty() ? std::string() : base + "/murko/web";
    data = base.empty() ? webkit_website_data_manager_new_ephemeral()
                        : webkit_website_data_manager_new("base-cache-directory", (base + "/cache").c_str(),
                                                          "base-data-directory", (base + "/data").c_str(), nullptr);
    if (!base.empty()) {
      std::error_code ec;
      std::filesystem::create_directories(base, ec);
    }
  }

  void makeContext() {
    context = webkit_web_context_new_with_website_data_manager(data);
    g_object_unref(data);
    data = nullptr;
    if (!base.empty()) {
      webkit_cookie_manager_set_persistent_storage(webkit_web_context_get_cookie_manager(context),
                                                   (base + "/cookies.sqlite").c_str(),
                                                   WEBKIT_COOKIE_PERSISTENT_STORAGE_SQLITE);
    }
    webkit_web_context_set_cache_model(context, WEBKIT_CACHE_MODEL_DOCUMENT_BROWSER);
    if (sandbox) webkit_web_context_set_sandbox_enabled(context, TRUE);
    else std::fprintf(stderr, "murko: the web pages run without the engine's sandbox: this system does not allow it\n");

    // Plugins are gone from the engine altogether; scripts stay on, the ad
    // pages need them. The widget draws itself in software, so the offscreen
    // window holds its pixels.
    settings = webkit_settings_new_with_settings("enable-javascript", TRUE, "enable-developer-extras", FALSE,
                                                 "enable-write-console-messages-to-stdout", FALSE,
                                                 "javascript-can-open-windows-automatically", FALSE, nullptr);
    webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
    WebKitFeatureList* features = webkit_settings_get_all_features();
    for (gsize i = 0; i < webkit_feature_list_get_length(features); ++i) {
      WebKitFeature* f = webkit_feature_list_get(features, i);
      if (std::strcmp(webkit_feature_get_identifier(f), "NavigationAPI") != 0) continue;
      webkit_settings_set_feature_enabled(settings, f, TRUE);
      topMovesTold = true;
    }
    webkit_feature_list_unref(features);
  }
};

Engine& engine() {
  static Engine e;
  return e;
}

}  // namespace

struct WebKitViews::Registry {
  std::vector<WebKitView*> views;  // in the order made: later ones lie on top
  // An event waiting for the end of the pump's GLib work, so that no handler
  // of the game runs inside the engine's own callbacks.
  struct Event {
    WebKitView* view;
    bool error;
    std::string text;
  };
  std::vector<Event> events;
  double scale = 1;  // pixels per stage unit, as last drawn
  platform::Rect visible{0, 0, 640, 960};
  WebKitView* pressed = nullptr;
  bool stagePressed = false;
  // The keyboard's page, and what it has of the keys.
  WebKitView* focused = nullptr;
  // A text key's press, waiting for its text: SDL sends the key, then the
  // text it makes (through the input method, with shift and the layout).
  std::optional<SDL_Event> textKey;
  // The presses the page has not answered yet, oldest first: it gives back
  // the ones it has no use for, in order, and says nothing of the others.
  struct SentKey {
    guint keyval;
    guint32 time;
    SDL_Event origin;
  };
  std::deque<SentKey> sentKeys;
  std::vector<SDL_Event> unusedKeys;
  std::map<SDL_Scancode, guint> heldKeys;  // keys the page has seen go down, not up
  guint32 lastKeyTime = 0;
  int pumpsSinceLoad = -1;  // -1: no load asked for yet
  bool everDrawn = false;
  bool drawnSinceLoad = false;
  bool alive(WebKitView* v) const { return std::find(views.begin(), views.end(), v) != views.end(); }
};

namespace {

bool overlaps(const platform::Rect& a, const platform::Rect& b) {
  return a.x < b.right() && b.x < a.right() && a.y < b.bottom() && b.y < a.bottom();
}

class WebKitView : public platform::WebView {
 public:
  explicit WebKitView(std::shared_ptr<WebKitViews::Registry> registry)
      : registry_(std::move(registry)), life_(std::make_shared<bool>(true)) {
    registry_->views.push_back(this);
  }
  ~WebKitView() override {
    std::erase(registry_->views, this);
    if (registry_->pressed == this) registry_->pressed = nullptr;
    if (registry_->focused == this) {
      registry_->focused = nullptr;
      registry_->heldKeys.clear();
    }
    *life_ = false;
    if (snapshotCancel_) {
      g_cancellable_cancel(snapshotCancel_);
      g_object_unref(snapshotCancel_);
    }
    if (web_) g_signal_handlers_disconnect_by_data(web_, this);
    if (content_) {
      g_signal_handlers_disconnect_by_data(content_, this);
      g_object_unref(content_);
      content_ = nullptr;
    }
    if (window_) {
      g_signal_handlers_disconnect_by_data(window_, this);
      gtk_widget_destroy(window_);
    }
    if (texture_) SDL_DestroyTexture(texture_);
  }
  WebKitView(const WebKitView&) = delete;
  WebKitView& operator=(const WebKitView&) = delete;

  void setViewport(platform::Rect r) override {
    bool was = shown();
    viewport_ = r;
    // A view coming into sight is taken again: its last pixels may be old.
    if (!was && shown()) snapshotDue_ = true;
  }
  platform::Rect viewport() const override { return viewport_; }

  void load(const std::string& url) override {
    wanted_ = url;
    wantLoad_ = true;
    retried_ = false;
    if (registry_->pumpsSinceLoad < 0) registry_->pumpsSinceLoad = 0;
    // A view's first widget waits for the pump, which makes one a frame.
    if (engine().state == Engine::State::Ready && web_) startLoad();
  }

  void stop() override {
    wantLoad_ = false;
    loading_ = false;
    stopped_ = true;
    titlePending_ = false;
    if (web_) webkit_web_view_stop_loading(web_);
  }

  // Nothing asked of the engine is under way, nor any report of it waiting.
  bool idle() const { return !wantLoad_ && !titlePending_ && (!web_ || !webkit_web_view_is_loading(web_)); }

  bool shown() const { return viewport_.width > 0 && viewport_.height > 0 && overlaps(viewport_, registry_->visible); }

  // The engine has come up, or could not: do what was asked meanwhile.
  // `mayMake`: whether this view may make its widget now (one a pump, each
  // takes some milliseconds); it is used up when it does.
  void engineSettled(bool& mayMake) {
    if (!wantLoad_) return;
    if (engine().state == Engine::State::Ready) {
      if (!web_ && !std::exchange(mayMake, false)) return;
      startLoad();
    } else if (engine().state == Engine::State::Failed) {
      wantLoad_ = false;
      registry_->events.push_back({this, true, "web pages cannot be shown on this desktop: " + wanted_});
    }
  }

  // A load the engine has given no answer at all for a while (it can lose one
  // while its page process starts) is begun again once, on a widget of its
  // own; still nothing, and it fails, so the game can try again its own way.
  void checkAnswered(double now) {
    if (!web_ || !loading_ || answered_ || now - loadBegunMs_ < kUnansweredMs) return;
    if (!std::exchange(retried_, true)) {
      dropWidget();
      startLoad();
      return;
    }
    loading_ = false;
    answered_ = true;
    webkit_web_view_stop_loading(web_);
    skipFinish_ = true;
    queue(true, "the page gave no answer: " + wanted_);
  }

  void dropWidget() {
    if (snapshotCancel_) {
      g_cancellable_cancel(snapshotCancel_);
      g_object_unref(snapshotCancel_);
      snapshotCancel_ = nullptr;
    }
    if (web_) g_signal_handlers_disconnect_by_data(web_, this);
    if (content_) {
      g_signal_handlers_disconnect_by_data(content_, this);
      g_object_unref(content_);
      content_ = nullptr;
    }
    if (window_) {
      g_signal_handlers_disconnect_by_data(window_, this);
      gtk_widget_destroy(window_);
    }
    web_ = nullptr;
    window_ = nullptr;
    committed_ = false;
    drawable_ = false;
  }

  // The engine's draw of a page with nothing to show yet (its server has not
  // answered) waits for the page process, up to a second and a half, inside
  // a GLib dispatch of the game's thread. So GTK's draws of the widget are
  // let through only once its page has begun to arrive and the game shows
  // it; until then the widget draws nothing (the page loads all the same).
  bool mayDraw() const { return committed_ && shown(); }

  // After the pump's GLib work: a widget that may draw now is drawn afresh.
  void drawWhenDue() {
    bool may = web_ && mayDraw();
    if (may && !drawable_) {
      gtk_widget_queue_draw(GTK_WIDGET(web_));
      snapshotDue_ = true;
    }
    drawable_ = may;
  }

  // After the pump's GLib work: new pixels and due snapshots.
  void refresh(double now) {
    if (!web_ || !shown()) return;
    if (damaged_) {
      damaged_ = false;
      copyOffscreen();
    }
    if (!snapshotPending_ && (snapshotDue_ || (blank_ && now - lastSnapshotMs_ >= kSnapshotPeriodMs))) {
      snapshotDue_ = false;
      takeSnapshot(now);
    }
  }

  void draw(SDL_Renderer* renderer, const StageView& view) {
    if (!web_) return;
    resize(view.scale);
    if (!shown() || pixels_.empty()) return;
    if (!texture_ || textureW_ != pixelsW_ || textureH_ != pixelsH_) {
      if (texture_) SDL_DestroyTexture(texture_);
      texture_ = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, pixelsW_, pixelsH_);
      if (!texture_) return;
      textureW_ = pixelsW_;
      textureH_ = pixelsH_;
      SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
      pixelsNew_ = true;
    }
    if (pixelsNew_) {
      SDL_UpdateTexture(texture_, nullptr, pixels_.data(), pixelsW_ * 4);
      pixelsNew_ = false;
    }
    platform::Point a = view.toPixels({viewport_.x, viewport_.y});
    platform::Point b = view.toPixels({viewport_.right(), viewport_.bottom()});
    SDL_FRect dst{float(a.x), float(a.y), float(b.x - a.x), float(b.y - a.y)};
    SDL_RenderCopyF(renderer, texture_, nullptr, &dst);
  }

  // Input in stage units, handed to the page in its own pixels.
  void pointer(platform::PointerType type, platform::Point p) {
    if (!web_) return;
    double x = (p.x - viewport_.x) * zoom_, y = (p.y - viewport_.y) * zoom_;
    GdkEventType kind = type == platform::PointerType::Press     ? GDK_BUTTON_PRESS
                        : type == platform::PointerType::Release ? GDK_BUTTON_RELEASE
                                                                 : GDK_MOTION_NOTIFY;
    GdkEvent* e = gdk_event_new(kind);
    guint32 time = guint32(g_get_monotonic_time() / 1000);
    if (kind == GDK_MOTION_NOTIFY) {
      e->motion.time = time;
      e->motion.x = e->motion.x_root = x;
      e->motion.y = e->motion.y_root = y;
      e->motion.state = registry_->pressed == this ? GDK_BUTTON1_MASK : 0;
    } else {
      e->button.time = time;
      e->button.x = e->button.x_root = x;
      e->button.y = e->button.y_root = y;
      e->button.button = 1;
      e->button.state = kind == GDK_BUTTON_RELEASE ? GDK_BUTTON1_MASK : 0;
    }
    if (kind == GDK_BUTTON_PRESS) {
      gtk_widget_grab_focus(GTK_WIDGET(web_));
      lastPressMs_ = nowMs();
    }
    send(e);
    if (kind != GDK_MOTION_NOTIFY) snapshotDue_ = true;
  }

  void wheel(platform::Point p, double dx, double dy) {
    if (!web_) return;
    GdkEvent* e = gdk_event_new(GDK_SCROLL);
    e->scroll.time = guint32(g_get_monotonic_time() / 1000);
    e->scroll.x = e->scroll.x_root = (p.x - viewport_.x) * zoom_;
    e->scroll.y = e->scroll.y_root = (p.y - viewport_.y) * zoom_;
    e->scroll.direction = GDK_SCROLL_SMOOTH;
    // A wheel turned away from the user (positive y in SDL) scrolls the page up.
    e->scroll.delta_x = dx;
    e->scroll.delta_y = -dy;
    send(e);
    snapshotDue_ = true;
  }

  // Keyboard focus comes and goes as a window's own would: the page shows
  // its caret and hears of focus and blur. It is told to the view itself:
  // the offscreen window, told, would ask the X server about a window it has not.
  void focus(bool in) {
    if (!web_) return;
    if (in) gtk_widget_grab_focus(GTK_WIDGET(web_));
    GdkWindow* window = gtk_widget_get_window(GTK_WIDGET(web_));
    if (!window) return;
    GdkEvent* e = gdk_event_new(GDK_FOCUS_CHANGE);
    e->focus_change.window = GDK_WINDOW(g_object_ref(window));
    e->focus_change.send_event = TRUE;
    e->focus_change.in = in;
    gtk_widget_send_focus_change(GTK_WIDGET(web_), e);
    gdk_event_free(e);
  }

  // A key for the page, as GDK would deliver it. A press with an origin
  // comes back to the game if the page has no use for it.
  void keyEvent(bool press, guint keyval, guint state, const SDL_Event* origin) {
    if (!web_) return;
    GdkEvent* e = gdk_event_new(press ? GDK_KEY_PRESS : GDK_KEY_RELEASE);
    // Unique times tell the presses apart when they come back.
    WebKitViews::Registry& r = *registry_;
    r.lastKeyTime = std::max(guint32(g_get_monotonic_time() / 1000), r.lastKeyTime + 1);
    e->key.time = r.lastKeyTime;
    e->key.state = state;
    e->key.keyval = keyval;
    char text[8] = {};
    if (gunichar c = gdk_keyval_to_unicode(keyval); c && !g_unichar_iscntrl(c))
      e->key.length = g_unichar_to_utf8(c, text);
    e->key.string = g_strdup(text);
    // The key's place on the keyboard, for the page's event.code.
    GdkKeymapKey* keys = nullptr;
    gint n = 0;
    if (gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(gtk_widget_get_display(window_)), keyval, &keys,
                                          &n) &&
        n > 0) {
      e->key.hardware_keycode = guint16(keys[0].keycode);
      e->key.group = guint8(keys[0].group);
    }
    g_free(keys);
    if (press && origin) {
      r.sentKeys.push_back({keyval, e->key.time, *origin});
      // A page that never answers (a hung process) does not keep them all.
      while (r.sentKeys.size() > 64) r.sentKeys.pop_front();
    }
    send(e, true);
  }

 private:
  void send(GdkEvent* e, bool keyboard = false) {
    GdkWindow* window = gtk_widget_get_window(GTK_WIDGET(web_));
    if (!window) {
      gdk_event_free(e);
      return;
    }
    // The event frees what it holds: the window reference is its own.
    e->any.window = GDK_WINDOW(g_object_ref(window));
    e->any.send_event = TRUE;
    if (GdkSeat* seat = gdk_display_get_default_seat(gdk_window_get_display(window))) {
      GdkDevice* device = keyboard ? gdk_seat_get_keyboard(seat) : gdk_seat_get_pointer(seat);
      gdk_event_set_device(e, device);
      gdk_event_set_source_device(e, device);
    }
    gtk_widget_event(GTK_WIDGET(web_), e);
    gdk_event_free(e);
  }

  // A key the page had no use for: the engine hands it to the window, as it
  // would to a browser's. The press goes back to the game; the view is told
  // the event was passed on, as the window would tell it, so that it takes
  // the next key itself again.
  static gboolean onUnusedKey(GtkWidget*, GdkEventKey* e, gpointer data) {
    auto* self = static_cast<WebKitView*>(data);
    WebKitViews::Registry& r = *self->registry_;
    if (e->type == GDK_KEY_PRESS) {
      for (auto it = r.sentKeys.begin(); it != r.sentKeys.end(); ++it) {
        if (it->keyval != e->keyval || it->time != e->time) continue;
        r.unusedKeys.push_back(it->origin);
        // Those sent before it were answered already: the page used them.
        r.sentKeys.erase(r.sentKeys.begin(), it + 1);
        break;
      }
    }
    gtk_widget_event(GTK_WIDGET(self->web_), reinterpret_cast<GdkEvent*>(e));
    return TRUE;
  }

  void make() {
    Engine& en = engine();
    // The views share one page process: each of its own would cost some
    // hundred megabytes for pages of a few kilobytes.
    WebKitWebView* related = nullptr;
    for (WebKitView* v : registry_->views)
      if (v != this && v->web_) related = v->web_;
    // Each view its own, so that its page's messages come to it.
    content_ = webkit_user_content_manager_new();
    if (en.topMovesTold) {
      g_signal_connect(content_, (std::string("script-message-received::") + kTopMoveHandler).c_str(),
                       G_CALLBACK(onTopMove), this);
      webkit_user_content_manager_register_script_message_handler_in_world(content_, kTopMoveHandler, kWorld);
      WebKitUserScript* script =
          webkit_user_script_new_for_world(kTopMoveScript, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                           WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, kWorld, nullptr, nullptr);
      webkit_user_content_manager_add_script(content_, script);
      webkit_user_script_unref(script);
    }
    web_ = WEBKIT_WEB_VIEW(related ? g_object_new(WEBKIT_TYPE_WEB_VIEW, "related-view", related, "settings",
                                                  en.settings, "user-content-manager", content_, nullptr)
                                   : g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", en.context, "settings",
                                                  en.settings, "user-content-manager", content_, nullptr));
    topMoves_.clear();
    provisional_ = false;
    window_ = gtk_offscreen_window_new();
    gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(web_));
    widgetW_ = std::max(1, int(std::lround(std::max(1.0, viewport_.width) * registry_->scale)));
    widgetH_ = std::max(1, int(std::lround(std::max(1.0, viewport_.height) * registry_->scale)));
    zoom_ = registry_->scale;
    gtk_window_set_default_size(GTK_WINDOW(window_), widgetW_, widgetH_);
    gtk_widget_set_size_request(GTK_WIDGET(web_), widgetW_, widgetH_);
    webkit_web_view_set_zoom_level(web_, zoom_);
    // The game's own input method (SDL's) makes the text; the page takes it
    // as it comes.
    webkit_web_view_set_input_method_context(web_, nullptr);
    g_signal_connect(window_, "key-press-event", G_CALLBACK(onUnusedKey), this);
    g_signal_connect(window_, "key-release-event", G_CALLBACK(onUnusedKey), this);
    g_signal_connect(web_, "load-changed", G_CALLBACK(onLoadChanged), this);
    g_signal_connect(web_, "load-failed", G_CALLBACK(onLoadFailed), this);
    g_signal_connect(web_, "decide-policy", G_CALLBACK(onDecidePolicy), this);
    g_signal_connect(web_, "create", G_CALLBACK(onCreate), this);
    g_signal_connect(web_, "web-process-terminated", G_CALLBACK(onTerminated), this);
    g_signal_connect(window_, "damage-event", G_CALLBACK(onDamage), this);
    g_signal_connect(web_, "draw", G_CALLBACK(onDraw), this);
    committed_ = false;
    drawable_ = false;
    gtk_widget_show_all(window_);
  }

  void startLoad() {
    if (!web_) make();
    wantLoad_ = false;
    loading_ = true;
    skipFinish_ = false;
    titlePending_ = false;
    ++generation_;
    loadBegunMs_ = nowMs();
    answered_ = false;
    judged_ = false;
    stopped_ = false;
    webkit_web_view_load_uri(web_, wanted_.c_str());
    // The engine's own spelling of the address, to know its first request for ours.
    const gchar* uri = webkit_web_view_get_uri(web_);
    ownUri_ = uri ? uri : wanted_;
    ownPending_ = true;
  }

  // The widget follows the rectangle in output pixels; the zoom keeps the
  // page laid out in stage units, so it asks for the same width the game gave.
  void resize(double scale) {
    if (viewport_.width <= 0 || viewport_.height <= 0) return;
    int w = std::max(1, int(std::lround(viewport_.width * scale)));
    int h = std::max(1, int(std::lround(viewport_.height * scale)));
    if (w == widgetW_ && h == widgetH_ && scale == zoom_) return;
    widgetW_ = w;
    widgetH_ = h;
    zoom_ = scale;
    gtk_widget_set_size_request(GTK_WIDGET(web_), w, h);
    gtk_window_resize(GTK_WINDOW(window_), w, h);
    webkit_web_view_set_zoom_level(web_, scale);
    snapshotDue_ = true;
  }

  void keepPixels(cairo_surface_t* source, int w, int h) {
    if (w <= 0 || h <= 0) return;
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(image);
    cairo_set_source_surface(cr, source, 0, 0);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(image);
    const unsigned char* data = cairo_image_surface_get_data(image);
    int stride = cairo_image_surface_get_stride(image);
    pixels_.resize(std::size_t(w) * h * 4);
    bool anything = false;
    for (int row = 0; row < h; ++row) {
      const unsigned char* from = data + std::size_t(row) * stride;
      unsigned char* to = pixels_.data() + std::size_t(row) * w * 4;
      std::memcpy(to, from, std::size_t(w) * 4);
      // Cairo's alpha is premultiplied, SDL blends straight alpha (every
      // renderer can): the see-through parts of a page are divided back.
      for (int i = 0; i < w * 4; i += 4) {
        unsigned a = to[i + 3];
        if (a != 0) anything = true;
        if (a == 0 || a == 255) continue;
        for (int c = 0; c < 3; ++c) to[i + c] = std::uint8_t(std::min(255u, (to[i + c] * 255u + a / 2) / a));
      }
    }
    cairo_surface_destroy(image);
    pixelsW_ = w;
    pixelsH_ = h;
    pixelsNew_ = true;
    blankCopy_ = !anything;
  }

  void copyOffscreen() {
    cairo_surface_t* s = gtk_offscreen_window_get_surface(GTK_OFFSCREEN_WINDOW(window_));
    if (!s) return;
    std::vector<unsigned char> previous;
    // A blank widget (the page composited elsewhere) must not wipe a good
    // snapshot: keep the old pixels and take the page by snapshots instead.
    if (blank_ && !pixels_.empty()) previous = pixels_;
    int oldW = pixelsW_, oldH = pixelsH_;
    keepPixels(s, widgetW_, widgetH_);
    if (blankCopy_ && !previous.empty()) {
      pixels_ = std::move(previous);
      pixelsW_ = oldW;
      pixelsH_ = oldH;
    }
    if (blankCopy_ && !loading_) blank_ = true;
    else if (!blankCopy_) blank_ = false;
  }

  // What an answer of the engine needs to find its view, if that still lives.
  struct Ticket {
    std::weak_ptr<bool> life;
    WebKitView* view;
    int generation = 0;
  };

  void takeSnapshot(double now) {
    lastSnapshotMs_ = now;
    snapshotPending_ = true;
    if (!snapshotCancel_) snapshotCancel_ = g_cancellable_new();
    webkit_web_view_get_snapshot(web_, WEBKIT_SNAPSHOT_REGION_VISIBLE, WEBKIT_SNAPSHOT_OPTIONS_NONE, snapshotCancel_,
                                 onSnapshot, new Ticket{life_, this});
  }

  static void onSnapshot(GObject* source, GAsyncResult* result, gpointer data) {
    std::unique_ptr<Ticket> ticket(static_cast<Ticket*>(data));
    GError* error = nullptr;
    cairo_surface_t* s = webkit_web_view_get_snapshot_finish(WEBKIT_WEB_VIEW(source), result, &error);
    auto life = ticket->life.lock();
    if (!life || !*life) {
      if (s) cairo_surface_destroy(s);
      if (error) g_error_free(error);
      return;
    }
    WebKitView* self = ticket->view;
    self->snapshotPending_ = false;
    if (error) {
      g_error_free(error);
      return;
    }
    int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    // Only a snapshot with something in it replaces what is shown.
    std::vector<unsigned char> previous = self->pixels_;
    int oldW = self->pixelsW_, oldH = self->pixelsH_;
    self->keepPixels(s, w, h);
    if (self->blankCopy_ && !previous.empty()) {
      self->pixels_ = std::move(previous);
      self->pixelsW_ = oldW;
      self->pixelsH_ = oldH;
    }
    cairo_surface_destroy(s);
  }

  // The one report of a load; `always` for what ends a page already shown.
  void queue(bool error, std::string text, bool always = false) {
    if (judged_ && !always) return;
    judged_ = true;
    registry_->events.push_back({this, error, std::move(text)});
  }

  // Ahead of the engine's own draw; true keeps it from running.
  static gboolean onDraw(GtkWidget*, cairo_t*, gpointer self) { return !static_cast<WebKitView*>(self)->mayDraw(); }

  static gboolean onDamage(GtkWidget*, GdkEventExpose*, gpointer self) {
    static_cast<WebKitView*>(self)->damaged_ = true;
    return FALSE;
  }

  static void onLoadChanged(WebKitWebView* web, WebKitLoadEvent event, gpointer data) {
    auto* self = static_cast<WebKitView*>(data);
    if (event == WEBKIT_LOAD_STARTED) {
      self->provisional_ = true;
      self->loading_ = true;
      ++self->generation_;
      self->titlePending_ = false;
      return;
    }
    if (event == WEBKIT_LOAD_REDIRECTED) return;
    self->provisional_ = false;
    if (event == WEBKIT_LOAD_COMMITTED) {
      self->committed_ = true;
      self->answered_ = true;
      self->ownPending_ = false;
      // What the page before told of its moves is void with it.
      self->topMoves_.clear();
    }
    if (event != WEBKIT_LOAD_FINISHED) return;
    self->answered_ = true;
    bool skip = self->skipFinish_ || !self->loading_;
    self->skipFinish_ = false;
    self->loading_ = false;
    self->snapshotDue_ = true;
    // An address the engine refuses to fetch (a blocked port) ends on a blank
    // page, whatever the engine said of it on the way (it may call the
    // refusal a cancel): unless the game stopped the load, that is its error.
    const gchar* uri = webkit_web_view_get_uri(web);
    if (uri && std::strcmp(uri, "about:blank") == 0 && self->wanted_ != "about:blank") {
      if (!self->stopped_) self->queue(true, "the engine refused the address " + self->wanted_);
      return;
    }
    if (skip) return;
    guint status = 0;
    if (WebKitWebResource* main = webkit_web_view_get_main_resource(web))
      if (WebKitURIResponse* response = webkit_web_resource_get_response(main))
        status = webkit_uri_response_get_status_code(response);
    if (status >= 400) {
      self->queue(true, "HTTP " + std::to_string(status));
      return;
    }
    const gchar* title = webkit_web_view_get_title(web);
    if (title && *title) {
      self->queue(false, title);
      return;
    }
    // The title may reach this side after the finish: ask the page itself.
    self->titlePending_ = true;
    webkit_web_view_evaluate_javascript(web, "document.title", -1, nullptr, nullptr, nullptr, onTitle,
                                        new Ticket{self->life_, self, self->generation_});
  }

  static void onTitle(GObject* source, GAsyncResult* result, gpointer data) {
    std::unique_ptr<Ticket> ticket(static_cast<Ticket*>(data));
    GError* error = nullptr;
    JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, &error);
    std::string title;
    if (value) {
      if (jsc_value_is_string(value)) {
        gchar* text = jsc_value_to_string(value);
        title = text ? text : "";
        g_free(text);
      }
      g_object_unref(value);
    }
    if (error) g_error_free(error);
    auto life = ticket->life.lock();
    if (!life || !*life) return;
    WebKitView* self = ticket->view;
    // A load begun since has the say now.
    if (ticket->generation != self->generation_ || !self->titlePending_) return;
    self->titlePending_ = false;
    self->queue(false, title);
  }

  static gboolean onLoadFailed(WebKitWebView*, WebKitLoadEvent, gchar* uri, GError* error, gpointer data) {
    auto* self = static_cast<WebKitView*>(data);
    self->provisional_ = false;
    self->answered_ = true;
    self->skipFinish_ = true;
    // Our own stop, a new load over this one, or a move the game kept: no failure.
    bool ours =
        g_error_matches(error, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED) ||
        g_error_matches(error, WEBKIT_POLICY_ERROR, WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE);
    if (!ours && self->loading_) self->queue(true, std::string(error->message) + ": " + (uri ? uri : ""));
    self->loading_ = false;
    return TRUE;  // no error page of the engine's own
  }

  static void onTerminated(WebKitWebView*, WebKitWebProcessTerminationReason, gpointer data) {
    auto* self = static_cast<WebKitView*>(data);
    self->loading_ = false;
    self->skipFinish_ = false;
    self->pixels_.clear();
    // A page that is gone answers no keys.
    if (self->registry_->focused == self) self->registry_->focused = nullptr;
    self->queue(true, "the page's process ended", true);
  }

  // Asks the game before every move of the page; true when it may go.
  bool askToMove(const std::string& target, bool byUser) {
    bool allow = true;
    onLocationChanging.emit(target, byUser, allow);
    return allow;
  }

  // The top page is about to move there (kTopMoveScript).
  static void onTopMove(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer data) {
    auto* self = static_cast<WebKitView*>(data);
    JSCValue* value = webkit_javascript_result_get_js_value(result);
    if (!value || !jsc_value_is_string(value)) return;
    gchar* text = jsc_value_to_string(value);
    if (self->topMoves_.size() >= kTopMovesKept) self->topMoves_.pop_front();
    self->topMoves_.push_back(withoutFragment(text ? text : ""));
    g_free(text);
  }

  // Whether a navigation the engine asks about is one of the top page rather
  // than of a frame inside it. A redirect belongs to the top page while its
  // own load is still on the way; any other move the page told of first.
  bool isTopMove(const std::string& target, bool redirect) {
    if (!engine().topMovesTold) return true;
    if (redirect) return provisional_;
    auto it = std::find(topMoves_.begin(), topMoves_.end(), withoutFragment(target));
    if (it == topMoves_.end()) return false;
    topMoves_.erase(topMoves_.begin(), it + 1);
    return true;
  }

  // The top page's answer has come for a load nobody asked the game about:
  // a move the page's navigation API keeps from it (a frame of another site
  // moving the top page). The game is asked now, late, before the page
  // shows; false when it keeps the page where it is.
  bool askUntold(WebKitURIRequest* request) {
    if (!engine().topMovesTold || ownPending_ || !request) return true;
    const gchar* uri = webkit_uri_request_get_uri(request);
    std::string target = uri ? uri : "";
    if (target.empty() || target == letGo_) return true;
    letGo_ = target;
    bool allow = askToMove(target, false);
    if (!registry_->alive(this)) return true;
    if (allow) moving();
    return allow;
  }

  static gboolean onDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                 gpointer data) {
    auto* self = static_cast<WebKitView*>(data);
    if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) {
      // A response is not yet an answer: a page that commits nothing after
      // it (a server that sent its head and hung) is begun again as one
      // that sent nothing.
      auto* response = WEBKIT_RESPONSE_POLICY_DECISION(decision);
      bool main = webkit_response_policy_decision_is_main_frame_main_resource(response);
      if (main && !self->askUntold(webkit_response_policy_decision_get_request(response))) {
        webkit_policy_decision_ignore(decision);
        return TRUE;
      }
      if (main && !webkit_response_policy_decision_is_mime_type_supported(response)) {
        webkit_policy_decision_ignore(decision);
        if (self->loading_) self->queue(true, "the engine cannot show this page");
        self->loading_ = false;
        self->skipFinish_ = true;
        return TRUE;
      }
      return FALSE;
    }
    WebKitNavigationAction* action =
        webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    WebKitURIRequest* request = webkit_navigation_action_get_request(action);
    std::string target = webkit_uri_request_get_uri(request) ? webkit_uri_request_get_uri(request) : "";
    bool redirect = webkit_navigation_action_is_redirect(action);
    // The game's own load is no move it has to be asked about.
    // The engine may ask more than once while it starts that load over (as
    // when the shared page process is still coming up): it stays the game's
    // own until the page commits.
    if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && self->ownPending_ && !redirect &&
        target == self->ownUri_)
      return FALSE;
    // The blank page the engine puts in place of a load it refused is its
    // own, no move of the page's.
    if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && target == "about:blank" &&
        self->wanted_ != "about:blank" && !webkit_navigation_action_is_user_gesture(action))
      return FALSE;
    // A frame inside the page loading its own content is no move of the page.
    const gchar* frame = webkit_navigation_action_get_frame_name(action);
    if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && frame && *frame && !redirect) return FALSE;
    if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && !self->isTopMove(target, redirect)) return FALSE;
    self->ownPending_ = false;
    self->letGo_ = target;
    g_object_ref(decision);
    bool allow = self->askToMove(target, self->byUser(action));
    // The handler may have dropped the view; the decision still needs an answer.
    if (!self->registry_->alive(self)) self = nullptr;
    if (!allow) {
      webkit_policy_decision_ignore(decision);
    } else if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
      // There is no second window: a page opened for a new one loads here.
      webkit_policy_decision_ignore(decision);
      if (self) self->loadHere(request, target);
    } else {
      // A move let go is a load the game waits for, as its own are.
      if (self) self->moving();
      webkit_policy_decision_use(decision);
    }
    g_object_unref(decision);
    return TRUE;
  }

  // window.open: the engine asks for a new view, with no decision before.
  // There is no second window: the game is asked as for any move, and a page
  // let go loads here.
  static GtkWidget* onCreate(WebKitWebView*, WebKitNavigationAction* action, gpointer data) {
    auto* self = static_cast<WebKitView*>(data);
    WebKitURIRequest* request = webkit_navigation_action_get_request(action);
    const gchar* uri = request ? webkit_uri_request_get_uri(request) : nullptr;
    if (!uri || !*uri) return nullptr;
    std::string target = uri;
    g_object_ref(request);
    bool allow = self->askToMove(target, self->byUser(action));
    if (allow && self->registry_->alive(self)) self->loadHere(request, target);
    g_object_unref(request);
    return nullptr;
  }

  // Whether the player started the move: the engine says so for a tap on a
  // link or a click's handler; a press on the view just before counts too, once.
  bool byUser(WebKitNavigationAction* action) {
    bool pressed = nowMs() - lastPressMs_ <= kPressCountsMs;
    if (!webkit_navigation_action_is_user_gesture(action) && !pressed) return false;
    lastPressMs_ = -kPressCountsMs * 2;
    return true;
  }

  // A page the game let the view go to, in place of a new window.
  void loadHere(WebKitURIRequest* request, const std::string& target) {
    moving();
    webkit_web_view_load_request(web_, request);
    const gchar* uri = webkit_web_view_get_uri(web_);
    ownUri_ = uri ? uri : target;
    ownPending_ = true;
  }

  // The view goes on to a new page, and the game waits for its end.
  void moving() {
    loading_ = true;
    skipFinish_ = false;
    judged_ = false;
    stopped_ = false;
  }

  std::shared_ptr<WebKitViews::Registry> registry_;
  std::shared_ptr<bool> life_;
  platform::Rect viewport_;
  GtkWidget* window_ = nullptr;
  WebKitWebView* web_ = nullptr;
  std::string wanted_;
  bool wantLoad_ = false;
  bool loading_ = false;     // a load the game waits for is under way
  bool skipFinish_ = false;  // the next finish ends a load already judged
  std::string ownUri_;
  bool ownPending_ = false;
  WebKitUserContentManager* content_ = nullptr;
  std::deque<std::string> topMoves_;  // moves the top page told of, the oldest first
  bool provisional_ = false;          // the top page's load has begun and has not yet arrived
  std::string letGo_;                 // the last move of the top page the game was asked about
  double loadBegunMs_ = 0;
  bool answered_ = false;  // the engine has said anything of the load: a response, a commit, an end
  bool retried_ = false;   // the load was begun again once for want of an answer
  // The game has had its one report of the load (an end or an error): the
  // engine's own afterthoughts, such as the blank page it shows in place of
  // one it refused, are not reported again.
  bool judged_ = false;
  bool stopped_ = false;    // the game stopped the load: nothing more of it is reported
  bool committed_ = false;  // the widget has had a page begin to arrive
  bool drawable_ = false;   // mayDraw() as of the last pump
  double lastPressMs_ = -kPressCountsMs * 2;
  int generation_ = 0;  // counts the loads begun, so late answers for old ones are dropped
  bool titlePending_ = false;
  int widgetW_ = 0, widgetH_ = 0;
  double zoom_ = 1;
  bool damaged_ = false;
  bool blank_ = false;      // the widget shows nothing: the page comes by snapshots
  bool blankCopy_ = false;  // the last copy held no pixel at all
  bool snapshotDue_ = false;
  bool snapshotPending_ = false;
  double lastSnapshotMs_ = 0;
  GCancellable* snapshotCancel_ = nullptr;
  std::vector<unsigned char> pixels_;
  int pixelsW_ = 0, pixelsH_ = 0;
  bool pixelsNew_ = false;
  SDL_Texture* texture_ = nullptr;
  int textureW_ = 0, textureH_ = 0;
};

WebKitView* topViewAt(const WebKitViews::Registry& r, platform::Point p) {
  for (std::size_t i = r.views.size(); i-- > 0;)
    if (r.views[i]->shown() && r.views[i]->viewport().contains(p)) return r.views[i];
  return nullptr;
}

// The keyboard goes to `v` (or to the game, with none); the page that had it
// sees its held keys let go, and a blur.
void focusOn(WebKitViews::Registry& r, WebKitView* v) {
  if (r.focused == v) return;
  if (WebKitView* old = r.focused) {
    for (auto& [code, keyval] : r.heldKeys) old->keyEvent(false, keyval, 0, nullptr);
    old->focus(false);
  }
  r.heldKeys.clear();
  r.textKey.reset();
  r.focused = v;
  if (v) v->focus(true);
}

guint modifiers(Uint16 mod) {
  guint state = 0;
  if (mod & KMOD_SHIFT) state |= GDK_SHIFT_MASK;
  if (mod & KMOD_CTRL) state |= GDK_CONTROL_MASK;
  if (mod & KMOD_ALT) state |= GDK_MOD1_MASK;
  if (mod & KMOD_GUI) state |= GDK_SUPER_MASK | GDK_MOD4_MASK;
  if (mod & KMOD_CAPS) state |= GDK_LOCK_MASK;
  if (mod & KMOD_NUM) state |= GDK_MOD2_MASK;
  return state;
}

// The keys that move, edit or leave: the page takes them as keys, not as text.
guint controlKeyval(SDL_Keycode sym, Uint16 mod) {
  switch (sym) {
    case SDLK_RETURN:
      return GDK_KEY_Return;
    case SDLK_KP_ENTER:
      return GDK_KEY_KP_Enter;
    case SDLK_BACKSPACE:
      return GDK_KEY_BackSpace;
    case SDLK_DELETE:
      return GDK_KEY_Delete;
    case SDLK_TAB:
      return mod & KMOD_SHIFT ? GDK_KEY_ISO_Left_Tab : GDK_KEY_Tab;
    case SDLK_LEFT:
      return GDK_KEY_Left;
    case SDLK_RIGHT:
      return GDK_KEY_Right;
    case SDLK_UP:
      return GDK_KEY_Up;
    case SDLK_DOWN:
      return GDK_KEY_Down;
    case SDLK_HOME:
      return GDK_KEY_Home;
    case SDLK_END:
      return GDK_KEY_End;
    case SDLK_PAGEUP:
      return GDK_KEY_Page_Up;
    case SDLK_PAGEDOWN:
      return GDK_KEY_Page_Down;
    case SDLK_INSERT:
      return GDK_KEY_Insert;
    default:
      break;
  }
  // F11 is the window's (fullscreen), and never the page's.
  if (sym >= SDLK_F1 && sym <= SDLK_F12 && sym != SDLK_F11) return GDK_KEY_F1 + (sym - SDLK_F1);
  return 0;
}

// Whether the key writes text (then SDL's text event carries what it writes).
bool writes(SDL_Keycode sym, Uint16 mod) {
  if ((sym >= 0x20 && sym < 0x7f) || (sym >= 0xa0 && !(sym & SDLK_SCANCODE_MASK))) return true;
  switch (sym) {
    case SDLK_KP_DIVIDE:
    case SDLK_KP_MULTIPLY:
    case SDLK_KP_MINUS:
    case SDLK_KP_PLUS:
      return true;
    default:
      break;
  }
  return (mod & KMOD_NUM) && ((sym >= SDLK_KP_1 && sym <= SDLK_KP_0) || sym == SDLK_KP_PERIOD);
}

// The keypad's text keys, as their characters.
gunichar keypadChar(SDL_Keycode sym) {
  switch (sym) {
    case SDLK_KP_DIVIDE:
      return '/';
    case SDLK_KP_MULTIPLY:
      return '*';
    case SDLK_KP_MINUS:
      return '-';
    case SDLK_KP_PLUS:
      return '+';
    case SDLK_KP_PERIOD:
      return '.';
    case SDLK_KP_0:
      return '0';
    default:
      break;
  }
  if (sym >= SDLK_KP_1 && sym <= SDLK_KP_9) return gunichar('1' + (sym - SDLK_KP_1));
  return gunichar(sym);
}

}  // namespace

WebKitViews::WebKitViews() : registry_(std::make_shared<Registry>()) {}
WebKitViews::~WebKitViews() = default;

std::unique_ptr<platform::WebView> WebKitViews::create() { return std::make_unique<WebKitView>(registry_); }

bool WebKitViews::engineRunning() const { return engine().state == Engine::State::Ready; }

bool WebKitViews::idle() const {
  const Registry& r = *registry_;
  return r.events.empty() && std::all_of(r.views.begin(), r.views.end(), [](WebKitView* v) { return v->idle(); });
}

void WebKitViews::pump() {
  Engine& en = engine();
  Registry& r = *registry_;
  // The engine starts once a picture has been drawn since the first load
  // (or, with nothing ever drawn, a frame later), so the game's first picture
  // is not held up by it.
  if (en.state == Engine::State::Off && r.pumpsSinceLoad >= 0 &&
      (r.drawnSinceLoad || (!r.everDrawn && ++r.pumpsSinceLoad > 1))) {
    en.begin();
  }
  bool cameUp = en.step();
  // Loads asked for before the engine was up, or views still without a
  // widget: one widget a pump.
  if (en.state == Engine::State::Failed || en.state == Engine::State::Ready) {
    bool mayMake = !cameUp;
    auto views = r.views;
    for (WebKitView* v : views)
      if (r.alive(v)) v->engineSettled(mayMake);
  }
  if (en.state == Engine::State::Ready) {
    double begun = nowMs();
    for (int i = 0;
         i < kDispatchesPerPump && nowMs() - begun < kPumpBudgetMs && g_main_context_iteration(nullptr, FALSE); ++i) {}
    double now = nowMs();
    for (WebKitView* v : r.views) {
      v->checkAnswered(now);
      v->drawWhenDue();
      v->refresh(now);
    }
  }
  // Handlers may drop views, their own or others, and load again.
  auto events = std::move(r.events);
  r.events.clear();
  for (auto& e : events) {
    if (!r.alive(e.view)) continue;
    if (e.error) e.view->onError.emit(e.text);
    else e.view->onComplete.emit(e.text);
  }
}

void WebKitViews::draw(SDL_Renderer* renderer, const StageView& view) {
  Registry& r = *registry_;
  r.scale = view.scale;
  r.visible = view.visibleStageRect();
  r.everDrawn = true;
  if (r.pumpsSinceLoad >= 0) r.drawnSinceLoad = true;
  SDL_Rect clip = view.screen;
  SDL_bool wasClipped = SDL_RenderIsClipEnabled(renderer);
  SDL_Rect oldClip;
  SDL_RenderGetClipRect(renderer, &oldClip);
  SDL_RenderSetClipRect(renderer, &clip);
  for (WebKitView* v : r.views) v->draw(renderer, view);
  SDL_RenderSetClipRect(renderer, wasClipped ? &oldClip : nullptr);
}

bool WebKitViews::pointer(platform::PointerType type, platform::Point p) {
  Registry& r = *registry_;
  using platform::PointerType;
  if (type == PointerType::Press) {
    r.stagePressed = false;
    WebKitView* v = topViewAt(r, p);
    // The keyboard follows the press: to the page, or back to the game.
    focusOn(r, v);
    if (!v) {
      r.stagePressed = true;
      return false;
    }
    r.pressed = v;
    v->pointer(type, p);
    return true;
  }
  if (r.stagePressed) {
    if (type == PointerType::Release) r.stagePressed = false;
    return false;
  }
  WebKitView* v = r.pressed ? r.pressed : topViewAt(r, p);
  if (type == PointerType::Release) r.pressed = nullptr;
  if (!v) return false;
  // A view parked while pressed takes no more input.
  if (!v->shown()) return false;
  v->pointer(type, p);
  return true;
}

bool WebKitViews::wheel(platform::Point p, double dx, double dy) {
  WebKitView* v = topViewAt(*registry_, p);
  if (!v) return false;
  v->wheel(p, dx, dy);
  return true;
}

bool WebKitViews::key(const SDL_Event& e) {
  Registry& r = *registry_;
  // A page parked or closed since it was pressed has the keyboard no more.
  if (r.focused && !r.focused->shown()) focusOn(r, nullptr);
  WebKitView* v = r.focused;
  if (!v) return false;
  switch (e.type) {
    case SDL_KEYDOWN: {
      SDL_Keycode sym = e.key.keysym.sym;
      Uint16 mod = e.key.keysym.mod;
      r.textKey.reset();  // a text key that brought no text (an input method's) is gone
      // Escape is how a player gets out: it is the game's, and leaves the page.
      if (sym == SDLK_ESCAPE || sym == SDLK_AC_BACK) {
        focusOn(r, nullptr);
        return false;
      }
      guint keyval = controlKeyval(sym, mod);
      bool command = mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI);
      if (!keyval && writes(sym, mod)) {
        if (!command && SDL_IsTextInputActive()) {
          r.textKey = e;
          return true;
        }
        // A shortcut (Ctrl+A, Ctrl+C...), or text with SDL's text events off.
        gunichar c = keypadChar(sym);
        keyval = gdk_unicode_to_keyval(mod & KMOD_SHIFT ? g_unichar_toupper(c) : c);
      }
      if (!keyval) return false;  // the modifiers, and keys a page has no use for
      v->keyEvent(true, keyval, modifiers(mod), &e);
      r.heldKeys[e.key.keysym.scancode] = keyval;
      return true;
    }
    case SDL_KEYUP: {
      // The page's, as the press was (the game does nothing on a release).
      auto held = r.heldKeys.find(e.key.keysym.scancode);
      if (held == r.heldKeys.end()) return true;
      v->keyEvent(false, held->second, modifiers(e.key.keysym.mod), nullptr);
      r.heldKeys.erase(held);
      return true;
    }
    case SDL_TEXTINPUT: {
      // Each character a press and a release; the first one stands for the
      // key that wrote it, should the page not want it.
      std::optional<SDL_Event> origin = std::exchange(r.textKey, std::nullopt);
      guint state = modifiers(SDL_GetModState()) & (GDK_SHIFT_MASK | GDK_LOCK_MASK | GDK_MOD2_MASK);
      for (const gchar* c = e.text.text; *c; c = g_utf8_next_char(c)) {
        gunichar ch = g_utf8_get_char_validated(c, -1);
        if (ch == gunichar(-1) || ch == gunichar(-2)) break;
        guint keyval = gdk_unicode_to_keyval(ch);
        v->keyEvent(true, keyval, state, origin ? &*origin : nullptr);
        v->keyEvent(false, keyval, state, nullptr);
        origin.reset();
      }
      return true;
    }
    default:
      return false;
  }
}

std::vector<SDL_Event> WebKitViews::takeUnusedKeys() { return std::exchange(registry_->unusedKeys, {}); }

}  // namespace desktop::webkit

extern "C" __attribute__((visibility("default"))) desktop::WebEngine* murko_web_engine_create() {
  return new desktop::webkit::WebKitViews();
}

// Run by the game's side on the thread that opens the module, before the
// factory, while the game's frames go on: GTK's start takes some tens of
// milliseconds. No other thread uses GTK until it is done.
extern "C" __attribute__((visibility("default"))) void murko_web_engine_warm_up() { desktop::webkit::startGtk(); }
