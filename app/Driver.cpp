/*
 * Drives the game from text commands and checks what it shows. runScript() reads lines and hands
 * them to run(), which splits a line into words, finds its entry in the commands() table, checks
 * when it may run and how many arguments it has, and calls its handler with a Call. launch() and
 * replay() are the two ways to a running game, and both end in startGame(), which sets app_ and
 * game_; options and record values have to come before that. Failures go through fail() or
 * error(), which set exitCode_ and over_, and once over_ is set run() takes no more lines.
 */
#include "Driver.hpp"

#include <algorithm>
#include <chrono>
#include <limits>
#include <optional>
#include <cmath>
#include <cstdlib>
#include <thread>
#include <fstream>
#include <iostream>
#include <sstream>

#include "Record.hpp"
#include "platform/session/Session.hpp"
#include "Screenshot.hpp"
#include "TextFile.hpp"
#ifdef __EMSCRIPTEN__
#include "backends/web/FetchHttp.hpp"
#else
#include "backends/desktop/CurlHttp.hpp"
#endif
#include "platform/audio/TimedSound.hpp"
#include "shell/Scene.hpp"

namespace app {

namespace {

// Splits a line into words; a word in double quotes may hold spaces and the
// escapes \n, \" and \\.
bool words(const std::string& line, std::vector<std::string>& out, std::string& err) {
  // A '#' starts a comment only where a word would begin, so a#b stays one word. A closing quote
  // ends the word at once: "a"b gives the two words a and b, while a quote in the middle of a bare
  // word is kept as it is.
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i >= line.size()) break;
    if (line[i] == '#') break;
    std::string w;
    if (line[i] == '"') {
      ++i;
      // Tells a quote that was closed from a line that ran out. Without it, "" (a valid empty
      // word) and a lone quote would look the same.
      bool closed = false;
      while (i < line.size()) {
        char c = line[i++];
        if (c == '"') {
          closed = true;
          break;
        }
        // A backslash takes the next character with it, so \" does not close the word. \t gives a
        // tab, and a character without a meaning of its own stands for itself. A backslash that
        // ends the line is kept, and the word then fails as unclosed.
        if (c == '\\' && i < line.size()) {
          char e = line[i++];
          w += e == 'n' ? '\n' : e == 't' ? '\t' : e;
        } else {
          w += c;
        }
      }
      if (!closed) {
        err = "unclosed quote";
        return false;
      }
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t') w += line[i++];
    }
    out.push_back(w);
  }
  return true;
}

// Rounds to thousandths so that printed trees and sounds can be compared as text: 1.23456 gives
// 1235 / 1000, printed as 1.235. A small negative such as -0.0004 rounds to minus zero, which
// compares equal to 0 and is replaced by plain zero.
std::string num(double v) {
  double r = std::round(v * 1000) / 1000;
  if (r == 0) r = 0;  // no "-0"
  return platform::formatField(platform::FieldValue{r});
}

// The reverse of the quoted form in words(): line breaks, quotes and backslashes are escaped, so a
// text of several lines prints on one line and can be pasted back into a script.
std::string quoted(const std::string& s) {
  std::string o = "\"";
  for (char c : s) {
    if (c == '\n') o += "\\n";
    else if (c == '"') o += "\\\"";
    else if (c == '\\') o += "\\\\";
    else o += c;
  }
  return o + "\"";
}

// The whole word has to be a number: 12px stops strtod at the p and is refused. The empty word is
// refused first, because strtod would stop at its end and it would pass as 0. Words such as nan
// and inf are accepted, so callers with a range must check for them.
bool parseNumber(const std::string& s, double& v) {
  if (s.empty()) return false;
  char* end = nullptr;
  v = std::strtod(s.c_str(), &end);
  return *end == '\0';
}

// Compares as numbers when both sides are numbers, so an expected 1.0 matches a printed 1. In
// every other case the texts must be equal to the letter.
bool sameValue(const std::string& expected, const std::string& got) {
  double a, b;
  if (parseNumber(expected, a) && parseNumber(got, b)) return a == b;
  return expected == got;
}

