#include "Driver.hpp"

#include <chrono>
#include <cmath>
#include <thread>
#include <fstream>
#include <iostream>
#include <sstream>

#include "Record.hpp"
#include "Screenshot.hpp"
#include "backends/desktop/CurlHttp.hpp"
#include "platform/TimedSound.hpp"
#include "shell/Scene.hpp"

namespace app {

namespace {

// Splits a line into words; a word in double quotes may hold spaces and the
// escapes \n, \" and \\.
bool words(const std::string& line, std::vector<std::string>& out, std::string& err) {
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i >= line.size()) break;
    if (line[i] == '#') break;
    std::string w;
    if (line[i] == '"') {
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char c = line[i++];
        if (c == '"') { closed = true; break; }
        if (c == '\\' && i < line.size()) {
          char e = line[i++];
          w += e == 'n' ? '\n' : e == 't' ? '\t' : e;
        } else {
          w += c;
        }
      }
      if (!closed) { err = "unclosed quote"; return false; }
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t') w += line[i++];
    }
    out.push_back(w);
  }
  return true;
}

std::string num(double v) {
  double r = std::round(v * 1000) / 1000;
  if (r == 0) r = 0;  // no "-0"
  return platform::formatField(platform::FieldValue{r});
}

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

bool parseNumber(const std::string& s, double& v) {
  if (s.empty()) return false;
  char* end = nullptr;
  v = std::strtod(s.c_str(), &end);
  return *end == '\0';
}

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
  request.replace(at + key.size(), (end == std::string::npos ? request.size() : end) - at - key.size(), "(token)");
  return request;
}

}  // namespace

Driver::Driver(Options options, std::ostream& out) : options_(std::move(options)), out_(out) {}

Driver::~Driver() {
  // The game goes before the platform it stands on.
  if (app_) app_->stage.removeAllChildren();
}

bool Driver::fail(int lineNo, const std::string& expected, const std::string& got) {
  out_ << "line " << lineNo << ": expected " << expected << ", got " << got << std::endl;
  exitCode_ = 1;
  over_ = true;
  return false;
}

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

bool Driver::launch() {
  headless::HeadlessOptions h;
  h.assetsDir = options_.assetsDir;
  h.screenWidth = options_.screenWidth;
  h.screenHeight = options_.screenHeight;
  h.os = options_.os;
  h.manufacturer = options_.manufacturer;
  h.pushToken = options_.pushToken;
  if (options_.clockMs) h.clockMs = *options_.clockMs;
  h.seed = options_.seed;
  h.settings = options_.settings;
  if (!options_.descriptorFile.empty()) {
    std::ifstream in(options_.descriptorFile);
    std::stringstream s;
    s << in.rdbuf();
    h.descriptor = s.str();
  }
  // The record is opened before the game, so that a record in use stops the run.
  auto store = openRecord(options_.dataDir, "murko");
  if (!store) return false;
  for (auto& [k, v] : seeds_) store->set(k, v);
  if (!seeds_.empty()) store->flush();
  h.openStore = handOver(std::move(store));
  // With a server set the game talks to it for real, unless the script answers.
  bool serverSet = !options_.settings.server.empty() || !options_.settings.pushServer.empty();
  if (serverSet && !options_.scriptedHttp) {
    realHttp_ = std::make_unique<desktop::CurlHttp>();
    h.http = realHttp_.get();
  }
  app_ = std::make_unique<headless::HeadlessApp>(std::move(h));
  auto game = std::make_unique<murko::Main>(app_->platform());
  game_ = game.get();
  app_->stage.addChild(std::move(game));
  return true;
}

void Driver::frames(int n) {
  for (int i = 0; i < n && !app_->lifecycle.exited; ++i) app_->frame();
}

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

std::string Driver::tree(const platform::Clip& c, int depth) const {
  std::ostringstream o;
  auto b = c.bounds(nullptr);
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
  while (!over_ && std::getline(in, line)) {
    ++lineNo;
    if (!run(line, lineNo)) break;
  }
  return exitCode_;
}

