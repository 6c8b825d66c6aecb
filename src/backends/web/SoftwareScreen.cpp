#include "backends/web/SoftwareScreen.hpp"

#include <emscripten.h>

#include "backends/web/FrameDiff.hpp"

namespace web {

namespace {

// The page chose as it began (pre.js), before the game's files came.
EM_JS(int, webGlIsSoftware, (), { return Module.murkoPage.renderer === "software" ? 1 : 0; });

// The canvas shows the page's pixels through an ImageData over them: only
// the changed bands are copied. Memory that grew leaves the old view empty,
// so it is made again then.
EM_JS(void, putBand, (const void* pixels, int width, int height, int x, int y, int w, int h), {
  var s = Module.murkoScreen || (Module.murkoScreen = {});
  if (s.canvas !== Module.canvas) {
    s.canvas = Module.canvas;
    s.ctx = Module.canvas.getContext("2d", { alpha: false });
    s.image = null;
  }
  if (!s.ctx) return;
  if (!s.image || s.buffer !== HEAPU8.buffer || s.at !== pixels || s.image.width !== width || s.image.height !== height) {
    s.image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4), width, height);
    s.buffer = HEAPU8.buffer;
    s.at = pixels;
  }
  s.ctx.putImageData(s.image, 0, 0, x, y, w, h);
});

}  // namespace

bool SoftwareScreen::wanted() { return webGlIsSoftware() != 0; }

SoftwareScreen::~SoftwareScreen() { release(); }

void SoftwareScreen::release() {
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
  renderer_ = nullptr;
  surface_ = nullptr;
}

SDL_Renderer* SoftwareScreen::resize(int width, int height) {
  width = std::max(1, width);
  height = std::max(1, height);
  if (surface_ && surface_->w == width && surface_->h == height) return renderer_;
  release();
  // The desktop's own pixel order, in which its pictures are blitted without
  // conversion; the bytes are put in the canvas's order only where they changed.
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
  // A canvas given a new size is blank: all of the next frame goes to it.
  shown_.assign(std::size_t(width) * height, 0);
  return renderer_;
}

void SoftwareScreen::show() {
  if (!surface_) return;
  const auto* drawn = static_cast<const std::uint32_t*>(surface_->pixels);
  // The software renderer's own surface has no padding: pitch is width * 4.
  for (const ChangedBand& b : takeChanges(drawn, shown_.data(), surface_->w, surface_->h))
    putBand(shown_.data(), surface_->w, surface_->h, b.x, b.y, b.width, b.height);
}

}  // namespace web