// A device token is a secret of the device: requests are shown without it.
std::string redacted(std::string request) {
  const std::string key = "registration_id=";
  auto at = request.find(key);
  if (at == std::string::npos) return request;
  auto end = request.find('&', at);
  // The value runs to the next '&' or to the end of the request: registration_id=abc&x=1 becomes
  // registration_id=(token)&x=1. The key stays, so a script can still see that a token was sent.
  request.replace(at + key.size(), (end == std::string::npos ? request.size() : end) - at - key.size(), "(token)");
  return request;
}

}  // namespace

Driver::Driver(Options options, std::ostream& out) : options_(std::move(options)), out_(out) {}

// Members go in reverse order of declaration, so app_ goes before session_ and realHttp_. The app
// was given plain pointers to both, so that order in the class has to stay.
Driver::~Driver() = default;

// Reports a failed expectation, exit code 1. It returns false so that a handler can write "same ||
// fail(...)" and pass the result straight on to run().
bool Driver::fail(int lineNo, const std::string& expected, const std::string& got) {
  out_ << "line " << lineNo << ": expected " << expected << ", got " << got << std::endl;
  exitCode_ = 1;
  over_ = true;
  return false;
}

// The counterpart of fail() for a command that cannot be carried out, exit code 2. It also ends
// the run and returns false.
bool Driver::error(int lineNo, const std::string& message) {
  out_ << "line " << lineNo << ": error: " << message << std::endl;
  exitCode_ = 2;
  over_ = true;
  return false;
}

bool Driver::needGame(int lineNo) {
  if (game_) return true;
  return error(lineNo, "the game is not launched yet (use launch)");
}

// Builds the headless options from options_, then opens the record, the HTTP client and the
// session file in turn, and starts the game last. On a false return app_ is still null and the
// reason is in error.
bool Driver::launch(std::string& error) {
  headless::HeadlessOptions h;
  h.assetsDir = options_.assetsDir;
  h.screenWidth = options_.screenWidth;
  h.screenHeight = options_.screenHeight;
  h.os = options_.os;
  h.manufacturer = options_.manufacturer;
  h.pushToken = options_.pushToken;
  // The clock is set only when one was given; otherwise the default of HeadlessOptions stands.
  if (options_.clockMs) h.clockMs = *options_.clockMs;
  h.seed = options_.seed;
  h.settings = options_.settings;
  if (!options_.descriptorFile.empty()) {
    std::string why;
    auto text = readTextFile(options_.descriptorFile, kMaxDescriptorBytes, false, why);
    if (!text) {
      error = "cannot read the descriptor " + options_.descriptorFile + ": " + why;
      return false;
    }
    h.descriptor = std::move(*text);
  }
  // The record is opened before the game, so that a record in use stops the run.
  auto store = openRecord(options_.dataDir, "murko");
  if (!store) {
    error = "the record cannot be opened";
    return false;
  }
  // Values from the record command go into the store before the game opens it, replacing stored
  // ones with the same key. They must also be in place before entries() is read below, or a
  // recorded session would start from a different record than the game did.
  for (auto& [k, v] : seeds_) store->set(k, v);
  if (!seeds_.empty()) store->flush();
  // Taken now because the next line gives the store away; the session header needs the contents
  // further down.
  auto recordAtLaunch = store->entries();
  h.openStore = handOver(std::move(store));
  // With a server set the game talks to it for real, unless the script answers.
  bool serverSet = !options_.settings.server.empty() || !options_.settings.pushServer.empty();
  if (serverSet && !options_.scriptedHttp) {
#ifdef __EMSCRIPTEN__
    realHttp_ = std::make_unique<web::FetchHttp>();
#else
    realHttp_ = std::make_unique<desktop::CurlHttp>();
#endif
    // The app gets a plain pointer and realHttp_ keeps ownership, so the client has to outlive
    // app_.
    h.http = realHttp_.get();
  }
  if (!options_.recordSession.empty()) {
    namespace ps = platform::session;
    ps::Header header;
    headless::HeadlessNotifications notifications(h.pushToken);
    ps::describe(header, platform::DeviceFacts{h.screenWidth, h.screenHeight, h.os, h.manufacturer, h.descriptor},
                 h.settings, notifications);
    // Seed and clock are copied from h, not from options_, so the header holds the values the game
    // really starts with, defaults included.
    header.seed = h.seed;
    header.clockMs = h.clockMs;
    header.record = recordAtLaunch;
    std::string e;
    auto writer = ps::SessionWriter::open(options_.recordSession, header, e);
    if (!writer) {
      error = e;
      return false;
    }
    session_ = std::make_unique<ps::Session>(std::move(writer));
  }
  return startGame(std::move(h));
}

