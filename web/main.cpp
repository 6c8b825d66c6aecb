// The browser's murko: the game on the web backend.
#include <emscripten.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "backends/web/WebApp.hpp"
#include "platform/Queryable.hpp"
#include "platform/display/Stage.hpp"
#include "scenes/area/GameScene.hpp"
#include "scenes/area/Target.hpp"
#include "shell/Main.hpp"

namespace {

murko::Main* theGame = nullptr;

// What the page may ask about the game, answered as the scripted driver's
// `print-field`, `expect-scene` and `tap-on` see it. It only reads, so the
// page's own tests can wait on where the game is instead of on the clock.
std::string question, answer;

std::string json(const std::string& s) {
  std::string out = "\"";
  for (unsigned char c : s) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += char(c);
    } else if (c < 0x20) {
      char b[8];
      std::snprintf(b, sizeof b, "\\u%04x", c);
      out += b;
    } else {
      out += char(c);
    }
  }
  return out + "\"";
}

std::string json(double d) {
  if (!std::isfinite(d)) return "null";
  return platform::formatField(platform::FieldValue{d});
}

std::string field(const std::string& name) {
  auto v = theGame->field(name);
  if (!v) {
    if (auto* scene = theGame->liveScene()) v = platform::queryField(*scene, name);
  }
  if (!v) v = platform::queryField(*theGame, name);
  if (!v) return "null";
  if (auto* s = std::get_if<std::string>(&*v)) return json(*s);
  return json(std::get<double>(*v));
}

// A clip by the driver's path: from the live scene, or from the stage with a
// leading "/". With its bounds on the stage goes a point a press there would
// reach it by (null when none of a few spots does), as the bot presses.
std::string clip(const std::string& path) {
  platform::Clip* root = theGame;
  while (root->parent()) root = root->parent();
  platform::Clip* c = nullptr;
  if (!path.empty() && path[0] == '/') {
    c = path == "/" ? root : root->find(path.substr(1));
  } else if (auto* scene = theGame->liveScene()) {
    c = path.empty() || path == "." ? scene : scene->find(path);
  }
  if (!c) return "null";
  auto b = c->bounds(nullptr);
  std::string press = "null";
  if (auto* stage = dynamic_cast<platform::Stage*>(root)) {
    static const double kSpots[][2] = {{0.5, 0.5}, {0.5, 0.75}, {0.5, 0.25}, {0.25, 0.5}, {0.75, 0.5},
                                       {0.25, 0.75}, {0.75, 0.75}, {0.5, 0.9}, {0.25, 0.25}, {0.75, 0.25}};
    for (auto& s : kSpots) {
      double px = b.x + b.width * s[0], py = b.y + b.height * s[1];
      auto* hit = stage->hitTest(px, py);
      if (hit && c->contains(*hit)) {
        press = "{\"x\":" + json(px) + ",\"y\":" + json(py) + "}";
        break;
      }
    }
  }
  return "{\"x\":" + json(b.x) + ",\"y\":" + json(b.y) + ",\"w\":" + json(b.width) + ",\"h\":" + json(b.height) +
         ",\"localX\":" + json(c->x) + ",\"localY\":" + json(c->y) + ",\"visible\":" + (c->visible ? "true" : "false") +
         ",\"frame\":" + json(double(c->currentFrame())) + ",\"press\":" + press + "}";
}

// In an area: where the zombie and the humans still to catch stand, as the
// bot looks before it taps.
std::string area() {
  auto* scene = theGame->live<murko::GameScene>();
  if (!scene || !scene->zombie) return "null";
  std::string out = "{\"zombie\":{\"x\":" + json(scene->zombie->x) + ",\"y\":" + json(scene->zombie->y) +
                    "},\"humans\":[";
  bool first = true;
  for (auto* list : {&scene->targetArray, &scene->rushOnlyTargetArray})
    for (auto* t : *list) {
      if (t->stat == 2 || !t->visible || t->x < 10 || t->x > 630) continue;
      out += std::string(first ? "" : ",") + "{\"x\":" + json(t->x) + ",\"y\":" + json(t->y) + "}";
      first = false;
    }
  return out + "]}";
}

}  // namespace

// The page writes its question (up to n bytes) into the buffer this returns.
extern "C" EMSCRIPTEN_KEEPALIVE char* murko_question(int n) {
  question.assign(std::size_t(n > 0 ? n : 0), '\0');
  return question.data();
}

// kind 0: a field by name; 1: a clip by path; 2: the live scene's class; 3: an area's hunt.
// The answer is JSON, null when there is nothing by that name.
extern "C" EMSCRIPTEN_KEEPALIVE const char* murko_answer(int kind) {
  std::string asked(question.c_str());
  if (!theGame) answer = "null";
  else if (kind == 0) answer = field(asked);
  else if (kind == 1) answer = clip(asked);
  else if (kind == 3) answer = area();
  else {
    auto* scene = theGame->liveScene();
    answer = scene ? json(scene->sceneClass()) : "null";
  }
  return answer.c_str();
}

int main() {
  return web::runWeb([](platform::Platform& platform) -> std::unique_ptr<platform::Clip> {
    auto game = std::make_unique<murko::Main>(platform);
    theGame = game.get();
    return game;
  });
}
