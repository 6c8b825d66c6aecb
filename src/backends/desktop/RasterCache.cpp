/*
 * Keeps pictures, shapes, texts and flat colours as SDL textures between frames and drops those
 * that have not been used for a while. Pictures and shapes are found by keys made of their size
 * and look, texts and size histories by the address of their clip. A surface becomes textures in
 * cutTiles, which trims empty margins and notes which tiles are opaque or of one colour. Ages are
 * differences from frame_, so an entry survives sweep only while its stamp is renewed; the find
 * functions and text do not renew it.
 */
#include "backends/desktop/RasterCache.hpp"

#include <algorithm>
#include <cstddef>
#include <cmath>

namespace desktop {

using platform::Matrix;

namespace {

// Raster sizes are capped so that a huge placement cannot exhaust memory.
constexpr int kMaxRaster = 16384;
// At four bytes a pixel this is 160 MB for one raster.
constexpr double kMaxRasterArea = 40e6;
// Translucent rasters of at least this many pixels are cut into cells.
constexpr double kCellSplitPixels = 512.0 * 512;

// Whole thousandths make keys compare exactly and let sizes that differ only by rounding noise
// share an entry.
long thousandths(double v) { return std::lround(v * 1000); }

// The smallest rectangle holding every pixel that is not fully transparent;
// empty when there is none.
SDL_Rect inkBounds(SDL_Surface* s) {
  Uint32 mask = s->format->Amask;
  // Pixels that cannot be tested for alpha are all taken as ink, so nothing visible is trimmed
  // away.
  if (!mask || s->format->BytesPerPixel != 4) return {0, 0, s->w, s->h};
  int left = s->w, right = -1, top = s->h, bottom = -1;
  SDL_LockSurface(s);
  for (int y = 0; y < s->h; ++y) {
    auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + std::ptrdiff_t(y) * s->pitch);
    int first = 0;
    while (first < s->w && !(row[first] & mask)) ++first;
    if (first == s->w) continue;
    // The scan from the right needs no bound, because the row is known to hold at least one inked
    // pixel.
    int last = s->w - 1;
    while (!(row[last] & mask)) --last;
    left = std::min(left, first);
    right = std::max(right, last);
    top = std::min(top, y);
    bottom = y;
  }
  SDL_UnlockSurface(s);
  if (right < 0) return {0, 0, 0, 0};
  return {left, top, right - left + 1, bottom - top + 1};
}

// Stops at the first pixel below full alpha. A surface whose alpha cannot be read this way counts
// as not opaque, so a true answer always rests on tested pixels.
bool fullyOpaque(SDL_Surface* s) {
  Uint32 mask = s->format->Amask;
  if (!mask || s->format->BytesPerPixel != 4) return false;
  SDL_LockSurface(s);
  bool opaque = true;
  for (int y = 0; y < s->h && opaque; ++y) {
    auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + std::ptrdiff_t(y) * s->pitch);
    for (int x = 0; x < s->w; ++x)
      if ((row[x] & mask) != mask) {
        opaque = false;
        break;
      }
  }
  SDL_UnlockSurface(s);
  return opaque;
}

// What one tile of a raster holds: its inked part, and whether that part is
// fully opaque or all of one colour.
struct TileLook {
  SDL_Rect ink{0, 0, 0, 0};
  bool opaque = false;
  bool uniform = false;
  Uint32 pixel = 0;
};