// Shared by launch() and replay(). The session must be set before this call, since the app takes
// its pointer here; it is null when nothing is recorded or replayed.
bool Driver::startGame(headless::HeadlessOptions h) {
  h.session = session_.get();
  app_ = std::make_unique<headless::HeadlessApp>(std::move(h));
  auto game = std::make_unique<murko::Main>(app_->platform());
  // The plain pointer is taken before the move, which leaves the unique_ptr empty. The stage owns
  // the game from then on, so game_ is valid only as long as app_ is.
  game_ = game.get();
  app_->stage.addChild(std::move(game));
  return true;
}

// Starts the game from the header of the session file, feeds it the recorded events in order, then
// leaves it running for further commands. A divergence sets exit code 1 but still returns true and
// leaves over_ unset, so a script can go on to look at the state reached.
bool Driver::replay(const std::string& path, std::optional<long> until, std::string& error) {
  namespace ps = platform::session;
  if (app_) {
    error = "the game is launched already";
    return false;
  }
  auto file = ps::load(path, error);
  if (!file) return false;
  // Goes to stderr, so the output that scripts read from out_ holds only the driver's own lines.
  if (auto note = ps::unendedNote(path, *file); !note.empty()) std::cerr << "murko: " << note << std::endl;
  const ps::Header& hd = file->header;
  headless::HeadlessOptions h;
  h.assetsDir = options_.assetsDir;
  // The recorded size is written back to options_ as well, because the screenshot command takes
  // its size from there.
  h.screenWidth = options_.screenWidth = hd.screenWidth;
  h.screenHeight = options_.screenHeight = hd.screenHeight;
  h.os = hd.os;
  h.manufacturer = hd.manufacturer;
  h.descriptor = hd.descriptor;
  h.clockMs = hd.clockMs;
  h.seed = hd.seed;
  h.settings.server = hd.server;
  h.settings.pushServer = hd.pushServer;
  h.settings.adNetworkFragment = hd.adNetworkFragment;
  h.settings.adNetworkOverlayFragment = hd.adNetworkOverlayFragment;
  h.settings.adNetworkRoots = hd.adNetworkRoots;
  // A replay never touches a stored record: it starts from the one in the file.
  auto record = hd.record;
  // The record is captured by value: hd points into the file, which is moved into the session a
  // few lines below. Each call builds a new memory store from that copy.
  h.openStore = [record](const std::string&) {
    auto store = std::make_unique<platform::MemoryStore>();
    for (auto& [k, v] : record) store->set(k, v);
    return store;
  };
  session_ = std::make_unique<ps::Session>(std::move(*file));
  startGame(std::move(h));
  // Without until this is false throughout and the file is played to its end.
  auto stopsHere = [&] { return until && session_->frame() >= *until; };
  while (const ps::Event* e = session_->next()) {
    // Only steps are held back, so input recorded after frame N and before the next step is still
    // delivered. The step is left unconsumed: with until 0 the loop stops here before any frame
    // has run.
    if ((e->kind == "step" || e->kind == "steps") && stopsHere()) break;
    // The event is consumed before it is played, so the session already stands at what follows it
    // while the game runs. The pointer e is still read after this call.
    session_->advance();
    if (e->kind == "steps") {
      // A run of plain steps, one by one; --until may stop inside it.
      long ran = 0;
      // Frames are counted in ran so the reason for stopping can be told afterwards. With until 5
      // and a run of 10 steps from frame 0, the loop ends at 5 and the next line leaves the
      // replay. With a run of exactly 5, ran equals the count and the outer loop goes on to the
      // input that follows.
      for (; ran < e->count && !stopsHere() && !app_->lifecycle.exited; ++ran) app_->frame();
      if (ran < e->count && stopsHere()) break;
    } else {
      replayEvent(*e);
    }
    if (app_->lifecycle.exited) {
      exitCode_ = app_->lifecycle.exitCode;
      break;
    }
  }
  // Playback is over whichever way the loop ended; the session has to leave it before script
  // commands drive the game.
  session_->goLive();
  out_ << "replayed to frame " << session_->frame() << std::endl;
  if (!session_->divergence().empty()) {
    out_ << "replay diverged: " << session_->divergence() << std::endl;
    exitCode_ = 1;
  }
  out_ << "ok" << std::endl;
  return true;
}

