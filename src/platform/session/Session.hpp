#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Platform.hpp"
#include "platform/Services.hpp"
#include "platform/audio/SoundService.hpp"
#include "platform/display/Stage.hpp"
#include "platform/session/SessionFile.hpp"

namespace platform::session {

// The seam between the game and the world outside it. A backend puts the
// decorators below between its services and the game and tells the session
// of every step; the session then either writes down all that comes in
// (record), or feeds the game what a session file holds instead of what the
// services report (replay), until it is told to let the services speak again
// (live). Off, everything passes straight through.
class Session {
 public:
  enum class Mode { off, record, replay, live };

  Session() = default;
  explicit Session(std::unique_ptr<SessionWriter> writer);
  explicit Session(SessionFile file);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  Mode mode() const { return mode_; }
  bool recording() const { return mode_ == Mode::record; }
  bool replaying() const { return mode_ == Mode::replay; }
  const Header& header() const { return file_.header; }
  // Steps run so far: the frame number of what comes in now.
  long frame() const { return frame_; }

  // The backend runs a step: the clocks move on by these amounts (the wall
  // clock may move more, after the machine slept). `nominalMs` is written as
  // no number at all, which keeps headless files small.
  void stepped(double ms, double wallMs, double nominalMs);
  // The step begun by stepped() is over: what comes in from now on came in
  // between frames, not in the step's own reports.
  void stepEnded();
  void slept(double ms);
  void write(const std::string& kind, const std::vector<std::string>& args = {});
  // Writes down pointer and key events of the stage and the lifecycle's events.
  void observe(Stage& stage, Lifecycle& lifecycle);
  // Writes out the run of plain steps held back so far.
  void flush();
  // Ends the file with its count and checksum.
  void finish();

  // Replay: the event at the cursor, null at the end.
  const Event* next() const { return cursor_ < file_.events.size() ? &file_.events[cursor_] : nullptr; }
  void advance() { ++cursor_; }
  // Hands `take` the events at the cursor that came in during this step and
  // are of one of these kinds, in order.
  void drain(std::initializer_list<const char*> kinds, const std::function<void(const Event&)>& take);
  // The recorded answer to a question the game asks a service (can-open, open).
  std::optional<bool> answer(const std::string& kind, const std::string& url);
  // From now on the services speak for themselves.
  void goLive() { mode_ = Mode::live; }
  // The first point where the game asked for something the file does not hold.
  void diverged(const Event* at, const std::string& what);
  const std::string& divergence() const { return divergence_; }

 private:
  static constexpr long kLongestRun = 240;  // ten seconds of play
  void writeSteps();
  // The file reached its limits: it is ended there, and nothing more is written.
  void stopRecording();
  Mode mode_ = Mode::off;
  std::unique_ptr<SessionWriter> writer_;
  SessionFile file_;
  size_t cursor_ = 0;
  std::map<std::string, size_t> answered_;  // per question kind: next event index to look at
  long frame_ = 0;
  long pendingSteps_ = 0, pendingFrom_ = 0;
  // In a step; and whether a report written now could still be taken for
  // one of the last step's own (nothing but reports written since it).
  bool stepping_ = false, stepOpen_ = false;
  std::string divergence_;
  std::vector<Connection> observed_;
};

// Sounds: a completion comes in from outside (the audio device decides when a
// sound ends). Channels are numbered in the order the game starts them.
class SessionSound : public SoundService {
 public:
  SessionSound(SoundService& inner, Session& session) : inner_(inner), session_(session) {}
  ChannelPtr play(const std::string& name, double startMs, int loops, double volume) override;
  bool exists(const std::string& name) const override { return inner_.exists(name); }
  double lengthMs(const std::string& name) const override { return inner_.lengthMs(name); }
  void pump() override;
  void deliver(const Event& e);

 private:
  class Channel;
  SoundService& inner_;
  Session& session_;
  int count_ = 0;
  std::map<int, std::weak_ptr<Channel>> channels_;
};

// Answers of the HTTP client, by request number; only the status is kept.
class SessionHttp : public HttpClient {
 public:
  SessionHttp(HttpClient& inner, Session& session) : inner_(inner), session_(session) {}
  [[nodiscard]] Connection get(const std::string& url, Done done) override;
  void pump() override;
  bool busy() const override { return inner_.busy(); }
  void deliver(const Event& e);

 private:
  struct Pending {
    Done done;
    std::shared_ptr<bool> alive;
  };
  HttpClient& inner_;
  Session& session_;
  int count_ = 0;
  std::map<int, Pending> pending_;
};

// Web views: page completions, errors and the moves a page asks for.
class SessionWebViews : public WebViews {
 public:
  SessionWebViews(WebViews& inner, Session& session) : inner_(inner), session_(session) {}
  std::unique_ptr<WebView> create() override;
  void pump() override;
  void deliver(const Event& e);

 private:
  class View;
  WebViews& inner_;
  Session& session_;
  int count_ = 0;
  std::map<int, View*> views_;
};

// Whether an address can be opened, and whether opening it worked: the
// desktop asks the system, so the answers are written down.
class SessionUrls : public UrlOpener {
 public:
  SessionUrls(UrlOpener& inner, Session& session) : inner_(inner), session_(session) {}
  bool canOpen(const std::string& url) const override;
  bool open(const std::string& url) override;

 private:
  UrlOpener& inner_;
  Session& session_;
};

// Push notifications: what the device supports is part of the header; the
// token's arrival is an event (the token itself, a secret of the device, is
// never written).
class SessionNotifications : public Notifications {
 public:
  SessionNotifications(Notifications& inner, Session& session);
  bool supported() const override;
  std::vector<std::string> supportedStyles() const override;
  void subscribe(const std::vector<std::string>& styles) override;
  void pump() override;
  void deliver(const Event& e);

 private:
  Notifications& inner_;
  Session& session_;
  std::vector<Connection> relays_;
};

// The decorators a backend puts between its services and the game.
struct SessionServices {
  SessionServices(Session& session, SoundService& sound, HttpClient& http, WebViews& webViews, UrlOpener& urls,
                  Notifications& notifications)
      : session(session),
        sound(sound, session),
        http(http, session),
        webViews(webViews, session),
        urls(urls, session),
        notifications(notifications, session),
        active_(session.mode() != Session::Mode::off),
        innerSound_(sound),
        innerHttp_(http),
        innerWebViews_(webViews),
        innerUrls_(urls),
        innerNotifications_(notifications) {}
  // Everything the file holds for this step that the services did not take.
  void deliver(const Event& e);

  // What the game is given: the decorators while a session records or plays,
  // the services themselves when there is none.
  SoundService& gameSound() { return active_ ? sound : innerSound_; }
  HttpClient& gameHttp() { return active_ ? http : innerHttp_; }
  WebViews& gameWebViews() { return active_ ? webViews : innerWebViews_; }
  UrlOpener& gameUrls() { return active_ ? urls : innerUrls_; }
  Notifications& gameNotifications() { return active_ ? notifications : innerNotifications_; }

  Session& session;
  SessionSound sound;
  SessionHttp http;
  SessionWebViews webViews;
  SessionUrls urls;
  SessionNotifications notifications;

 private:
  bool active_;
  SoundService& innerSound_;
  HttpClient& innerHttp_;
  WebViews& innerWebViews_;
  UrlOpener& innerUrls_;
  Notifications& innerNotifications_;
};

// Fills a header's device facts and settings.
void describe(Header& h, const DeviceFacts& device, const Settings& settings, const Notifications& notifications);

}  // namespace platform::session