bool Driver::run(const std::string& line, int lineNo) {
  if (over_) return false;
  std::vector<std::string> w;
  std::string err;
  if (!words(line, w, err)) return error(lineNo, err);
  if (w.empty()) return true;
  const std::string& cmd = w[0];
  auto args = [&](size_t n) { return w.size() == n + 1; };
  auto number = [&](size_t i, double& v) { return i < w.size() && parseNumber(w[i], v); };
  double a = 0, b = 0;

  if (cmd == "options") {
    if (app_) return error(lineNo, "options must come before launch");
    std::string e = parseOptions({w.begin() + 1, w.end()}, options_);
    if (!e.empty()) return error(lineNo, e);
  } else if (cmd == "record") {
    if (app_) return error(lineNo, "record seeds the stored record and must come before launch");
    if (!args(2) || !number(2, a)) return error(lineNo, "usage: record KEY VALUE");
    seeds_[w[1]] = a;
  } else if (cmd == "launch") {
    if (app_) return error(lineNo, "already launched");
    if (!launch()) return error(lineNo, "the record cannot be opened");
  } else if (cmd == "frames") {
    if (!needGame(lineNo)) return false;
    if (!args(1) || !number(1, a) || a < 0) return error(lineNo, "usage: frames N");
    frames(static_cast<int>(a));
  } else if (cmd == "sleep-ms") {
    if (!needGame(lineNo)) return false;
    if (!args(1) || !number(1, a) || a < 0) return error(lineNo, "usage: sleep-ms N");
    app_->sleep(a);
  } else if (cmd == "deactivate") {
    if (!needGame(lineNo)) return false;
    app_->lifecycle.onDeactivate.emit();
  } else if (cmd == "activate") {
    if (!needGame(lineNo)) return false;
    app_->lifecycle.onActivate.emit();
  } else if (cmd == "exit") {
    if (!needGame(lineNo)) return false;
    app_->lifecycle.onExiting.emit();
    exitCode_ = app_->lifecycle.exited ? app_->lifecycle.exitCode : 0;
    out_ << "ok" << std::endl;
    over_ = true;
    return false;
  } else if (cmd == "press" || cmd == "release" || cmd == "move" || cmd == "tap") {
    if (!needGame(lineNo)) return false;
    if (!args(2) || !number(1, a) || !number(2, b)) return error(lineNo, "usage: " + cmd + " X Y");
    if (cmd == "press" || cmd == "tap") app_->stage.pointerDown(a, b);
    if (cmd == "move") app_->stage.pointerMove(a, b);
    if (cmd == "release" || cmd == "tap") app_->stage.pointerUp(a, b);
  } else if (cmd == "tap-on") {
    if (!needGame(lineNo)) return false;
    if (!args(1)) return error(lineNo, "usage: tap-on PATH");
    auto* c = clip(w[1]);
    if (!c) return error(lineNo, "no clip at " + w[1]);
    auto r = c->bounds(nullptr);
    double x = r.x + r.width / 2, y = r.y + r.height / 2;
    app_->stage.pointerDown(x, y);
    app_->stage.pointerUp(x, y);
  } else if (cmd == "expect-scene") {
    if (!needGame(lineNo)) return false;
    if (!args(1)) return error(lineNo, "usage: expect-scene CLASS");
    auto* scene = game_->liveScene();
    std::string got = scene ? scene->sceneClass() : "no scene";
    if (got != w[1]) return fail(lineNo, w[1], got);
  } else if (cmd == "expect-text" || cmd == "expect-frame" || cmd == "expect-visible" || cmd == "expect-exists") {
    if (!needGame(lineNo)) return false;
    if (!args(2)) return error(lineNo, "usage: " + cmd + " PATH VALUE");
    auto* c = clip(w[1]);
    if (cmd == "expect-exists") {
      std::string got = c ? "1" : "0";
      if (got != w[2]) return fail(lineNo, w[1] + " exists " + w[2], got);
    } else {
      if (!c) return error(lineNo, "no clip at " + w[1]);
      if (cmd == "expect-text" && c->text() != w[2]) return fail(lineNo, quoted(w[2]), quoted(c->text()));
      if (cmd == "expect-frame" && std::to_string(c->currentFrame()) != w[2])
        return fail(lineNo, "frame " + w[2], std::to_string(c->currentFrame()));
      if (cmd == "expect-visible" && (c->visible ? "1" : "0") != w[2])
        return fail(lineNo, "visible " + w[2], c->visible ? "1" : "0");
    }
  } else if (cmd == "expect-record") {
    if (!needGame(lineNo)) return false;
    if (!args(2)) return error(lineNo, "usage: expect-record KEY VALUE|absent");
    auto v = game_->so->get(w[1]);
    std::string got = v ? num(*v) : "absent";
    if (v) got = platform::formatField(platform::FieldValue{*v});
    if (w[2] == "absent" ? v.has_value() : !v || !sameValue(w[2], got)) return fail(lineNo, w[1] + " " + w[2], got);
  } else if (cmd == "expect-field" || cmd == "print-field") {
    if (!needGame(lineNo)) return false;
    if (!args(cmd == "expect-field" ? 2 : 1)) return error(lineNo, "usage: " + cmd + " NAME" + (cmd == "expect-field" ? " VALUE" : ""));
    auto v = game_->field(w[1]);
    if (!v) {
      if (auto* scene = game_->liveScene()) v = platform::queryField(*scene, w[1]);
    }
    if (!v) v = platform::queryField(*game_, w[1]);
    if (!v) return error(lineNo, "no field " + w[1]);
    std::string got = platform::formatField(*v);
    if (cmd == "print-field") out_ << w[1] << " " << got << "\n";
    else if (!sameValue(w[2], got)) return fail(lineNo, w[1] + " " + w[2], got);
  } else if (cmd == "print-record") {
    if (!needGame(lineNo)) return false;
    for (auto& [k, v] : game_->so->entries()) out_ << k << " " << platform::formatField(platform::FieldValue{v}) << "\n";
  } else if (cmd == "print-tree") {
    if (!needGame(lineNo)) return false;
    auto* c = clip(w.size() > 1 ? w[1] : "");
    if (!c) return error(lineNo, "no clip at " + (w.size() > 1 ? w[1] : std::string("the live scene")));
    out_ << tree(*c, 0);
  } else if (cmd == "print-sounds") {
    if (!needGame(lineNo)) return false;
    for (auto& s : app_->sound.takeStarted())
      out_ << "SOUND " << s.name << " offset=" << num(s.startMs) << " loops=" << s.loops << " volume=" << num(s.volume)
           << "\n";
  } else if (cmd == "print-requests") {
    if (!needGame(lineNo)) return false;
    for (auto& r : app_->recordingHttp.takeRequests()) out_ << redacted(r) << "\n";
    for (auto& r : app_->urls.opened) out_ << r << "\n";
    app_->urls.opened.clear();
    for (auto& r : app_->webViews.loads) out_ << r << "\n";
    app_->webViews.loads.clear();
  } else if (cmd == "answer") {
    if (!needGame(lineNo)) return false;
    if (w.size() < 3 || !number(2, a)) return error(lineNo, "usage: answer URL-PREFIX STATUS [BODY]");
    app_->recordingHttp.answer(w[1], static_cast<int>(a), w.size() > 3 ? w[3] : "");
  } else if (cmd == "webview-complete" || cmd == "webview-error" || cmd == "webview-navigate") {
    if (!needGame(lineNo)) return false;
    if (cmd == "webview-complete" && !args(2)) return error(lineNo, "usage: webview-complete URL-PREFIX \"TITLE\"");
    if (cmd == "webview-error" && !args(1)) return error(lineNo, "usage: webview-error URL-PREFIX");
    if (cmd == "webview-navigate" && !args(2)) return error(lineNo, "usage: webview-navigate URL-PREFIX TARGET");
    // Only a view with a page under way can finish it; any view can be tapped.
    std::vector<headless::RecordingWebView*> views;
    for (auto* v : app_->webViews.at(w[1]))
      if (cmd == "webview-navigate" || v->loading()) views.push_back(v);
    if (views.empty()) return error(lineNo, "no web view " + std::string(cmd == "webview-navigate" ? "at " : "loading ") + w[1]);
    for (auto* v : views) {
      if (cmd == "webview-complete") v->complete(w[2]);
      else if (cmd == "webview-error") v->fail("error");
      else out_ << (v->navigate(w[2]) ? "MOVED " : "KEPT ") << v->location() << "\n";
    }
  } else if (cmd == "settle") {
    if (!needGame(lineNo)) return false;
    // Real time passes, no frame runs: answers arrive as they would between frames.
    auto& http = app_->platform().http;
    for (int i = 0; i < 1000; ++i) {
      http.pump();
      if (!http.busy()) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  } else if (cmd == "screenshot") {
    if (!needGame(lineNo)) return false;
    if (!args(1)) return error(lineNo, "usage: screenshot FILE.png");
    std::string e;
    if (!takeScreenshot(app_->stage, app_->assets, options_.fontFile, w[1], &e, options_.screenWidth,
                        options_.screenHeight))
      return error(lineNo, e);
  } else {
    return error(lineNo, "unknown command " + cmd);
  }
  out_ << "ok" << std::endl;
  return true;
}

}  // namespace app