// Plays one recorded event by the same calls the script commands use. Arguments are stored as text
// and read by position: press, release and move need two, sleep and key need one.
void Driver::replayEvent(const platform::session::Event& e) {
  auto& app = *app_;
  auto arg = [&](size_t i) { return std::strtod(e.args[i].c_str(), nullptr); };
  const std::string& k = e.kind;
  // As the driver's own commands, an event between frames may switch scenes.
  platform::DeferFrees call(app.stage);
  if (k == "step") {
    // A step without arguments lasts kFrameMs. With one argument that value serves for both
    // parameters of frame(), and a second argument sets the other: a step of 20 calls frame(20,
    // 20).
    double ms = e.args.empty() ? headless::HeadlessApp::kFrameMs : arg(0);
    app.frame(ms, e.args.size() > 1 ? arg(1) : ms);
  } else if (k == "sleep") {
    app.sleep(arg(0));
  } else if (k == "press") {
    app.stage.pointerDown(arg(0), arg(1));
  } else if (k == "release") {
    app.stage.pointerUp(arg(0), arg(1));
  } else if (k == "move") {
    app.stage.pointerMove(arg(0), arg(1));
  } else if (k == "key") {
    app.stage.keyDown(e.args[0]);
  } else if (k == "activate") {
    app.lifecycle.onActivate.emit();
  } else if (k == "deactivate") {
    app.lifecycle.onDeactivate.emit();
  } else if (k == "exit") {
    app.lifecycle.onExiting.emit();
  } else if (k != "can-open" && k != "open" && k != "between") {
    // Answered when the game asked; everything else came in between steps.
    app.seam().deliver(e);
  }
}

void Driver::frames(int n) {
  // The exit flag is checked before each frame, so a game that ends itself in frame 3 of 10 gets
  // no fourth. The command still counts as done.
  for (int i = 0; i < n && !app_->lifecycle.exited; ++i) app_->frame();
}

// Null when there is nothing to find: no app yet, no live scene for a path without a leading '/',
// or no clip of that name. "/" is the stage itself, and an empty path or "." is the live scene.
platform::Clip* Driver::clip(const std::string& path) const {
  if (!app_) return nullptr;
  if (!path.empty() && path[0] == '/') {
    if (path == "/") return &app_->stage;
    return app_->stage.find(path.substr(1));
  }
  murko::Scene* scene = game_ ? game_->liveScene() : nullptr;
  if (!scene) return nullptr;
  if (path.empty() || path == ".") return scene;
  return scene->find(path);
}

// One line a clip, children below their parent and indented two more spaces, in the order of
// children(). A clip without a name prints as "_".
std::string Driver::tree(const platform::Clip& c, int depth) const {
  std::ostringstream o;
  auto b = c.bounds(nullptr);
  // The printed x and y are where the clip's own origin lands, which need not be a corner of its
  // box; only width and height come from bounds().
  auto at = c.localToGlobal({0, 0});
  o << std::string(depth * 2, ' ') << (c.name().empty() ? "_" : c.name()) << " frame=" << c.currentFrame() << "/"
    << c.totalFrames() << " x=" << num(at.x) << " y=" << num(at.y) << " w=" << num(b.width) << " h=" << num(b.height)
    << " visible=" << (c.visible ? 1 : 0) << " alpha=" << num(c.alpha);
  if (auto* t = c.textContent()) o << " text=" << quoted(t->text) << " size=" << num(t->size);
  o << "\n";
  for (auto& child : c.children()) o << tree(*child, depth + 1);
  return o.str();
}

int Driver::runScript(std::istream& in) {
  std::string line;
  int lineNo = 0;
  // The next command may be long in coming (a pipe): what was played so far
  // is in the session file meanwhile, in case the run is killed.
  while (!over_) {
    if (session_) session_->flush();
    LineRead got = readLine(in, line, kMaxScriptLineBytes);
    if (got == LineRead::end) break;
    // Counted before the line is looked at, so messages number lines from 1, and blank lines and
    // comments count too.
    ++lineNo;
    if (got == LineRead::tooLong) {
      // No command is near this long: a device or a stream of bytes without
      // end is stopped here rather than read into memory.
      error(lineNo, "a line longer than " + std::to_string(kMaxScriptLineBytes) + " bytes: not a script");
      break;
    }
    if (!run(line, lineNo)) break;
  }
  return exitCode_;
}

