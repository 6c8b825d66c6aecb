#pragma once
#include <SDL.h>

#include <vector>

#include "backends/desktop/StageView.hpp"
#include "platform/display/PointerEvent.hpp"
#include "platform/Services.hpp"

namespace desktop {

// What the web engine's module hands the game: its views and their work of a
// frame. The module links WebKitGTK, the game does not: it is opened only
// when a page is first loaded (see WebKitViews).
class WebEngine : public platform::WebViews {
 public:
  virtual void draw(SDL_Renderer* renderer, const StageView& view) = 0;
  virtual bool pointer(platform::PointerType type, platform::Point stagePoint) = 0;
  virtual bool wheel(platform::Point stagePoint, double dx, double dy) = 0;
  virtual bool key(const SDL_Event& event) = 0;
  virtual std::vector<SDL_Event> takeUnusedKeys() = 0;
  virtual bool engineRunning() const = 0;
  virtual bool idle() const = 0;
};

// The module's file, and the function it exports: a new set of views, owned
// by the caller.
inline constexpr const char* kWebEngineModule = "murko-webkit.so";
inline constexpr const char* kWebEngineFactory = "murko_web_engine_create";
// And one it may export, run on the thread that opens it, before the factory:
// the slow start of its libraries, kept off the game's frames.
inline constexpr const char* kWebEngineWarmUp = "murko_web_engine_warm_up";
using WebEngineFactory = WebEngine* (*)();

}  // namespace desktop
