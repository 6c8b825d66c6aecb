#pragma once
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
    return canOpen(url);
  }
  std::vector<std::string> opened;
};

// Web views that record what they were asked to load and never finish, so an
// ad stays hidden unless a test says otherwise.
class RecordingWebView : public platform::WebView {
 public:
  explicit RecordingWebView(std::vector<std::string>& log) : log_(log) {}
  void setViewport(platform::Rect r) override { viewport_ = r; }
  platform::Rect viewport() const override { return viewport_; }
  void load(const std::string& url) override { log_.push_back("WEBVIEW " + url); }
  void stop() override {}

 private:
  std::vector<std::string>& log_;
  platform::Rect viewport_;
};

class RecordingWebViews : public platform::WebViews {
 public:
  std::unique_ptr<platform::WebView> create() override { return std::make_unique<RecordingWebView>(loads); }
  std::vector<std::string> loads;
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
  void pump() {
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