// Made by run() for one line and gone after it; it refers to the driver and the command but owns
// the words. Its checks report their own error and return false or nothing, so a handler only has
// to return false and must not report again.
struct Driver::Call {
  Driver& d;
  int lineNo;
  const Command& command;
  std::vector<std::string> words;  // words[0] is the command's name

  // The words are never empty here, as run() leaves early on a blank line; otherwise the
  // subtraction would wrap around.
  size_t argCount() const { return words.size() - 1; }
  // Not checked against the count. run() has made sure of minArgs words, so an argument beyond
  // that has to be read through argOr().
  const std::string& arg(size_t i) const { return words[i + 1]; }
  std::string argOr(size_t i, const std::string& fallback) const { return i < argCount() ? arg(i) : fallback; }

  bool error(const std::string& message) { return d.error(lineNo, message); }
  bool fail(const std::string& expected, const std::string& got) { return d.fail(lineNo, expected, got); }
  bool usage() { return error(std::string("usage: ") + command.name + (*command.usage ? " " : "") + command.usage); }

  // Argument i as a number from lo to hi; anything else is an error naming the line.
  bool number(size_t i, double lo, double hi, double& v) {
    if (!parseNumber(arg(i), v)) return usage();
    // Written as a negation so that nan, which fails both comparisons, is refused too.
    if (!(v >= lo && v <= hi))
      return error(std::string(command.name) + ": " + arg(i) + " is out of range (" + num(lo) + " to " + num(hi) + ")");
    return true;
  }
  // The same, for a whole number.
  bool whole(size_t i, long long lo, long long hi, long long& v) {
    double x = 0;
    if (!parseNumber(arg(i), x)) return usage();
    // The range is checked before the cast, as a double outside long long cannot be converted. 1e2
    // passes as 100, while 1.5 and nan are refused.
    if (!(x >= static_cast<double>(lo) && x <= static_cast<double>(hi)) || x != std::floor(x))
      return error(std::string(command.name) + ": " + arg(i) + " is not a whole number from " + std::to_string(lo) +
                   " to " + std::to_string(hi));
    v = static_cast<long long>(x);
    return true;
  }
  // A stage coordinate.
  bool coordinate(size_t i, double& v) { return number(i, -1e6, 1e6, v); }

  bool press(bool down, bool up) {
    double x = 0, y = 0;
    // Both coordinates are checked before anything is sent, so a bad Y does not leave a press
    // without its release. A tap sends down and up at the same point with no frame between them.
    if (!coordinate(0, x) || !coordinate(1, y)) return false;
    if (down) d.app_->stage.pointerDown(x, y);
    if (up) d.app_->stage.pointerUp(x, y);
    return true;
  }
  // The clip at argument i, or an error.
  platform::Clip* clipAt(size_t i) {
    // A null result has been reported already; the handler just returns false.
    auto* c = d.clip(arg(i));
    if (!c) error("no clip at " + arg(i));
    return c;
  }
  // The web views at the prefix in argument 0 (only those with a page under
  // way, unless any view will do); an error when there is none.
  std::vector<headless::RecordingWebView*> webViews(bool loadingOnly) {
    std::vector<headless::RecordingWebView*> views;
    // The views are gathered into a list of their own first, so a page that completes or fails
    // does not change what the handler is looping over. An empty list means the error is already
    // reported.
    for (auto* v : d.app_->webViews.at(arg(0)))
      if (!loadingOnly || v->loading()) views.push_back(v);
    if (views.empty()) error("no web view " + std::string(loadingOnly ? "loading " : "at ") + arg(0));
    return views;
  }
  std::optional<platform::FieldValue> field(const std::string& name) {
    auto& game = *d.game_;
    // Three places are asked and the first with an answer wins: the game's field(), the live
    // scene, then the game object through queryField(). A scene's field thus hides one of the same
    // name found only by the last step.
    auto v = game.field(name);
    if (!v) {
      if (auto* scene = game.liveScene()) v = platform::queryField(*scene, name);
    }
    if (!v) v = platform::queryField(game, name);
    if (!v) error("no field " + name);
    return v;
  }
};

// The longest run of frames or sleep one command may ask for.
constexpr long long kMaxFrames = std::numeric_limits<int>::max();
constexpr double kMaxSleepMs = 1e13;  // some three hundred years

