/*
 * Stands between the platform services and the game, and either writes down what the services
 * report or replays it from a file. While recording, a relay in a decorator catches a service's
 * report, writes a line through Session::write() and passes the report to the game. During replay
 * the relays drop what the real services say; a decorator's pump() drains matching events at the
 * shared cursor, and deliver() emits them to the game instead. Sounds, requests and web views are
 * matched by numbers counted in the order the game asks for them, so a replay holds together while
 * the game asks in the recorded order.
 */
#include "platform/session/Session.hpp"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace platform::session {

namespace {

// What a service reports; on replay each service takes its own in its pump.
bool isReport(const std::string& kind) {
  // These are the kinds the decorators' pumps pass to drain(). A kind added to a pump belongs here
  // too, or a report of it written after a step gets no "between" marker and is replayed inside
  // that step.
  return kind == "sound" || kind == "http" || kind == "web" || kind == "token" || kind == "token-error";
}

// Answers to questions the game asked; they are looked up when it asks again.
bool isAnswer(const std::string& kind) { return kind == "can-open" || kind == "open"; }

}  // namespace

Session::Session(std::unique_ptr<SessionWriter> writer) : mode_(Mode::record), writer_(std::move(writer)) {}

// The constructor argument picks the mode: a writer means record, a parsed file means replay.
Session::Session(SessionFile file) : mode_(Mode::replay), file_(std::move(file)) {}

// Counts the frame in every mode, because drain() compares events with frame_ on replay. While
// recording, the first step beyond the frame limit is not written; it ends the file instead.
void Session::stepped(double ms, double wallMs, double nominalMs) {
  ++frame_;
  stepping_ = stepOpen_ = true;
  if (!recording()) return;
  if (writer_ && frame_ > writer_->limits().frames) return stopRecording();
  // Plain steps are just counted here. Three of them starting at frame 5 leave pendingFrom_ at 5
  // and pendingSteps_ at 3, which writeSteps() turns into the line "5 steps 3".
  if (ms == nominalMs && wallMs == ms) {
    // A run of plain steps is one line, written at the latest after
    // kLongestRun steps, so a run that is killed loses at most that many.
    if (pendingSteps_++ == 0) pendingFrom_ = frame_;
    if (pendingSteps_ == kLongestRun) writeSteps();
    return;
  }
  // One number stands for both clocks. The second is added when the wall clock moved by another
  // amount, even if the first equals nominalMs.
  if (wallMs == ms) write("step", {number(ms)});
  else write("step", {number(ms), number(wallMs)});
}

// stepOpen_ stays set here: write() clears it with the first line after the step, so one marker at
// most follows a step.
void Session::stepEnded() { stepping_ = false; }

void Session::slept(double ms) {
  if (recording()) write("sleep", {number(ms)});
}

// The held-back run goes out first, so that lines stand in frame order: the reader expects an
// event to carry the number of the last step before it.
void Session::write(const std::string& kind, const std::vector<std::string>& args) {
  if (!recording() || !writer_) return;
  writeSteps();
  if (!stepping_ && stepOpen_) {
    // A report that came in after the step (a driver's command, a wait for
    // answers) would be taken on replay for one of the step's own, before
    // the stage ticked: the marker keeps it where it came. Any other line
    // ends what the step's pumps take anyway.
    if (isReport(kind) || isAnswer(kind)) writer_->event(frame_, "between");
    stepOpen_ = false;
  }
  writer_->event(frame_, kind, args);
  if (writer_->full()) stopRecording();
}

// The mode changes before writeSteps() runs, because writeSteps() calls back here when the writer
// is full and would otherwise recurse. The game plays on; later writes return at once.
void Session::stopRecording() {
  if (!recording()) return;
  mode_ = Mode::off;
  writeSteps();
  writer_->finish();
  const Limits& l = writer_->limits();
  std::fprintf(stderr,
               "murko: the session file is full (it holds at most %ld frames, %ld lines and %ld bytes); "
               "recording stopped at frame %ld\n",
               l.frames, l.lines, l.bytes, frame_);
}

void Session::writeSteps() {
  if (pendingSteps_ == 0 || !writer_) return;
  // A run of one is written as a plain "step", since the reader refuses a "steps" line with a
  // count below 2.
  if (pendingSteps_ == 1) writer_->event(pendingFrom_, "step");
  else writer_->event(pendingFrom_, "steps", {std::to_string(pendingSteps_)});
  pendingSteps_ = 0;
  if (writer_->full() && recording()) stopRecording();
}

