#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/Services.hpp"

namespace headless {

// Addresses the game opened outside itself, kept for the script to read.
class RecordingUrlOpener : public platform::UrlOpener {
 public:
  bool canOpen(const std::string& url) const override {
    return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
  }
  bool open(const std::string& url) override {
    opened.push_back("OPEN " + url);
    return present && canOpen(url);
  }
  bool available() const override { return present; }
  std::vector<std::string> opened;
  // False: a desktop with nothing to open addresses with.
  bool present = true;
};

// Web views that record what they were asked to load and never finish on
// their own, so an ad stays hidden unless a test says otherwise: a test (or
// the driver's webview-* commands) makes a view complete, fail or ask to move.
class RecordingWebView : public platform::WebView {
 public:
  struct Registry {
    std::vector<std::string> loads;
    std::vector<RecordingWebView*> views;
  };
  explicit RecordingWebView(std::shared_ptr<Registry> registry) : registry_(std::move(registry)) {
    registry_->views.push_back(this);
  }
  ~RecordingWebView() override { std::erase(registry_->views, this); }
  RecordingWebView(const RecordingWebView&) = delete;
  RecordingWebView& operator=(const RecordingWebView&) = delete;

  void setViewport(platform::Rect r) override { viewport_ = r; }
  platform::Rect viewport() const override { return viewport_; }
  void load(const std::string& url) override {
    registry_->loads.push_back("WEBVIEW " + url);
    location_ = url;
    loading_ = true;
  }
  void stop() override { loading_ = false; }

  const std::string& location() const { return location_; }
  // A page is under way: only such a view can complete or fail.
  bool loading() const { return loading_; }
  void complete(const std::string& title) {
    loading_ = false;
    onComplete.emit(title);
  }
  void fail(const std::string& message) {
    loading_ = false;
    onError.emit(message);
  }
  // The page asks to move; true when the view was let go there (it then loads it).
  bool navigate(const std::string& target) {
    bool allow = true;
    onLocationChanging.emit(target, allow);
    if (allow) {
      location_ = target;
      loading_ = true;
    }
    return allow;
  }

 private:
  std::shared_ptr<Registry> registry_;
  platform::Rect viewport_;
  std::string location_;
  bool loading_ = false;
};

class RecordingWebViews : public platform::WebViews {
  // Shared with the views, so a view that outlives the list stays sound;
  // declared first, as `loads` below refers into it.
  std::shared_ptr<RecordingWebView::Registry> registry_ = std::make_shared<RecordingWebView::Registry>();

 public:
  std::unique_ptr<platform::WebView> create() override { return std::make_unique<RecordingWebView>(registry_); }
  // "WEBVIEW URL" for every load, in order; the reader clears it.
  std::vector<std::string>& loads = registry_->loads;
  // The live views whose address starts with `prefix`, oldest first.
  std::vector<RecordingWebView*> at(const std::string& prefix) const {
    std::vector<RecordingWebView*> found;
    for (auto* v : registry_->views)
      if (!v->location().empty() && v->location().rfind(prefix, 0) == 0) found.push_back(v);
    return found;
  }
  const std::vector<RecordingWebView*>& views() const { return registry_->views; }
};

class HeadlessLifecycle : public platform::Lifecycle {
 public:
  void exit(int code) override {
    exited = true;
    exitCode = code;
  }
  void keepAwake(bool on) override { awake = on; }
  void ambientAudio() override { ++ambientCalls; }
  bool exited = false;
  int exitCode = 0;
  bool awake = false;
  int ambientCalls = 0;
};

// Delivers the token the script gave once the game subscribes; without one the
// user is taken to have refused.
class HeadlessNotifications : public platform::Notifications {
 public:
  explicit HeadlessNotifications(std::string token) : token_(std::move(token)) {}
  bool supported() const override { return true; }
  std::vector<std::string> supportedStyles() const override { return {"alert", "badge", "sound"}; }
  void subscribe(const std::vector<std::string>& styles) override {
    subscribed = styles;
    pendingToken_ = !token_.empty();
  }
  // Called by the app once a frame, so the token arrives as an event, not inside subscribe().
  void pump() override {
    if (!pendingToken_) return;
    pendingToken_ = false;
    onToken.emit(token_);
  }
  std::vector<std::string> subscribed;

 private:
  std::string token_;
  bool pendingToken_ = false;
};

}  // namespace headless