// The table is built on the first call and kept, so references to its entries stay good. Handlers
// capture nothing, which lets them be plain function pointers; all they need comes in through the
// driver and the Call. True makes run() print "ok"; false means the line has been reported or the
// run has ended.
const std::vector<Driver::Command>& Driver::commands() {
  using W = When;
  static const std::vector<Command> table = {
      {"options", W::beforeLaunch, 0, kAnyArgs, "ARGS...",
       [](Driver& d, Call& c) {
         // The first word is the command's name, so the options start at the second. They go
         // through the same parser as the command line.
         std::string e = parseOptions({c.words.begin() + 1, c.words.end()}, d.options_);
         return e.empty() || c.error(e);
       }},
      {"record", W::beforeLaunch, 2, 2, "KEY VALUE",
       [](Driver& d, Call& c) {
         double v = 0;
         if (!parseNumber(c.arg(1), v)) return c.usage();
         // Only noted here and written to the store at launch; a later line with the same key
         // replaces the value.
         d.seeds_[c.arg(0)] = v;
         return true;
       }},
      {"launch", W::beforeLaunch, 0, 0, "",
       [](Driver& d, Call& c) {
         std::string why;
         return d.launch(why) || c.error(why);
       }},
      {"frames", W::launched, 1, 1, "N",
       [](Driver& d, Call& c) {
         long long n = 0;
         if (!c.whole(0, 0, kMaxFrames, n)) return false;
         // The cast loses nothing, since whole() has held n to at most kMaxFrames, the largest
         // int.
         d.frames(static_cast<int>(n));
         return true;
       }},
      {"sleep-ms", W::launched, 1, 1, "N",
       [](Driver& d, Call& c) {
         double ms = 0;
         if (!c.number(0, 0, kMaxSleepMs, ms)) return false;
         d.app_->sleep(ms);
         return true;
       }},
      {"deactivate", W::launched, 0, 0, "",
       [](Driver& d, Call&) {
         platform::DeferFrees call(d.app_->stage);
         d.app_->lifecycle.onDeactivate.emit();
         return true;
       }},
      {"activate", W::launched, 0, 0, "",
       [](Driver& d, Call&) {
         platform::DeferFrees call(d.app_->stage);
         d.app_->lifecycle.onActivate.emit();
         return true;
       }},
      {"exit", W::launched, 0, 0, "",
       [](Driver& d, Call&) {
         platform::DeferFrees call(d.app_->stage);
         d.app_->lifecycle.onExiting.emit();
         // The game's own exit code counts only if it really exited on the signal; otherwise the
         // run ends with 0.
         d.exitCode_ = d.app_->lifecycle.exited ? d.app_->lifecycle.exitCode : 0;
         // Printed here because returning false, which stops the script, also skips the "ok" in
         // run().
         d.out_ << "ok" << std::endl;
         d.over_ = true;
         return false;
       }},
      {"press", W::launched, 2, 2, "X Y", [](Driver&, Call& c) { return c.press(true, false); }},
      {"release", W::launched, 2, 2, "X Y", [](Driver&, Call& c) { return c.press(false, true); }},
      {"tap", W::launched, 2, 2, "X Y", [](Driver&, Call& c) { return c.press(true, true); }},
      {"move", W::launched, 2, 2, "X Y",
       [](Driver& d, Call& c) {
         double x = 0, y = 0;
         if (!c.coordinate(0, x) || !c.coordinate(1, y)) return false;
         d.app_->stage.pointerMove(x, y);
         return true;
       }},
      {"tap-on", W::launched, 1, 1, "PATH",
       [](Driver& d, Call& c) {
         auto* clip = c.clipAt(0);
         if (!clip) return false;
         auto r = clip->bounds(nullptr);
         // The middle of the clip's box: x 100 and width 50 give 125. It is worked out once, so
         // the release lands on the same point even if the press moves the clip.
         double x = r.x + r.width / 2, y = r.y + r.height / 2;
         d.app_->stage.pointerDown(x, y);
         d.app_->stage.pointerUp(x, y);
         return true;
       }},
      {"key", W::launched, 1, 1, "NAME",
       [](Driver& d, Call& c) {
         d.app_->stage.keyDown(c.arg(0));
         return true;
       }},
      {"expect-scene", W::launched, 1, 1, "CLASS",
       [](Driver& d, Call& c) {
         auto* scene = d.game_->liveScene();
         std::string got = scene ? scene->sceneClass() : "no scene";
         return got == c.arg(0) || c.fail(c.arg(0), got);
       }},
      {"expect-text", W::launched, 2, 2, "PATH VALUE",
       [](Driver&, Call& c) {
         auto* clip = c.clipAt(0);
         return clip && (clip->text() == c.arg(1) || c.fail(quoted(c.arg(1)), quoted(clip->text())));
       }},
      {"expect-frame", W::launched, 2, 2, "PATH VALUE",
       [](Driver&, Call& c) {
         auto* clip = c.clipAt(0);
         if (!clip) return false;
         // Compared as text, so the number must be written plainly: 5 matches frame 5, but 05 does
         // not.
         std::string got = std::to_string(clip->currentFrame());
         return got == c.arg(1) || c.fail("frame " + c.arg(1), got);
       }},
      {"expect-visible", W::launched, 2, 2, "PATH VALUE",
       [](Driver&, Call& c) {
         auto* clip = c.clipAt(0);
         if (!clip) return false;
         std::string got = clip->visible ? "1" : "0";
         return got == c.arg(1) || c.fail("visible " + c.arg(1), got);
       }},
      {"expect-exists", W::launched, 2, 2, "PATH VALUE",
       [](Driver& d, Call& c) {
         // Uses clip() rather than clipAt(), since a missing clip is an answer here and not an
         // error.
         std::string got = d.clip(c.arg(0)) ? "1" : "0";
         return got == c.arg(1) || c.fail(c.arg(0) + " exists " + c.arg(1), got);
       }},
      {"expect-record", W::launched, 2, 2, "KEY VALUE|absent",
       [](Driver& d, Call& c) {
         auto v = d.game_->so->get(c.arg(0));
         std::string got = v ? platform::formatField(platform::FieldValue{*v}) : "absent";
         // The word absent matches only a key without a value. With any other expectation a
         // missing key fails, and the message shows "absent" as what was found.
         bool same = c.arg(1) == "absent" ? !v.has_value() : v && sameValue(c.arg(1), got);
         return same || c.fail(c.arg(0) + " " + c.arg(1), got);
       }},
      {"expect-field", W::launched, 2, 2, "NAME VALUE",
       [](Driver&, Call& c) {
         auto v = c.field(c.arg(0));
         if (!v) return false;
         std::string got = platform::formatField(*v);
         return sameValue(c.arg(1), got) || c.fail(c.arg(0) + " " + c.arg(1), got);
       }},
      {"print-field", W::launched, 1, 1, "NAME",
       [](Driver& d, Call& c) {
         auto v = c.field(c.arg(0));
         if (v) d.out_ << c.arg(0) << " " << platform::formatField(*v) << "\n";
         return v.has_value();
       }},
      {"print-record", W::launched, 0, 0, "",
       [](Driver& d, Call&) {
         for (auto& [k, v] : d.game_->so->entries())
           d.out_ << k << " " << platform::formatField(platform::FieldValue{v}) << "\n";
         return true;
       }},
      {"print-tree", W::launched, 0, 1, "[PATH]",
       [](Driver& d, Call& c) {
         auto* clip = d.clip(c.argOr(0, ""));
         if (!clip) return c.error("no clip at " + c.argOr(0, "the live scene"));
         d.out_ << d.tree(*clip, 0);
         return true;
       }},
      {"print-sounds", W::launched, 0, 0, "",
       [](Driver& d, Call&) {
         for (auto& s : d.app_->sound.takeStarted())
           d.out_ << "SOUND " << s.name << " offset=" << num(s.startMs) << " loops=" << s.loops
                  << " volume=" << num(s.volume) << "\n";
         return true;
       }},
      {"print-requests", W::launched, 0, 0, "",
       [](Driver& d, Call&) {
         auto& app = *d.app_;
         // Requests, opened addresses and web view loads are printed as three groups, so the order
         // of lines is not the order in time between groups.
         for (auto& r : app.recordingHttp.takeRequests()) d.out_ << redacted(r) << "\n";
         for (auto& r : app.urls.opened) d.out_ << r << "\n";
         // Emptied after printing, so the next print-requests shows only addresses opened since.
         app.urls.opened.clear();
         for (auto& r : app.webViews.loads) d.out_ << r << "\n";
         app.webViews.loads.clear();
         return true;
       }},
      {"answer", W::launched, 2, 3, "URL-PREFIX STATUS [BODY]",
       [](Driver& d, Call& c) {
         long long status = 0;
         if (!c.whole(1, 0, 999, status)) return false;
         d.app_->recordingHttp.answer(c.arg(0), static_cast<int>(status), c.argOr(2, ""));
         return true;
       }},
      {"webview-complete", W::launched, 2, 2, "URL-PREFIX \"TITLE\"",
       [](Driver&, Call& c) {
         platform::DeferFrees call(c.d.app_->stage);
         auto views = c.webViews(true);
         for (auto* v : views) v->complete(c.arg(1));
         return !views.empty();
       }},
      {"webview-error", W::launched, 1, 1, "URL-PREFIX",
       [](Driver&, Call& c) {
         platform::DeferFrees call(c.d.app_->stage);
         auto views = c.webViews(true);
         for (auto* v : views) v->fail("error");
         return !views.empty();
       }},
      {"webview-navigate", W::launched, 2, 3, "URL-PREFIX TARGET [user|script]",
       [](Driver& d, Call& c) {
         // A tap of the player's unless the script says the page moved by itself.
         std::string by = c.argOr(2, "user");
         // Checked before any view is touched, so a wrong word moves nothing.
         if (by != "user" && by != "script") return c.error("a move is by the user or by a script, not " + by);
         // Any view can be tapped, not only one with a page under way.
         platform::DeferFrees call(c.d.app_->stage);
         auto views = c.webViews(false);
         // Each view says whether it took the move, followed by its location after navigate() has
         // returned.
         for (auto* v : views)
           d.out_ << (v->navigate(c.arg(1), by == "user") ? "MOVED " : "KEPT ") << v->location() << "\n";
         return !views.empty();
       }},
      {"settle", W::launched, 0, 0, "",
       [](Driver& d, Call&) {
         // Real time passes, no frame runs: answers arrive as they would between frames.
         platform::DeferFrees call(d.app_->stage);
         auto& http = d.app_->platform().http;
         // At most 1000 rounds of 10 ms, about ten seconds. The pump comes before the busy check,
         // so a client with nothing under way costs no wait. Requests still open at the end are no
         // error; the command reports "ok" all the same.
         for (int i = 0; i < 1000; ++i) {
           http.pump();
           if (!http.busy()) break;
           std::this_thread::sleep_for(std::chrono::milliseconds(10));
         }
         return true;
       }},
      {"screenshot", W::launched, 1, 1, "FILE.png",
       [](Driver& d, Call& c) {
         std::string e;
         auto& o = d.options_;
         return takeScreenshot(d.app_->stage, d.app_->assets, o.fontFile, c.arg(0), &e, o.screenWidth, o.screenHeight,
                               o.renderScale) ||
                c.error(e);
       }},
  };
  return table;
}