// The handlers go through write(), which does nothing unless the session records, so observing
// during replay writes no line.
void Session::observe(Stage& stage, Lifecycle& lifecycle) {
  observed_.push_back(stage.onPointerInput([this](PointerType type, double x, double y) {
    const char* kind = type == PointerType::Press ? "press" : type == PointerType::Release ? "release" : "move";
    write(kind, {number(x), number(y)});
  }));
  observed_.push_back(stage.onKeyDown([this](const std::string& name) { write("key", {name}); }));
  observed_.push_back(lifecycle.onActivate.connect([this] { write("activate"); }));
  observed_.push_back(lifecycle.onDeactivate.connect([this] {
    write("deactivate");
    flush();  // the application may not come back
  }));
  observed_.push_back(lifecycle.onExiting.connect([this] { write("exit"); }));
}

void Session::flush() {
  writeSteps();
  if (writer_) writer_->flush();
}

// May be called more than once, as the destructor does after an explicit call: the writer ignores
// lines and a second finish once it has ended.
void Session::finish() {
  writeSteps();
  if (writer_) writer_->finish();
}

Session::~Session() { finish(); }

// Stops at the first event that belongs to another frame, a step, a marker or another service.
// Reports thus keep their recorded order across services, which needs the pumps to run in the
// order they had while recording.
void Session::drain(std::initializer_list<const char*> kinds, const std::function<void(const Event&)>& take) {
  if (!replaying()) return;
  while (const Event* e = next()) {
    if (e->frame != frame_ || e->kind == "step" || e->kind == "steps" || e->kind == "between") return;
    // Skipping an answer loses nothing, since answer() searches the events with an index of its
    // own and does not use the cursor.
    if (isAnswer(e->kind)) {
      // Written while a report was handled, before the report's own line.
      advance();
      continue;
    }
    bool mine = false;
    for (const char* k : kinds) mine = mine || e->kind == k;
    if (!mine) return;
    // The cursor moves on before the handler runs, so whatever the handler looks up sees the
    // following event and not this one again.
    advance();
    take(*e);
  }
}

// The nth question of a kind gets the nth recorded answer of that kind, wherever the cursor
// stands. A different address is noted as a divergence but still gets the recorded answer; when
// the answers run out the result is empty and the caller asks the real service.
std::optional<bool> Session::answer(const std::string& kind, const std::string& url) {
  size_t& i = answered_[kind];
  for (; i < file_.events.size(); ++i) {
    const Event& e = file_.events[i];
    if (e.kind != kind) continue;
    ++i;
    // Both arguments exist: the parser accepts these two kinds only with a 0 or 1 and an address.
    if (e.args[1] != url) diverged(&e, kind + " of " + url + " where the file has " + e.args[1]);
    return e.args[0] == "1";
  }
  diverged(nullptr, kind + " of " + url + " beyond what the file holds");
  return std::nullopt;
}

void Session::diverged(const Event* at, const std::string& what) {
  // Later differences tend to follow from the first, so the first is the one kept.
  if (!divergence_.empty()) return;
  divergence_ = (at ? "line " + std::to_string(at->line) + ": " : std::string()) + what;
}

// ---- sounds

class SessionSound::Channel : public SoundChannel {
 public:
  Channel(ChannelPtr inner, Session& session) : inner_(std::move(inner)), session_(session) {}
  void stop() override {
    // Set before the inner channel stops, so that a completion it emits while stopping is held
    // back by complete().
    stopped_ = true;
    inner_->stop();
  }
  void setVolume(double volume) override { inner_->setVolume(volume); }
  double volume() const override { return inner_->volume(); }
  // On replay the real sound may end sooner or later than the recorded one, so the answer comes
  // from the flags that the game and the file set.
  bool playing() const override { return session_.replaying() ? !done_ && !stopped_ : inner_->playing(); }
  void complete() {
    if (done_ || stopped_) return;
    // Marked done before emitting, so a handler that calls back into the channel finds it finished
    // and cannot complete it twice.
    done_ = true;
    onComplete.emit();
  }
  ChannelPtr inner_;
  Session& session_;
  Connection relay;
  bool done_ = false, stopped_ = false;
};

ChannelPtr SessionSound::play(const std::string& name, double startMs, int loops, double volume) {
  // Counted before the null check: a sound that fails to start takes a number too, which keeps the
  // later numbers the same.
  int id = ++count_;
  auto inner = inner_.play(name, startMs, loops, volume);
  if (!inner) return nullptr;
  auto channel = std::make_shared<Channel>(inner, session_);
  // Weak, because the inner channel's signal holds this lambda and the channel holds the inner
  // one; a shared pointer would close a ring that keeps both alive.
  std::weak_ptr<Channel> weak = channel;
  channel->relay = inner->onComplete.connect([this, weak, id] {
    auto c = weak.lock();
    if (!c || session_.replaying()) return;
    // Written before the game hears of it, so that lines caused by the game's handler come after
    // the report that set it off.
    session_.write("sound", {std::to_string(id)});
    c->complete();
  });
  channels_[id] = weak;
  return channel;
}

