#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/Geometry.hpp"
#include "platform/Signal.hpp"

namespace platform {

// Wall clock and the time since the runtime started, in milliseconds.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual double wallMs() const = 0;
  virtual double sinceStartMs() const = 0;
};

// A uniform fraction u with 0 <= u < 1.
class Random {
 public:
  virtual ~Random() = default;
  virtual double fraction() = 0;
};

struct DeviceFacts {
  int screenWidth = 640;   // pixels
  int screenHeight = 960;  // pixels
  std::string os = "Linux";
  std::string manufacturer = "Linux";
  std::string descriptor;  // the application descriptor text
  // A keyboard to play by: the desktop's and the driver's; a phone has none,
  // so the help sheets leave out what the keys do.
  bool keyboard = true;
};

struct HttpResponse {
  int status = 0;  // 0 when no answer came (refused, time-out, bad address)
  std::string body;
  std::string error;  // empty on an answer
};

// GET requests; the answer (or the failure) is delivered on the game thread.
class HttpClient {
 public:
  virtual ~HttpClient() = default;
  using Done = std::function<void(const HttpResponse&)>;
  // Dropping the returned connection cancels interest in the answer.
  [[nodiscard]] virtual Connection get(const std::string& url, Done done) = 0;
  virtual void pump() = 0;
  virtual bool busy() const = 0;
};

// Opens addresses outside the game.
class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  virtual bool canOpen(const std::string& url) const = 0;
  // False when the address was refused or could not be opened.
  virtual bool open(const std::string& url) = 0;
  // Whether anything is there to open addresses with (a desktop without a
  // browser opener has nothing).
  virtual bool available() const { return true; }
};

// An embedded web page over a rectangle of the stage.
class WebView {
 public:
  virtual ~WebView() = default;
  virtual void setViewport(Rect stageRect) = 0;
  virtual Rect viewport() const = 0;
  virtual void load(const std::string& url) = 0;
  virtual void stop() = 0;
  Signal<const std::string&> onComplete;  // the page title
  Signal<const std::string&> onError;
  // A location the page wants to move to, whether the player started the move
  // (a tap on a link, a click handler) or the page did by itself (a script, a
  // timer, a refresh); the handler sets `allow` to false to keep the page.
  Signal<const std::string&, bool, bool&> onLocationChanging;
};

class WebViews {
 public:
  virtual ~WebViews() = default;
  virtual std::unique_ptr<WebView> create() = 0;
  // Once a frame: reports of the views (loads done, failed, moves) arrive here.
  virtual void pump() {}
};

// The application's lifecycle as the device reports it.
class Lifecycle {
 public:
  virtual ~Lifecycle() = default;
  Signal<> onActivate;
  Signal<> onDeactivate;
  Signal<> onExiting;
  virtual void exit(int code) = 0;
  virtual void keepAwake(bool on) = 0;
  virtual void ambientAudio() = 0;
};

// Remote notifications.
class Notifications {
 public:
  virtual ~Notifications() = default;
  virtual bool supported() const = 0;
  virtual std::vector<std::string> supportedStyles() const = 0;
  virtual void subscribe(const std::vector<std::string>& styles) = 0;
  // Once a frame: a token or a refusal arrives here, never inside subscribe().
  virtual void pump() {}
  Signal<const std::string&> onToken;
  Signal<const std::string&> onError;
};

}  // namespace platform