// The checks run in a fixed order: split, look up, stage of the run, argument count, handler. The
// "ok" line is printed only when all of them pass.
bool Driver::run(const std::string& line, int lineNo) {
  if (over_) return false;
  std::vector<std::string> w;
  std::string err;
  if (!words(line, w, err)) return error(lineNo, err);
  // A blank or comment line succeeds without printing "ok", so a program reading the output must
  // not wait for one.
  if (w.empty()) return true;
  const auto& table = commands();
  auto found = std::find_if(table.begin(), table.end(), [&](const Command& c) { return w[0] == c.name; });
  if (found == table.end()) return error(lineNo, "unknown command " + w[0]);
  const Command& command = *found;
  if (command.when == When::beforeLaunch && app_)
    return error(lineNo, w[0] == "launch" ? "already launched" : w[0] + " must come before launch");
  if (command.when == When::launched && !needGame(lineNo)) return false;
  // The words move into the Call here, so w must not be used below this line.
  Call call{*this, lineNo, command, std::move(w)};
  int n = static_cast<int>(call.argCount());
  // Handlers rely on this check: it is what lets them call arg(i) for their required arguments
  // without looking at the count.
  if (n < command.minArgs || n > command.maxArgs) return call.usage();
  if (!command.run(*this, call)) return false;
  out_ << "ok" << std::endl;
  return true;
}

}  // namespace app
