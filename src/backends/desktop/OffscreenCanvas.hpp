#pragma once
#include <memory>
#include <optional>
#include <string>

#include "backends/desktop/FontLocator.hpp"
#include "backends/desktop/Screenshot.hpp"
#include "platform/Stage.hpp"

struct SDL_Surface;
struct SDL_Renderer;

namespace desktop {

class StageRenderer;

// A 640 by 960 image that the stage is drawn into with SDL's software
// renderer, keeping its caches from one drawing to the next like a window.
// Needs no display.
class OffscreenCanvas {
 public:
  // Null, with the reason in *error, when the image cannot be made.
  static std::unique_ptr<OffscreenCanvas> create(FontFace font, std::string* error);
  ~OffscreenCanvas();
  OffscreenCanvas(const OffscreenCanvas&) = delete;
  OffscreenCanvas& operator=(const OffscreenCanvas&) = delete;

  // Clears to black and draws the stage.
  void draw(const platform::Stage& stage);
  StageImage image() const;
  bool savePng(const std::string& path, std::string* error) const;
  const StageRenderer& renderer() const { return *drawer_; }

 private:
  OffscreenCanvas() = default;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<StageRenderer> drawer_;
};

}  // namespace desktop