void SessionSound::pump() {
  // The inner service is pumped on replay as well; its completions end in the relay above, and
  // those of the file follow from drain().
  inner_.pump();
  session_.drain({"sound"}, [this](const Event& e) { deliver(e); });
}

void SessionSound::deliver(const Event& e) {
  int id = std::atoi(e.args[0].c_str());
  auto it = channels_.find(id);
  auto c = it == channels_.end() ? nullptr : it->second.lock();
  if (!c) return session_.diverged(&e, "sound " + e.args[0] + " ends, but no such sound is playing");
  // Forgotten before completing, so a second "sound" line with the same number counts as a
  // divergence.
  channels_.erase(it);
  c->complete();
}

// ---- HTTP

Connection SessionHttp::get(const std::string& url, Done done) {
  // Numbered alike in both modes; "http 3 404" in the file answers the third request made,
  // whatever its address.
  int id = ++count_;
  if (!session_.replaying()) {
    return inner_.get(url, [this, id, done = std::move(done)](const HttpResponse& r) {
      session_.write("http", {std::to_string(id), std::to_string(r.status)});
      done(r);
    });
  }
  // The request still goes to the inner client, which lists it; its answer
  // is the file's.
  [[maybe_unused]] auto ignored = inner_.get(url, [](const HttpResponse&) {});
  // The returned connection and the pending entry share this flag, which deliver() tests before it
  // calls back.
  auto alive = std::make_shared<bool>(true);
  pending_[id] = Pending{std::move(done), alive};
  return Connection{alive};
}

void SessionHttp::pump() {
  inner_.pump();
  session_.drain({"http"}, [this](const Event& e) { deliver(e); });
}

void SessionHttp::deliver(const Event& e) {
  int id = std::atoi(e.args[0].c_str());
  auto it = pending_.find(id);
  if (it == pending_.end()) return session_.diverged(&e, "an answer to request " + e.args[0] + ", never made");
  // Taken out of the map before the callback runs, since the callback may make a new request and
  // so change pending_.
  Pending p = std::move(it->second);
  pending_.erase(it);
  if (!*p.alive) return;  // the game lost interest, as it had when this was recorded
  HttpResponse r;
  r.status = std::atoi(e.args[1].c_str());
  // The file holds just the status, so the error text of a request without an answer is filled in
  // here.
  if (r.status == 0) r.error = "no answer";
  p.done(r);
}

// ---- web views

class SessionWebViews::View : public WebView {
 public:
  View(std::unique_ptr<WebView> inner, SessionWebViews& owner, int id)
      : inner_(std::move(inner)), owner_(owner), id_(id) {
    Session& s = owner.session_;
    relays_.push_back(inner_->onComplete.connect([this, &s](const std::string& title) {
      if (s.replaying()) return;
      s.write("web", {std::to_string(id_), "complete", title});
      onComplete.emit(title);
    }));
    relays_.push_back(inner_->onError.connect([this, &s](const std::string& message) {
      if (s.replaying()) return;
      // The message is not written; deliver() emits the fixed word "error" in its place.
      s.write("web", {std::to_string(id_), "error"});
      onError.emit(message);
    }));
    relays_.push_back(
        inner_->onLocationChanging.connect([this, &s](const std::string& target, bool byUser, bool& allow) {
          if (s.replaying()) return;
          // Emitted before the line is written, unlike the other reports, because the line holds
          // the game's verdict in allow. Answers to questions the handler asks therefore stand
          // before this line, which is why drain() steps over them.
          onLocationChanging.emit(target, byUser, allow);
          // A move the page made by itself says so; a tap's line is as it always was.
          std::vector<std::string> words{std::to_string(id_), "navigate", allow ? "1" : "0", target};
          if (!byUser) words.emplace_back("script");
          s.write("web", words);
        }));
  }
  // Takes the raw pointer out of the owner's map, so a later event for this view is a divergence
  // and not a dangling access. The owner has to outlive its views.
  ~View() override { owner_.views_.erase(id_); }
  void setViewport(Rect r) override { inner_->setViewport(r); }
  Rect viewport() const override { return inner_->viewport(); }
  void load(const std::string& url) override { inner_->load(url); }
  void stop() override { inner_->stop(); }

  std::unique_ptr<WebView> inner_;
  SessionWebViews& owner_;
  int id_;
  std::vector<Connection> relays_;
};

