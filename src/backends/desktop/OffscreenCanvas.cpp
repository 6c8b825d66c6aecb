/*
 * Draws the stage into a memory surface through an SDL software renderer and gives the result out
 * as pixels or a PNG file. create works out the surface size from the device's shape, then builds
 * surface, renderer and StageRenderer in that order, each resting on the one before. draw replaces
 * the whole picture, and image and savePng read whatever the last draw left in the surface.
 */
#include "backends/desktop/OffscreenCanvas.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "backends/desktop/StageRenderer.hpp"

namespace desktop {

namespace {
constexpr int kWidth = static_cast<int>(platform::Stage::kWidth);
constexpr int kHeight = static_cast<int>(platform::Stage::kHeight);
}  // namespace

std::unique_ptr<OffscreenCanvas> OffscreenCanvas::create(FontFace font, std::string* error, int deviceWidth,
                                                         int deviceHeight, int scale) {
  // The canvas owns each part as soon as it is made, so an early return frees what exists through
  // the destructor.
  std::unique_ptr<OffscreenCanvas> canvas(new OffscreenCanvas);
  if (deviceWidth <= 0 || deviceHeight <= 0) deviceWidth = kWidth, deviceHeight = kHeight;
  canvas->deviceWidth_ = deviceWidth;
  canvas->deviceHeight_ = deviceHeight;
  // The screen in stage units: the stage fits it one way and the other side grows.
  int w = kWidth, h = kHeight;
  // With a stage of 640 by 960, a 1170 by 2532 screen is narrower than the stage and gives 640 by
  // 1385, while a 768 by 1024 one gives 720 by 960.
  if (double(deviceHeight) / deviceWidth > double(kHeight) / kWidth)
    h = int(double(kWidth) * deviceHeight / deviceWidth);
  else w = int(double(kHeight) * deviceWidth / deviceHeight);
  scale = std::clamp(scale, 1, 4);
  canvas->surface_ = SDL_CreateRGBSurfaceWithFormat(0, w * scale, h * scale, 32, SDL_PIXELFORMAT_ARGB8888);
  if (canvas->surface_) canvas->renderer_ = SDL_CreateSoftwareRenderer(canvas->surface_);
  // This one test covers both failures, because the renderer stays null when there is no surface.
  if (!canvas->renderer_) {
    if (error) *error = std::string("cannot draw offscreen: ") + SDL_GetError();
    return nullptr;
  }
  canvas->drawer_ = std::make_unique<StageRenderer>(canvas->renderer_, std::move(font));
  return canvas;
}

OffscreenCanvas::~OffscreenCanvas() {
  drawer_.reset();  // its textures belong to the renderer
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
}

void OffscreenCanvas::draw(const platform::Stage& stage) {
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  drawer_->draw(stage, StageView::fit(surface_->w, surface_->h, deviceWidth_, deviceHeight_));
  SDL_RenderPresent(renderer_);
}

StageImage OffscreenCanvas::image() const {
  StageImage image;
  image.width = surface_->w;
  image.height = surface_->h;
  image.pixels.resize(static_cast<std::size_t>(image.width) * image.height);
  SDL_LockSurface(surface_);
  // Rows are copied one at a time because the surface's pitch may be longer than its visible
  // pixels, while the image is packed tightly.
  for (int y = 0; y < image.height; ++y)
    std::memcpy(&image.pixels[static_cast<std::size_t>(y) * image.width],
                static_cast<const Uint8*>(surface_->pixels) + std::ptrdiff_t(y) * surface_->pitch,
                sizeof(std::uint32_t) * image.width);
  SDL_UnlockSurface(surface_);
  return image;
}

bool OffscreenCanvas::savePng(const std::string& path, std::string* error) const {
  if (IMG_SavePNG(surface_, path.c_str()) == 0) return true;
  if (error) *error = "cannot write " + path + ": " + IMG_GetError();
  return false;
}

}  // namespace desktop
