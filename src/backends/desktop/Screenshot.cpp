/*
 * Turns a stage into pixels or a PNG, and reads image files back into the same pixel form. Both
 * drawing functions go through one helper that finds a font, makes an offscreen canvas and draws
 * once; they differ only in how they take the result. Failures come back as an empty result or
 * false.
 */
#include "backends/desktop/Screenshot.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <cstddef>
#include <cstring>
#include <memory>

#include "backends/desktop/FontLocator.hpp"
#include "backends/desktop/OffscreenCanvas.hpp"

namespace desktop {

namespace {

// Null when either the font or the canvas cannot be had; the step that failed is the one handed
// `error`.
std::unique_ptr<OffscreenCanvas> drawn(const platform::Stage& stage, const std::string& fontFile, std::string* error,
                                       int deviceWidth = 640, int deviceHeight = 960, int scale = 1) {
  auto face = FontLocator::locate(fontFile, error);
  if (!face) return nullptr;
  auto canvas = OffscreenCanvas::create(*face, error, deviceWidth, deviceHeight, scale);
  if (canvas) canvas->draw(stage);
  return canvas;
}

}  // namespace

std::optional<StageImage> drawStageImage(const platform::Stage& stage, const std::string& fontFile,
                                         std::string* error) {
  auto canvas = drawn(stage, fontFile, error);
  if (!canvas) return std::nullopt;
  return canvas->image();
}

bool saveScreenshot(platform::Stage& stage, platform::AssetLibrary&, const std::string& fontFile,
                    const std::string& pngPath, std::string* error, int deviceWidth, int deviceHeight, int scale) {
  auto canvas = drawn(stage, fontFile, error, deviceWidth, deviceHeight, scale);
  return canvas && canvas->savePng(pngPath, error);
}

std::optional<StageImage> loadImage(const std::string& path, std::string* error) {
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (!loaded) {
    if (error) *error = "cannot read " + path + ": " + IMG_GetError();
    return std::nullopt;
  }
  // ARGB8888 is a packed format, so each pixel read as a 32-bit integer is 0xAARRGGBB on either
  // byte order.
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  if (!argb) {
    if (error) *error = "cannot convert " + path + ": " + SDL_GetError();
    return std::nullopt;
  }
  StageImage image;
  image.width = argb->w;
  image.height = argb->h;
  image.pixels.resize(static_cast<std::size_t>(argb->w) * argb->h);
  SDL_LockSurface(argb);
  // Row by row, since a surface's pitch may exceed its width in bytes, while `pixels` has no gaps:
  // at width 10, row 2 starts at index 20, where at(0, 2) looks.
  for (int y = 0; y < argb->h; ++y)
    std::memcpy(&image.pixels[static_cast<std::size_t>(y) * argb->w],
                static_cast<const Uint8*>(argb->pixels) + std::ptrdiff_t(y) * argb->pitch,
                sizeof(std::uint32_t) * argb->w);
  SDL_UnlockSurface(argb);
  SDL_FreeSurface(argb);
  return image;
}

}  // namespace desktop