// Gathers ink, opacity and sameness in one pass over the cell. It does not lock the surface
// itself; cutTiles holds the lock around the calls.
TileLook lookAt(SDL_Surface* s, const SDL_Rect& cell) {
  TileLook look;
  Uint32 mask = s->format->Amask;
  if (!mask || s->format->BytesPerPixel != 4) {
    look.ink = cell;
    return look;
  }
  int left = cell.x + cell.w, right = -1, top = cell.y + cell.h, bottom = -1;
  bool opaque = true, uniform = true, first = true;
  Uint32 pixel = 0;
  for (int y = cell.y; y < cell.y + cell.h; ++y) {
    auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + std::ptrdiff_t(y) * s->pitch);
    bool inked = false;
    for (int x = cell.x; x < cell.x + cell.w; ++x) {
      Uint32 p = row[x];
      // The cell's first pixel is the measure for the rest, transparent ones included, so one
      // differing pixel anywhere ends uniform.
      if (first) pixel = p, first = false;
      if (p != pixel) uniform = false;
      if (!(p & mask)) continue;
      if ((p & mask) != mask) opaque = false;
      inked = true;
      left = std::min(left, x);
      right = std::max(right, x);
    }
    if (inked) {
      top = std::min(top, y);
      bottom = y;
    }
  }
  // No ink was found: the empty rectangle tells cutTiles to leave this cell out.
  if (right < 0) return look;
  look.ink = {left, top, right - left + 1, bottom - top + 1};
  // Only a fully inked cell can say it is opaque or of one colour.
  bool whole = look.ink.w == cell.w && look.ink.h == cell.h;
  look.opaque = whole && opaque;
  look.uniform = whole && uniform;
  look.pixel = pixel;
  return look;
}

}  // namespace

RasterCache::RasterCache(SDL_Renderer* renderer) : renderer_(renderer) {
  SDL_RendererInfo info;
  if (renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0) {
    // The smaller of the two sides is used, since tiles are limited by one number in both
    // directions. A value of 0 is read by cutTiles as no limit.
    maxTexture_ = std::min(info.max_texture_width, info.max_texture_height);
    for (Uint32 i = 0; i < info.num_texture_formats; ++i) {
      Uint32 f = info.texture_formats[i];
      // Takes the first format listed that has 32 bits and alpha. FourCC codes are ruled out
      // because their bits do not describe a pixel layout; with no match the member keeps its
      // initial value.
      if (SDL_BITSPERPIXEL(f) == 32 && SDL_ISPIXELFORMAT_ALPHA(f) && !SDL_ISPIXELFORMAT_FOURCC(f)) {
        textureFormat_ = static_cast<SDL_PixelFormatEnum>(f);
        break;
      }
    }
  }
}

// Turns a placement into the pixel size to rasterise at, so that placements with equal sizes and
// mirroring share a raster. For a turned or skewed matrix the scales are the lengths of its two
// axes: a quarter turn at double size has a 0 and b 2, which gives 2. Mirroring enters the key
// only when the picture is upright.
RasterCache::PictureKey RasterCache::pictureKey(const std::string& path, const platform::Rect& place,
                                                const Matrix& px) {
  bool upright = std::abs(px.b) < 1e-9 && std::abs(px.c) < 1e-9;
  double sx = upright ? std::abs(px.a) : std::hypot(px.a, px.b);
  double sy = upright ? std::abs(px.d) : std::hypot(px.c, px.d);
  bool fx = upright && px.a < 0, fy = upright && px.d < 0;
  double area = place.width * sx * place.height * sy;
  // Both sides shrink by the square root of the excess, which keeps the proportions: 16000 by
  // 10000 is four times the cap and becomes 8000 by 5000.
  if (area > kMaxRasterArea) sx *= std::sqrt(kMaxRasterArea / area), sy *= std::sqrt(kMaxRasterArea / area);
  // Even a placement thinner than half a pixel gets one pixel, so there is always something to
  // rasterise.
  int w = std::clamp(int(std::lround(place.width * sx)), 1, kMaxRaster);
  int h = std::clamp(int(std::lround(place.height * sy)), 1, kMaxRaster);
  return {path, w, h, fx, fy};
}

