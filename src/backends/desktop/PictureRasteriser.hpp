#pragma once
#include <SDL.h>

#include <string>

namespace desktop {

// Turns a picture file into pixels at the size it is drawn at, in the
// renderer's own pixel order. Holds nothing that changes: the helper threads
// call it side by side.
class PictureRasteriser {
 public:
  explicit PictureRasteriser(SDL_PixelFormatEnum format = SDL_PIXELFORMAT_ARGB8888) : format_(format) {}

  void setFormat(SDL_PixelFormatEnum format) { format_ = format; }
  SDL_PixelFormatEnum format() const { return format_; }

  // The picture at `width` by `height`, mirrored as asked; only `area` of
  // those pixels when given (a strip of a raster far bigger than the screen).
  // Null when the file cannot be read, with SDL's error set.
  SDL_Surface* rasterise(const std::string& path, int width, int height, bool flipX = false, bool flipY = false,
                         const SDL_Rect* area = nullptr) const;

 private:
  SDL_PixelFormatEnum format_;
};

// A surface of transparent ARGB pixels, at least one by one.
SDL_Surface* newArgbSurface(int w, int h);

}  // namespace desktop