std::unique_ptr<WebView> SessionWebViews::create() {
  int id = ++count_;
  auto inner = inner_.create();
  if (!inner) return nullptr;
  auto view = std::make_unique<View>(std::move(inner), *this, id);
  views_[id] = view.get();
  return view;
}

void SessionWebViews::pump() {
  inner_.pump();
  session_.drain({"web"}, [this](const Event& e) { deliver(e); });
}

void SessionWebViews::deliver(const Event& e) {
  auto it = views_.find(std::atoi(e.args[0].c_str()));
  if (it == views_.end()) return session_.diverged(&e, "an event of web view " + e.args[0] + ", which is gone");
  View& v = *it->second;
  const std::string& what = e.args[1];
  if (what == "complete") {
    v.onComplete.emit(e.args[2]);
  } else if (what == "error") {
    v.onError.emit("error");
  } else {
    // Starts as allowed, the handler may change it, and the outcome is compared with the recorded
    // one. A fifth argument, "script", means that the page moved by itself, so byUser is false.
    bool allow = true;
    v.onLocationChanging.emit(e.args[3], e.args.size() < 5, allow);
    if (allow != (e.args[2] == "1"))
      session_.diverged(&e, "the game " + std::string(allow ? "let" : "kept") + " web view " + e.args[0] + " go to " +
                                e.args[3] + ", unlike the recording");
  }
}

// ---- addresses

bool SessionUrls::canOpen(const std::string& url) const {
  // The system is not asked on replay while the file still has an answer; past its end the real
  // one is used, and write() ignores it.
  if (session_.replaying())
    if (auto a = session_.answer("can-open", url)) return *a;
  bool r = inner_.canOpen(url);
  session_.write("can-open", {r ? "1" : "0", url});
  return r;
}

bool SessionUrls::open(const std::string& url) {
  // The address is passed to the inner opener on replay too, but the game is given the recorded
  // result.
  bool r = inner_.open(url);
  if (session_.replaying())
    if (auto a = session_.answer("open", url)) return *a;
  session_.write("open", {r ? "1" : "0", url});
  return r;
}

// ---- notifications

SessionNotifications::SessionNotifications(Notifications& inner, Session& session) : inner_(inner), session_(session) {
  relays_.push_back(inner_.onToken.connect([this](const std::string& token) {
    if (session_.replaying()) return;
    session_.write("token");
    onToken.emit(token);
  }));
  relays_.push_back(inner_.onError.connect([this](const std::string& message) {
    if (session_.replaying()) return;
    session_.write("token-error");
    onError.emit(message);
  }));
}

bool SessionNotifications::supported() const {
  return session_.replaying() ? session_.header().notificationsSupported : inner_.supported();
}

std::vector<std::string> SessionNotifications::supportedStyles() const {
  return session_.replaying() ? session_.header().notificationStyles : inner_.supportedStyles();
}

void SessionNotifications::subscribe(const std::vector<std::string>& styles) {
  // Not passed on during replay, where the token or its error comes from the file.
  if (!session_.replaying()) inner_.subscribe(styles);
}

void SessionNotifications::pump() {
  inner_.pump();
  session_.drain({"token", "token-error"}, [this](const Event& e) { deliver(e); });
}

void SessionNotifications::deliver(const Event& e) {
  // The recorded token is not in the file; a stand-in takes its place.
  if (e.kind == "token") onToken.emit("replayed-token");
  else onError.emit("error");
}

// Routes an event by its kind to the decorator that would have drained it; other kinds have no
// effect here.
void SessionServices::deliver(const Event& e) {
  if (e.kind == "sound") sound.deliver(e);
  else if (e.kind == "http") http.deliver(e);
  else if (e.kind == "web") webViews.deliver(e);
  else if (e.kind == "token" || e.kind == "token-error") notifications.deliver(e);
}

// Leaves the header's seed, clock and record alone; those are for the caller to fill.
void describe(Header& h, const DeviceFacts& device, const Settings& settings, const Notifications& notifications) {
  h.gameVersion = MURKO_VERSION;
  h.screenWidth = device.screenWidth;
  h.screenHeight = device.screenHeight;
  h.os = device.os;
  h.manufacturer = device.manufacturer;
  h.descriptor = device.descriptor;
  h.server = settings.server;
  h.pushServer = settings.pushServer;
  h.adNetworkFragment = settings.adNetworkFragment;
  h.adNetworkOverlayFragment = settings.adNetworkOverlayFragment;
  h.adNetworkRoots = settings.adNetworkRoots;
  h.notificationsSupported = notifications.supported();
  h.notificationStyles = notifications.supportedStyles();
}

}  // namespace platform::session