RasterCache::ShapeKey RasterCache::shapeKey(const platform::ShapeContent& shape, bool stroke, std::uint32_t argb,
                                            int width, int height, int steps) {
  // A fill puts 0 for the stroke width, so shapes that differ only in their outline share the
  // raster of the fill.
  return {thousandths(shape.rect.width),
          thousandths(shape.rect.height),
          thousandths(shape.radius),
          thousandths(stroke ? shape.strokeWidth : 0),
          shape.ellipse,
          stroke,
          argb,
          width,
          height,
          steps};
}

// A difference in one of these fields makes text() miss and the text be drawn anew. A new field
// that changes how text looks has to be compared here too, or an old raster would go on being
// shown.
bool RasterCache::sameText(const platform::TextContent& a, const platform::TextContent& b) {
  return a.version == b.version && a.text == b.text && a.size == b.size && a.color == b.color && a.align == b.align &&
         a.width == b.width && a.height == b.height && a.bold == b.bold && a.outline == b.outline &&
         a.outlineWidth == b.outlineWidth;
}

// Drops what has gone unused longer than its kind is kept; an entry exactly at the limit stays.
// Big pictures have a limit of their own, the same as that of windows.
void RasterCache::sweep() {
  std::erase_if(texts_, [&](auto& entry) { return frame_ - entry.second.lastUsed > kTextKeepFrames; });
  std::erase_if(pictures_, [&](auto& entry) {
    const Raster& r = entry.second;
    bool big = double(r.width) * r.height >= kBackgroundPixels;
    return frame_ - r.lastUsed > (big ? kWindowKeepFrames : kPictureKeepFrames);
  });
  // Only the windows of a raster still drawn: one hidden under a cover for a
  // moment comes back whole.
  for (auto& [key, raster] : pictures_)
    for (Window& window : raster.windows)
      if (raster.lastUsed == frame_ && (window.ready || window.ticket != 0) &&
          frame_ - window.wanted > kWindowKeepFrames) {
        // The window keeps its place in the list and its area, so it can be asked for again.
        // Everything else, including a pending ticket, goes back to its initial state.
        Window freed;
        freed.area = window.area;
        window = std::move(freed);
      }
  std::erase_if(shapes_, [&](auto& entry) { return frame_ - entry.second.lastUsed > kPictureKeepFrames; });
  std::erase_if(flats_, [&](auto& entry) { return frame_ - entry.second.lastUsed > kPictureKeepFrames; });
  // No recorded change is newer than seen, so a history dropped here holds nothing that would
  // still count.
  std::erase_if(sizes_, [&](auto& entry) { return frame_ - entry.second.seen > kResizeWindow; });
}

RasterCache::Raster* RasterCache::findPicture(const PictureKey& key) {
  auto it = pictures_.find(key);
  return it == pictures_.end() ? nullptr : &it->second;
}

const RasterCache::Raster* RasterCache::findPicture(const PictureKey& key) const {
  auto it = pictures_.find(key);
  return it == pictures_.end() ? nullptr : &it->second;
}

RasterCache::Raster* RasterCache::nearestPicture(const std::string& path, int width) {
  Raster* best = nullptr;
  for (auto at = pictures_.lower_bound(PictureKey{path, 0, 0, false, false});
       at != pictures_.end() && std::get<0>(at->first) == path; ++at) {
    // An entry with neither tiles nor windows has nothing to show.
    if (at->second.tiles.empty() && at->second.windows.empty()) continue;
    if (!best || std::abs(at->second.width - width) < std::abs(best->width - width)) best = &at->second;
  }
  return best;
}

// Records the size a clip is drawn at and tells whether it changed at least kResizesAllowed times
// within the last kResizeWindow frames. Asking again in the same frame with the same size adds
// nothing.
bool RasterCache::zooming(const platform::Clip& clip, int width, int height) {
  SizeHistory& history = sizes_[&clip];
  if (history.width != width || history.height != height) {
    // The first size seen is a beginning, not a change; a width of 0 marks a history without a
    // size.
    if (history.width > 0) history.changes.push_back(frame_);
    history.width = width;
    history.height = height;
  }
  history.seen = frame_;
  std::erase_if(history.changes, [&](std::uint64_t f) { return frame_ - f > kResizeWindow; });
  return history.changes.size() >= kResizesAllowed;
}

