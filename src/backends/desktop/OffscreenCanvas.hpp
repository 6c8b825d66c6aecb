#pragma once
#include <memory>
#include <optional>
#include <string>

#include "backends/desktop/FontLocator.hpp"
#include "backends/desktop/Screenshot.hpp"
#include "platform/display/Stage.hpp"

struct SDL_Surface;
struct SDL_Renderer;

namespace desktop {

class StageRenderer;

// An image that the stage is drawn into with SDL's software renderer, keeping
// its caches from one drawing to the next like a window. Needs no display.
// It is the device's screen at one pixel per stage unit: 640 by 960 for a
// screen of the stage's shape, taller or wider for other shapes, so that what
// the game places beyond the stage's edges on such screens is seen too.
class OffscreenCanvas {
 public:
  // Null, with the reason in *error, when the image cannot be made. `scale`
  // pixels per stage unit, as on a HiDPI window (whole numbers 1 to 4).
  static std::unique_ptr<OffscreenCanvas> create(FontFace font, std::string* error, int deviceWidth = 640,
                                                 int deviceHeight = 960, int scale = 1);
  ~OffscreenCanvas();
  OffscreenCanvas(const OffscreenCanvas&) = delete;
  OffscreenCanvas& operator=(const OffscreenCanvas&) = delete;

  // Clears to black and draws the stage.
  void draw(const platform::Stage& stage);
  StageImage image() const;
  bool savePng(const std::string& path, std::string* error) const;
  const StageRenderer& renderer() const { return *drawer_; }
  StageRenderer& renderer() { return *drawer_; }

 private:
  OffscreenCanvas() = default;
  int deviceWidth_ = 640, deviceHeight_ = 960;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<StageRenderer> drawer_;
};

}  // namespace desktop
