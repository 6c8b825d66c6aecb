/*
 * Loads an SVG or bitmap file and returns a new surface of the wanted size, pixel format and
 * mirroring, or just a part of it. An SVG is adapted for the decoder and, if possible, narrowed to
 * the part before decoding; anything else is decoded whole, resized and then cropped. Mirroring
 * comes last, so the part is first translated to its place in the unmirrored picture. The caller
 * owns the returned surface.
 */
#include "backends/desktop/PictureRasteriser.hpp"

#include <SDL_image.h>

#include <algorithm>
#include <cstddef>
#include <fstream>
#include <iterator>

#include "backends/desktop/SvgCompat.hpp"

namespace desktop {

namespace {

bool endsWithSvg(const std::string& path) {
  if (path.size() < 4) return false;
  std::string ext = path.substr(path.size() - 4);
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return ext == ".svg";
}

// Works on four-byte pixels: x reverses each row in place, y swaps rows from the outside in,
// leaving a middle row where it is.
void flip(SDL_Surface* s, bool x, bool y) {
  if (!x && !y) return;
  SDL_LockSurface(s);
  for (int row = 0; row < s->h; ++row) {
    auto* line = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + std::ptrdiff_t(row) * s->pitch);
    if (x) std::reverse(line, line + s->w);
  }
  if (y)
    for (int top = 0, bottom = s->h - 1; top < bottom; ++top, --bottom)
      std::swap_ranges(static_cast<Uint8*>(s->pixels) + std::ptrdiff_t(top) * s->pitch,
                       static_cast<Uint8*>(s->pixels) + std::ptrdiff_t(top) * s->pitch + std::ptrdiff_t(s->w) * 4,
                       static_cast<Uint8*>(s->pixels) + std::ptrdiff_t(bottom) * s->pitch);
  SDL_UnlockSurface(s);
}

}  // namespace

SDL_Surface* newArgbSurface(int w, int h) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, w), std::max(1, h), 32, SDL_PIXELFORMAT_ARGB8888);
  if (s) SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 0, 0, 0));
  return s;
}

SDL_Surface* PictureRasteriser::rasterise(const std::string& path, int width, int height, bool flipX, bool flipY,
                                          const SDL_Rect* area) const {
  // The part of the unmirrored raster that becomes `area` once mirrored.
  SDL_Rect part = area ? *area : SDL_Rect{0, 0, width, height};
  // In a picture 100 wide, a part at x 10 with width 30 is read from x 60, because columns 60 to
  // 89 land on 39 to 10 when mirrored.
  if (flipX) part.x = width - part.x - part.w;
  if (flipY) part.y = height - part.y - part.h;
  SDL_Surface* loaded = nullptr;
  bool cut = false;  // `loaded` holds only the part
  if (endsWithSvg(path)) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return nullptr;
    std::string svg = svgForDecoder(std::string(std::istreambuf_iterator<char>(in), {}));
    if (area) {
      // An empty result means the window could not be made; the whole picture is then decoded and
      // cropped further down.
      std::string window = svgWindow(svg, width, height, part.x, part.y, part.w, part.h);
      if (!window.empty()) svg = std::move(window), cut = true;
    }
    // The stream reads from svg without copying it, so the string must stay alive and unchanged
    // until the stream is closed.
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), int(svg.size()));
    if (!rw) return nullptr;
    loaded = cut ? IMG_LoadSizedSVG_RW(rw, part.w, part.h) : IMG_LoadSizedSVG_RW(rw, width, height);
    SDL_RWclose(rw);
  } else {
    loaded = IMG_Load(path.c_str());
  }
  if (!loaded) return nullptr;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, format_, 0);
  SDL_FreeSurface(loaded);
  if (!s) return nullptr;
  if (!cut && (s->w != width || s->h != height)) {
    // A bitmap is resampled once to the size it is drawn at.
    if (SDL_Surface* sized = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, format_)) {
      // After the swap, sized names the surface that is no longer needed, so the one free below
      // fits both outcomes. If stretching fails, the picture goes on at its own size.
      if (SDL_SoftStretchLinear(s, nullptr, sized, nullptr) == 0) std::swap(s, sized);
      SDL_FreeSurface(sized);
    }
  }
  SDL_Rect from = cut ? SDL_Rect{0, 0, part.w, part.h} : part;
  if (s->w != part.w || s->h != part.h) {
    // Only the part is kept; the decoder may round a cut window up by a pixel.
    SDL_Surface* kept = SDL_CreateRGBSurfaceWithFormat(0, part.w, part.h, 32, format_);
    if (kept) {
      SDL_FillRect(kept, nullptr, 0);
      // Without this the blit would blend translucent pixels into the empty surface instead of
      // copying their alpha as it is.
      SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
      SDL_BlitSurface(s, &from, kept, nullptr);
    }
    SDL_FreeSurface(s);
    s = kept;
    if (!s) return nullptr;
  }
  flip(s, flipX, flipY);
  return s;
}

}  // namespace desktop