// Gives the answer zooming would give for this size, but records nothing. Old changes are skipped
// in the count instead of erased, and a size that differs from the last one counts as one more
// change.
bool RasterCache::wouldZoom(const platform::Clip& clip, int width, int height) const {
  auto at = sizes_.find(&clip);
  if (at == sizes_.end()) return false;
  const SizeHistory& history = at->second;
  std::size_t changes = std::count_if(history.changes.begin(), history.changes.end(),
                                      [&](std::uint64_t f) { return frame_ - f <= kResizeWindow; });
  if (history.width > 0 && (history.width != width || history.height != height)) ++changes;
  return changes >= kResizesAllowed;
}

// A clip has one text raster at a time, and it is returned only if the scale is exactly equal and
// the content the same. On null the caller has to fill a new one through newText.
RasterCache::TextRaster* RasterCache::text(const platform::Clip& clip, const platform::TextContent& content,
                                           double scale) {
  auto it = texts_.find(&clip);
  if (it != texts_.end() && it->second.scale == scale && sameText(it->second.content, content)) return &it->second;
  return nullptr;
}

// Reuses the clip's entry if there is one. It comes back without tiles, which the caller has to
// make from the new content.
RasterCache::TextRaster& RasterCache::newText(const platform::Clip& clip, const platform::TextContent& content,
                                              double scale) {
  TextRaster& raster = texts_[&clip];
  raster.content = content;
  raster.scale = scale;
  raster.silhouetteTried = false;
  raster.tiles.clear();
  return raster;
}

RasterCache::Raster* RasterCache::findShape(const ShapeKey& key) {
  auto it = shapes_.find(key);
  return it == shapes_.end() ? nullptr : &it->second;
}

// If the key is already present, emplace keeps the old raster and returns that one, so findShape
// should have missed first.
RasterCache::Raster& RasterCache::addShape(const ShapeKey& key, Raster&& raster) {
  return shapes_.emplace(key, std::move(raster)).first->second;
}

// One square texture per colour, shared by all users: red 255, green 128, blue 0 has the key
// 0xFF8000. The alpha of the colour is not part of the key or the texture. If the texture cannot
// be made, null is returned and the next call tries again.
SDL_Texture* RasterCache::flatTexture(SDL_Color colour) {
  std::uint32_t rgb = (std::uint32_t(colour.r) << 16) | (std::uint32_t(colour.g) << 8) | colour.b;
  Flat& flat = flats_[rgb];
  flat.lastUsed = frame_;
  if (!flat.texture) {
    if (SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kCell, kCell, 32, SDL_PIXELFORMAT_RGB888)) {
      SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, colour.r, colour.g, colour.b));
      flat.texture.reset(SDL_CreateTextureFromSurface(renderer_, s));
      SDL_FreeSurface(s);
      if (flat.texture) SDL_SetTextureBlendMode(flat.texture.get(), SDL_BLENDMODE_BLEND);
    }
  }
  return flat.texture.get();
}

bool RasterCache::makeTiles(Raster& raster, SDL_Surface* surface) {
  raster.width = surface->w;
  raster.height = surface->h;
  return cutTiles(surface, {0, 0}, raster.tiles, &raster.blank, &raster.opaque);
}

// Fills tiles with textures of the surface's inked parts, placed relative to `at`. A blank surface
// is a success with no tiles; false means a texture could not be made, and then no tiles are left
// either.
bool RasterCache::cutTiles(SDL_Surface* surface, SDL_Point at, std::vector<Tile>& tiles, bool* blank, bool* opaque) {
  tiles.clear();
  *opaque = false;
  // Only the inked part is kept: transparent margins would cost every frame.
  SDL_Rect ink = inkBounds(surface);
  *blank = ink.w <= 0 || ink.h <= 0;
  if (*blank) return true;
  *opaque = ink.w == surface->w && ink.h == surface->h && fullyOpaque(surface);
  // With no known texture limit, the longer side is used, so one cell holds everything.
  int limit = maxTexture_ > 0 ? maxTexture_ : std::max(surface->w, surface->h);
  // Big translucent rasters are cut into cells, so that their empty parts
  // are skipped and their flat parts filled.
  if (!*opaque && double(ink.w) * ink.h >= kCellSplitPixels) limit = std::min(limit, kCell);
  SDL_LockSurface(surface);
  // The looks are collected first and the textures made after unlocking, because SDL refuses to
  // blit from a locked surface.
  std::vector<std::pair<SDL_Rect, TileLook>> cells;
  for (int y = ink.y; y < ink.y + ink.h; y += limit)
    for (int x = ink.x; x < ink.x + ink.w; x += limit) {
      // Cells start at the ink's corner and the last one is cut short: with a limit of 256, ink
      // 600 wide from x 10 gives cells at 10, 266 and 522, the last 88 wide.
      SDL_Rect cell{x, y, std::min(limit, ink.x + ink.w - x), std::min(limit, ink.y + ink.h - y)};
      TileLook look = lookAt(surface, cell);
      if (look.ink.w > 0) cells.emplace_back(cell, look);
    }
  SDL_UnlockSurface(surface);
  for (auto& [cell, look] : cells) {
    Tile tile;
    // The tile covers only the ink within its cell, so it may be smaller than the cell and leave
    // gaps to its neighbours.
    tile.at = look.ink;
    SDL_GetRGBA(look.pixel, surface->format, &tile.colour.r, &tile.colour.g, &tile.colour.b, &tile.colour.a);
    // A tile as large as the surface is uploaded directly, which spares a copy.
    if (tile.at.w == surface->w && tile.at.h == surface->h) {
      tile.texture.reset(SDL_CreateTextureFromSurface(renderer_, surface));
    } else if (SDL_Surface* part =
                   SDL_CreateRGBSurfaceWithFormat(0, tile.at.w, tile.at.h, 32, surface->format->format)) {
      // The pixels are to be copied with their alpha, not blended into the new surface.
      SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_NONE);
      SDL_BlitSurface(surface, &tile.at, part, nullptr);
      tile.texture.reset(SDL_CreateTextureFromSurface(renderer_, part));
      SDL_FreeSurface(part);
    }
    if (!tile.texture) {
      tiles.clear();
      return false;
    }
    // Moved only now, because the blit above needs the position within the surface.
    tile.at.x += at.x;
    tile.at.y += at.y;
    SDL_SetTextureBlendMode(tile.texture.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tile.texture.get(), SDL_ScaleModeLinear);
    tile.solid = look.uniform && tile.colour.a == 255;
    // An evenly translucent tile also gets an opaque texture of its colour, while its alpha stays
    // in tile.colour: black at alpha 128 becomes plain black and 128. If that texture fails, flat
    // stays null and the normal texture is still there.
    if (look.uniform && tile.colour.a < 255) {
      if (SDL_Surface* flat = SDL_CreateRGBSurfaceWithFormat(0, tile.at.w, tile.at.h, 32, SDL_PIXELFORMAT_RGB888)) {
        SDL_FillRect(flat, nullptr, SDL_MapRGB(flat->format, tile.colour.r, tile.colour.g, tile.colour.b));
        tile.flat.reset(SDL_CreateTextureFromSurface(renderer_, flat));
        SDL_FreeSurface(flat);
        if (tile.flat) SDL_SetTextureBlendMode(tile.flat.get(), SDL_BLENDMODE_BLEND);
      }
    }
    tiles.push_back(std::move(tile));
  }
  return true;
}

}  // namespace desktop
