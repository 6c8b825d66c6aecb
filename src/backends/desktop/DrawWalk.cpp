#include "backends/desktop/DrawWalk.hpp"

#include <algorithm>
#include <cstddef>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace desktop {

using platform::ColorTransform;
using platform::Matrix;
using platform::Point;
using platform::Rect;
using Raster = RasterCache::Raster;
using TextRaster = RasterCache::TextRaster;
using Tile = RasterCache::Tile;
using Window = RasterCache::Window;
using PictureKey = RasterCache::PictureKey;

struct DrawWalk::Paint {
  Matrix matrix;  // clip coordinates to stage coordinates
  double alpha;   // the clip's alpha times its ancestors'
  ColorTransform colour;
};

namespace {

constexpr int kCell = RasterCache::kCell;
// Draws at one modulated alpha before a copy faded to it is made.
constexpr int kFadeSteadyDraws = 3;
// Shapes bigger than this in pixels are drawn directly rather than kept.
constexpr int kMaxShapeRaster = 2048;
// In a window, pictures this big (backdrops) are rasterised on a helper
// thread; smaller ones take a millisecond or two and are made at once, so
// that an animation never misses a frame of itself.
constexpr double kBackgroundPixels = RasterCache::kBackgroundPixels;
// A picture whose raster holds more than this many screens, and is wider or
// taller than the screen by half again, is rasterised in strips of this many
// pixels, only those within the margin of the screen: a scrolling backdrop
// shows a fraction of itself at a time. Strips out of reach for
// RasterCache::kWindowKeepFrames are freed.
constexpr double kWindowedScreens = 2;
constexpr int kWindowPixels = 256;
constexpr double kWindowMargin = 256;

// A channel to the nearest whole step; adding a half and cutting would take
// a value a hair under one half up to 1.
Uint8 byte(double v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0, 255.0))); }

bool intersects(const Rect& a, const Rect& b) {
  return a.x < b.right() && b.x < a.right() && a.y < b.bottom() && b.y < a.bottom();
}

// The outline of a rectangle with rounded corners (radius 0: plain corners),
// clockwise on screen, `steps` segments per corner so that outlines of the same
// steps pair up point by point.
void roundedOutline(const Rect& r, double radius, int steps, std::vector<Point>& out) {
  out.clear();
  radius = std::clamp(radius, 0.0, std::min(r.width, r.height) / 2);
  const Point centres[4] = {{r.x + radius, r.y + radius},
                            {r.right() - radius, r.y + radius},
                            {r.right() - radius, r.bottom() - radius},
                            {r.x + radius, r.bottom() - radius}};
  for (int corner = 0; corner < 4; ++corner) {
    double start = std::numbers::pi * (1 + corner * 0.5);
    for (int i = 0; i <= steps; ++i) {
      double t = start + (std::numbers::pi / 2) * i / steps;
      out.push_back({centres[corner].x + radius * std::cos(t), centres[corner].y + radius * std::sin(t)});
    }
  }
}

void ellipseOutline(const Rect& r, int count, std::vector<Point>& out) {
  out.clear();
  double cx = r.x + r.width / 2, cy = r.y + r.height / 2;
  for (int i = 0; i < count; ++i) {
    double t = std::numbers::pi + 2 * std::numbers::pi * i / count;
    out.push_back({cx + r.width / 2 * std::cos(t), cy + r.height / 2 * std::sin(t)});
  }
}

Rect inflated(const Rect& r, double by) { return {r.x - by, r.y - by, r.width + 2 * by, r.height + 2 * by}; }

// The same alpha in white: drawn additively in a colour, it adds that colour
// where the picture is opaque, which is what a colour offset does.
SDL_Surface* silhouetteOf(SDL_Surface* source) {
  SDL_Surface* s = SDL_ConvertSurfaceFormat(source, SDL_PIXELFORMAT_ARGB8888, 0);
  if (!s) return nullptr;
  SDL_LockSurface(s);
  for (int y = 0; y < s->h; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + std::ptrdiff_t(y) * s->pitch);
    for (int x = 0; x < s->w; ++x) row[x] |= 0x00ffffffu;
  }
  SDL_UnlockSurface(s);
  return s;
}

// Stage units to output pixels.
Matrix pixelMatrix(const StageView& view, const Matrix& m) {
  return Matrix{view.scale, 0, 0, view.scale, view.originX, view.originY} * m;
}

}  // namespace

DrawWalk::DrawWalk(SDL_Renderer* renderer, RasterCache& cache, RasterWorkers& workers, const PictureRasteriser& decoder,
                   TextRasteriser& text)
    : renderer_(renderer), cache_(cache), workers_(workers), decoder_(decoder), text_(text) {}

DrawWalk::~DrawWalk() { dropPrepared(); }

// Rasters finished on the helper threads become textures here, on the thread
// that draws.
void DrawWalk::collectRasterised() {
  for (auto& job : workers_.takeDone()) {
    if (job.window >= 0) {
      // A window still wanted takes its pixels; one given up since is dropped.
      Raster* raster = cache_.findPicture(job.key);
      if (raster && job.window < int(raster->windows.size())) {
        Window& window = raster->windows[std::size_t(job.window)];
        if (window.ticket == job.ticket) {
          window.ticket = 0;
          window.ready = true;
          ++picturesDecoded_;
          bool blank = false;
          if (job.surface)
            cache_.cutTiles(job.surface, {window.area.x, window.area.y}, window.tiles, &blank, &window.opaque);
          else cannotDraw(std::get<0>(job.key));
        }
      }
      SDL_FreeSurface(job.surface);
      continue;
    }
    std::erase(waiting_, job.key);
    Raster& raster = cache_.picture(job.key);
    raster.flipX = std::get<3>(job.key);
    raster.flipY = std::get<4>(job.key);
    raster.lastUsed = cache_.frame();
    ++picturesDecoded_;
    if (job.surface) {
      cache_.makeTiles(raster, job.surface);
      SDL_FreeSurface(job.surface);
    }
    if (raster.tiles.empty() && !raster.blank) cannotDraw(std::get<0>(job.key));
  }
}

// Said once for each picture.
void DrawWalk::cannotDraw(const std::string& path) {
  if (std::find(failedPictures_.begin(), failedPictures_.end(), path) != failedPictures_.end()) return;
  failedPictures_.push_back(path);
  std::fprintf(stderr, "murko: cannot draw picture %s: %s\n", path.c_str(), SDL_GetError());
}

void DrawWalk::draw(const platform::Stage& stage, const StageView& view) {
  cache_.nextFrame();
  if (workers_.running()) collectRasterised();
  view_ = view;
  stage_ = &stage;
  visibleRect_ = view.visibleStageRect();
  SDL_RenderSetClipRect(renderer_, &view.screen);
  // A first walk finds the last opaque picture that covers the whole screen
  // (a full-screen panel over a scene); nothing before it is drawn.
  finding_ = true;
  cover_ = nullptr;
  drawClip(stage, Matrix{}, 1, ColorTransform{});
  finding_ = false;
  rasteriseNeeded();
  hidden_ = cover_ != nullptr && !plain_;
  drawClip(stage, Matrix{}, 1, ColorTransform{});
  SDL_RenderSetClipRect(renderer_, nullptr);
  stage_ = nullptr;
  dropPrepared();
  cache_.sweep();
}

void DrawWalk::drawClip(const platform::Clip& clip, const Matrix& parentMatrix, double parentAlpha,
                        const ColorTransform& parentColour) {
  if (!clip.visible) return;
  double alpha = parentAlpha * clip.alpha;
  if (alpha <= 0) return;
  Paint paint{parentMatrix * clip.localMatrix(), alpha,
              clip.colorTransform.identity() ? parentColour : clip.colorTransform.concat(parentColour)};
  if (paint.colour.alphaMultiplier <= 0 && paint.colour.alphaOffset <= 0) return;
  if (clip.z != 0) {
    // The same perspective as Clip::globalMatrix(), applied on the way down.
    double focal = stage_->focalLength();
    Point centre = stage_->projectionCentre();
    if (focal + clip.z > 0) {
      double k = focal / (focal + clip.z);
      paint.matrix = Matrix{k, 0, 0, k, centre.x, centre.y} * (Matrix{1, 0, 0, 1, -centre.x, -centre.y} * paint.matrix);
    }
  }
  if (finding_) {
    auto* picture = clip.pictureContent();
    if (picture && coversScreen(*picture, paint)) {
      cover_ = &clip;
      if (!plain_) dropPrepared();  // what lies under the cover is not drawn
    } else if (workers_.running()) {
      if (picture) needPicture(clip, *picture, paint);
      else if (auto* text = clip.textContent()) needText(clip, *text, paint);
    }
  } else {
    if (hidden_ && &clip == cover_) hidden_ = false;
    if (hidden_) {
    } else if (auto* picture = clip.pictureContent()) drawPicture(clip, *picture, paint);
    else if (auto* text = clip.textContent()) drawText(clip, *text, paint);
    else if (auto* shape = clip.shapeContent()) drawShape(*shape, paint);
  }
  for (auto& child : clip.children()) drawClip(*child, paint.matrix, alpha, paint.colour);
}

bool DrawWalk::coversScreen(const platform::PictureContent& picture, const Paint& paint) {
  const ColorTransform& ct = paint.colour;
  if (!picture.picture || paint.alpha < 1 || !ct.identity()) return false;
  const Matrix px = pixelMatrix(view_, paint.matrix);
  if (px.b != 0 || px.c != 0 || px.a <= 0 || px.d <= 0) return false;
  const Raster* found = cache_.findPicture(pictureKey(picture, paint));
  if (!found) return false;
  const Raster& raster = *found;
  if (!raster.windows.empty()) {
    // Only as far as the windows on the screen are there and opaque.
    Rect screen{double(view_.screen.x), double(view_.screen.y), double(view_.screen.w), double(view_.screen.h)};
    for (const Window& window : raster.windows)
      if (intersects(windowOnScreen(raster, window, px), screen) && !(window.ready && window.opaque)) return false;
  } else if (!raster.opaque) {
    return false;
  }
  Rect on = px.apply(picture.place);
  if (std::abs(on.width - raster.width) >= 0.5 || std::abs(on.height - raster.height) >= 0.5) return false;
  int x0 = int(float(on.x)), y0 = int(float(on.y));
  const SDL_Rect& s = view_.screen;
  return x0 <= s.x && y0 <= s.y && x0 + raster.width >= s.x + s.w && y0 + raster.height >= s.y + s.h;
}

bool DrawWalk::visible(const Rect& local, const Matrix& m) const { return intersects(m.apply(local), visibleRect_); }

void DrawWalk::drawPicture(const platform::Clip& clip, const platform::PictureContent& picture, const Paint& paint) {
  if (!picture.picture || picture.place.width <= 0 || picture.place.height <= 0) return;
  if (!visible(picture.place, paint.matrix)) return;
  Raster* raster = pictureRaster(clip, picture, paint);
  if (!raster) return;
  std::string path = picture.picture->path();
  if (!raster->windows.empty()) showWindows(*raster, path, paint);
  int w = raster->width, h = raster->height;
  bool fx = raster->flipX, fy = raster->flipY;
  drawRaster(*raster, paint,
             [this, path, w, h, fx, fy](const SDL_Rect* area) { return decoder_.rasterise(path, w, h, fx, fy, area); });
}

void DrawWalk::drawText(const platform::Clip& clip, const platform::TextContent& text, const Paint& paint) {
  if (text.text.empty() || !text_.ready()) return;
  // A field's box is a lower bound of what it draws: glyphs may stand out of it.
  Rect box{0, 0, std::max(text.width, 1.0), std::max(text.height, 1.0)};
  if (!visible(inflated(box, text.size * 2), paint.matrix)) return;
  TextRaster* raster = textRaster(clip, text);
  if (!raster) return;
  platform::TextContent content = raster->content;
  double scale = raster->scale;
  drawRaster(*raster, paint, [this, content, scale](const SDL_Rect*) {
    Rect ignored;
    return text_.rasterise(text_.own(), content, scale, ignored);
  });
}

// A raster drawn at one alpha for a while gets a copy with that alpha in its
// pixels: SDL blends a modulated alpha far more slowly than a pixel's own.
bool DrawWalk::fadedCopy(Raster& raster, Uint8 alpha, const Again& again) {
  if (!raster.windows.empty()) return false;  // its windows come and go: faded through the modulation
  if (raster.fadeAlpha != alpha) {
    raster.fadeAlpha = alpha;
    raster.fadeDraws = 0;
    raster.fadeMade = false;
    for (auto& tile : raster.tiles) tile.faded.reset();
  }
  if (raster.fadeMade) return true;
  if (++raster.fadeDraws < kFadeSteadyDraws) return false;
  raster.fadeMade = true;
  SDL_Surface* source = again(nullptr);
  if (!source) return false;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(source, cache_.textureFormat(), 0);
  SDL_FreeSurface(source);
  if (!s) return false;
  SDL_LockSurface(s);
  for (int y = 0; y < s->h; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + std::ptrdiff_t(y) * s->pitch);
    for (int x = 0; x < s->w; ++x) {
      Uint8 r, g, b, a;
      SDL_GetRGBA(row[x], s->format, &r, &g, &b, &a);
      row[x] = SDL_MapRGBA(s->format, r, g, b, Uint8(a * alpha / 255));
    }
  }
  SDL_UnlockSurface(s);
  SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
  for (auto& tile : raster.tiles) {
    if (tile.flat || tile.solid) continue;
    SDL_Surface* part = SDL_CreateRGBSurfaceWithFormat(0, tile.at.w, tile.at.h, 32, cache_.textureFormat());
    if (!part) continue;
    SDL_Rect from = tile.at;
    SDL_BlitSurface(s, &from, part, nullptr);
    tile.faded.reset(SDL_CreateTextureFromSurface(renderer_, part));
    SDL_FreeSurface(part);
    if (tile.faded) {
      SDL_SetTextureBlendMode(tile.faded.get(), SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(tile.faded.get(), SDL_ScaleModeLinear);
    }
  }
  SDL_FreeSurface(s);
  return true;
}

// Positive colour offsets add the offset colour where the raster is opaque:
// a white copy with the same alpha, made the first time one is needed.
void DrawWalk::makeSilhouettes(Raster& raster, const Again& again) {
  auto make = [&](std::vector<Tile>& tiles, const SDL_Rect* area) {
    SDL_Surface* source = again(area);
    if (!source) return;
    if (SDL_Surface* white = silhouetteOf(source)) {
      SDL_SetSurfaceBlendMode(white, SDL_BLENDMODE_NONE);
      for (auto& tile : tiles) {
        SDL_Surface* part = SDL_CreateRGBSurfaceWithFormat(0, tile.at.w, tile.at.h, 32, cache_.textureFormat());
        if (!part) continue;
        SDL_Rect from = tile.at;
        if (area) from.x -= area->x, from.y -= area->y;
        SDL_BlitSurface(white, &from, part, nullptr);
        tile.silhouette.reset(SDL_CreateTextureFromSurface(renderer_, part));
        SDL_FreeSurface(part);
        if (tile.silhouette) {
          SDL_SetTextureBlendMode(tile.silhouette.get(), SDL_BLENDMODE_ADD);
          SDL_SetTextureScaleMode(tile.silhouette.get(), SDL_ScaleModeLinear);
        }
      }
      SDL_FreeSurface(white);
    }
    SDL_FreeSurface(source);
  };
  if (raster.windows.empty()) {
    if (!raster.silhouetteTried) make(raster.tiles, nullptr);
    raster.silhouetteTried = true;
    return;
  }
  for (Window& window : raster.windows)
    if (window.shown && window.ready && !window.silhouetteTried) {
      window.silhouetteTried = true;
      make(window.tiles, &window.area);
    }
}

void DrawWalk::drawRaster(Raster& raster, const Paint& paint, const Again& again, bool tinted, Uint8 alphaMod) {
  raster.lastUsed = cache_.frame();
  if ((raster.tiles.empty() && raster.windows.empty()) || raster.width <= 0 || raster.height <= 0)
    return;  // blank, or failed
  // The tiles to draw: the raster's own, or those of its windows on the screen.
  std::vector<Tile*>& tiles = drawnTiles_;
  tiles.clear();
  for (auto& tile : raster.tiles) tiles.push_back(&tile);
  for (auto& window : raster.windows)
    if (window.shown && window.ready)
      for (auto& tile : window.tiles) tiles.push_back(&tile);
  const ColorTransform& ct = paint.colour;
  double alpha = std::clamp(paint.alpha * ct.alphaMultiplier + ct.alphaOffset / 255, 0.0, 1.0);
  if (alpha <= 0 && tinted) return;
  // Multipliers tint through the vertex colour. A vertex colour cannot go
  // below 0, so a negative offset darkens as a smaller multiplier would.
  SDL_Color tint{255, 255, 255, alphaMod};
  if (tinted)
    tint = {byte(255 * (ct.redMultiplier + std::min(0.0, ct.redOffset) / 255)),
            byte(255 * (ct.greenMultiplier + std::min(0.0, ct.greenOffset) / 255)),
            byte(255 * (ct.blueMultiplier + std::min(0.0, ct.blueOffset) / 255)), byte(255 * alpha)};
  if (tint.a == 0) return;
  const bool offsets = tinted && (ct.redOffset > 0 || ct.greenOffset > 0 || ct.blueOffset > 0);
  if (offsets) makeSilhouettes(raster, again);
  SDL_Color add{byte(ct.redOffset), byte(ct.greenOffset), byte(ct.blueOffset), byte(255 * alpha)};

  const Rect& r = raster.place;
  const Matrix px = pixelMatrix(view_, paint.matrix);
  // Most pictures stand upright at the size they were rasterised at: their
  // pixels are copied one to one, the cheapest draw there is.
  bool upright = std::abs(px.b) < 1e-9 && std::abs(px.c) < 1e-9 && (px.a < 0) == raster.flipX &&
                 (px.d < 0) == raster.flipY && std::abs(std::abs(px.a) * r.width - raster.width) < 0.5 &&
                 std::abs(std::abs(px.d) * r.height - raster.height) < 0.5;
  if (upright) {
    // Truncated, as SDL places a copy given in fractions of a pixel.
    Rect on = px.apply(r);
    int x0 = int(float(on.x)), y0 = int(float(on.y));
    const bool faded =
        !offsets && tint.a < 255 && tint.r == 255 && tint.g == 255 && tint.b == 255 && fadedCopy(raster, tint.a, again);
    for (Tile* drawn : tiles) {
      Tile& tile = *drawn;
      SDL_Rect to{x0 + tile.at.x, y0 + tile.at.y, tile.at.w, tile.at.h};
      if (tile.solid && !offsets && tint.a == 255) {
        // One opaque colour: a plain fill.
        auto mod = [](Uint8 a, Uint8 b) { return Uint8(a * b / 255); };
        Uint8 r, g, b, a;
        SDL_GetRenderDrawColor(renderer_, &r, &g, &b, &a);
        SDL_BlendMode mode;
        SDL_GetRenderDrawBlendMode(renderer_, &mode);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, mod(tile.colour.r, tint.r), mod(tile.colour.g, tint.g),
                               mod(tile.colour.b, tint.b), 255);
        SDL_RenderFillRect(renderer_, &to);
        SDL_SetRenderDrawBlendMode(renderer_, mode);
        SDL_SetRenderDrawColor(renderer_, r, g, b, a);
        continue;
      }
      if (tile.flat && !offsets && tint.r == 255 && tint.g == 255 && tint.b == 255) {
        // One translucent colour: an opaque copy faded by the alpha modulation
        // takes SDL's much quicker blend for a whole surface's alpha.
        SDL_SetTextureAlphaMod(tile.flat.get(), Uint8(tile.colour.a * tint.a / 255));
        SDL_RenderCopy(renderer_, tile.flat.get(), nullptr, &to);
        continue;
      }
      if (faded && tile.faded) {
        SDL_RenderCopy(renderer_, tile.faded.get(), nullptr, &to);
        continue;
      }
      SDL_SetTextureColorMod(tile.texture.get(), tint.r, tint.g, tint.b);
      SDL_SetTextureAlphaMod(tile.texture.get(), tint.a);
      SDL_RenderCopy(renderer_, tile.texture.get(), nullptr, &to);
      if (offsets && tile.silhouette) {
        SDL_SetTextureColorMod(tile.silhouette.get(), add.r, add.g, add.b);
        SDL_SetTextureAlphaMod(tile.silhouette.get(), add.a);
        SDL_RenderCopy(renderer_, tile.silhouette.get(), nullptr, &to);
      }
    }
    return;
  }
  static const int quad[6] = {0, 1, 2, 0, 2, 3};
  for (Tile* drawn : tiles) {
    Tile& tile = *drawn;
    // The tile's corners in the clip's coordinates; a mirrored raster runs
    // from the far edge back.
    double u0 = double(tile.at.x) / raster.width, u1 = double(tile.at.x + tile.at.w) / raster.width;
    double v0 = double(tile.at.y) / raster.height, v1 = double(tile.at.y + tile.at.h) / raster.height;
    auto localX = [&](double u) { return raster.flipX ? r.right() - u * r.width : r.x + u * r.width; };
    auto localY = [&](double v) { return raster.flipY ? r.bottom() - v * r.height : r.y + v * r.height; };
    const Point corners[4] = {
        {localX(u0), localY(v0)}, {localX(u1), localY(v0)}, {localX(u1), localY(v1)}, {localX(u0), localY(v1)}};
    const SDL_FPoint uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) {
      Point p = px.apply(corners[i]);
      v[i] = {{float(p.x), float(p.y)}, tint, uv[i]};
    }
    SDL_SetTextureColorMod(tile.texture.get(), 255, 255, 255);
    SDL_SetTextureAlphaMod(tile.texture.get(), 255);
    SDL_RenderGeometry(renderer_, tile.texture.get(), v, 4, quad, 6);
    if (offsets && tile.silhouette) {
      for (auto& vertex : v) vertex.color = add;
      SDL_SetTextureColorMod(tile.silhouette.get(), 255, 255, 255);
      SDL_SetTextureAlphaMod(tile.silhouette.get(), 255);
      SDL_RenderGeometry(renderer_, tile.silhouette.get(), v, 4, quad, 6);
    }
  }
}

namespace {

// Segments per corner from the size in pixels, so curves stay smooth when big.
int shapeSteps(const platform::ShapeContent& shape, double pixelScale) {
  double half = shape.strokeWidth > 0 && (shape.stroke >> 24) != 0 ? shape.strokeWidth / 2 : 0;
  double curve = shape.ellipse ? std::max(shape.rect.width, shape.rect.height) / 2 : shape.radius;
  int steps = std::clamp(int((curve + half) * pixelScale / 4) + 2, 2, 32);
  if (!shape.ellipse && shape.radius <= 0) steps = 1;
  return steps;
}

// The triangles of a shape's fill or stroke, each point taken through `toPixels`.
template <typename ToPixels>
void shapeTriangles(const platform::ShapeContent& shape, bool stroke, int steps, SDL_Color c, ToPixels toPixels,
                    std::vector<SDL_Vertex>& vertices, std::vector<int>& indices) {
  double half = stroke ? shape.strokeWidth / 2 : 0;
  auto outline = [&](double grow, std::vector<Point>& out) {
    Rect r = inflated(shape.rect, grow);
    if (shape.ellipse) ellipseOutline(r, 4 * (steps + 1), out);
    else roundedOutline(r, shape.radius > 0 ? std::max(0.0, shape.radius + grow) : 0, steps, out);
  };
  auto toVertex = [&](Point p) {
    Point px = toPixels(p);
    return SDL_Vertex{{float(px.x), float(px.y)}, c, {0, 0}};
  };
  std::vector<Point> outer, inner;
  vertices.clear();
  indices.clear();
  if (!stroke) {
    outline(0, outer);
    vertices.push_back(toVertex({shape.rect.x + shape.rect.width / 2, shape.rect.y + shape.rect.height / 2}));
    int n = static_cast<int>(outer.size());
    for (auto& p : outer) vertices.push_back(toVertex(p));
    for (int i = 0; i < n; ++i) indices.insert(indices.end(), {0, 1 + i, 1 + (i + 1) % n});
    return;
  }
  outline(half, outer);
  outline(-std::min(half, std::min(shape.rect.width, shape.rect.height) / 2), inner);
  int n = static_cast<int>(outer.size());
  for (int i = 0; i < n; ++i) {
    vertices.push_back(toVertex(outer[i]));
    vertices.push_back(toVertex(inner[i]));
  }
  for (int i = 0; i < n; ++i) {
    int a = 2 * i, b = 2 * ((i + 1) % n);
    indices.insert(indices.end(), {a, a + 1, b, b, a + 1, b + 1});
  }
}

double pixelScaleOf(const StageView& view, const Matrix& m) {
  return view.scale * std::sqrt(std::abs(m.a * m.d - m.b * m.c));
}

}  // namespace

void DrawWalk::drawShape(const platform::ShapeContent& shape, const Paint& paint) {
  bool fills = (shape.fill >> 24) != 0;
  bool strokes = shape.strokeWidth > 0 && (shape.stroke >> 24) != 0;
  if (!fills && !strokes) return;
  double half = strokes ? shape.strokeWidth / 2 : 0;
  if (!visible(inflated(shape.rect, half), paint.matrix)) return;
  const ColorTransform& ct = paint.colour;
  auto colourOf = [&](std::uint32_t argb) {
    double a = ((argb >> 24) & 0xff) / 255.0;
    return SDL_Color{byte(((argb >> 16) & 0xff) * ct.redMultiplier + ct.redOffset),
                     byte(((argb >> 8) & 0xff) * ct.greenMultiplier + ct.greenOffset),
                     byte((argb & 0xff) * ct.blueMultiplier + ct.blueOffset),
                     byte(255 * (a * paint.alpha * ct.alphaMultiplier) + ct.alphaOffset)};
  };
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  auto part = [&](bool stroke, SDL_Color c) {
    if (c.a == 0) return;
    if (plain_ || !(drawRectangle(shape, paint, stroke, c) || drawShapePart(shape, paint, stroke, c)))
      drawShapeTriangles(shape, paint, stroke, c);
  };
  if (fills) part(false, colourOf(shape.fill));
  if (strokes) part(true, colourOf(shape.stroke));
}

// An upright rectangle with square corners is filled straight on the output,
// with no raster to keep: a dim or a backdrop colour can be several times the
// screen. It covers the pixels the rasterised triangles would: SDL's software
// triangles take each corner to the pixel it falls in.
bool DrawWalk::drawRectangle(const platform::ShapeContent& shape, const Paint& paint, bool stroke, SDL_Color colour) {
  if (shape.ellipse || shape.radius > 0) return false;
  const Matrix px = pixelMatrix(view_, paint.matrix);
  if (std::abs(px.b) > 1e-9 || std::abs(px.c) > 1e-9) return false;
  auto pixels = [&](const Rect& r) {
    Rect on = px.apply(r);
    auto at = [](double v) { return int(std::floor(float(v))); };
    int x0 = at(on.x), y0 = at(on.y);
    return SDL_Rect{x0, y0, at(on.right()) - x0, at(on.bottom()) - y0};
  };
  double half = stroke ? shape.strokeWidth / 2 : 0;
  SDL_Rect outer = pixels(inflated(shape.rect, half));
  SDL_Rect rects[4] = {outer};
  int count = 1;
  if (stroke) {
    SDL_Rect inner = pixels(inflated(shape.rect, -std::min(half, std::min(shape.rect.width, shape.rect.height) / 2)));
    if (inner.w > 0 && inner.h > 0) {
      // The ring around the inner rectangle: bands above and below, sides between.
      rects[0] = {outer.x, outer.y, outer.w, inner.y - outer.y};
      rects[1] = {outer.x, inner.y + inner.h, outer.w, outer.y + outer.h - inner.y - inner.h};
      rects[2] = {outer.x, inner.y, inner.x - outer.x, inner.h};
      rects[3] = {inner.x + inner.w, inner.y, outer.x + outer.w - inner.x - inner.w, inner.h};
      count = 4;
    }
  }
  if (colour.a == 255) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, colour.r, colour.g, colour.b, 255);
    for (int i = 0; i < count; ++i)
      if (rects[i].w > 0 && rects[i].h > 0) SDL_RenderFillRect(renderer_, &rects[i]);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    return true;
  }
  // Translucent: an opaque square of the colour copied over it, faded by the
  // alpha modulation, which SDL's software renderer blends several times
  // faster than a blended fill.
  SDL_Texture* flat = cache_.flatTexture(colour);
  if (!flat) return false;
  SDL_SetTextureAlphaMod(flat, colour.a);
  for (int i = 0; i < count; ++i)
    for (int y = rects[i].y; y < rects[i].y + rects[i].h; y += kCell)
      for (int x = rects[i].x; x < rects[i].x + rects[i].w; x += kCell) {
        SDL_Rect to{x, y, std::min(kCell, rects[i].x + rects[i].w - x), std::min(kCell, rects[i].y + rects[i].h - y)};
        SDL_Rect from{0, 0, to.w, to.h};
        SDL_RenderCopy(renderer_, flat, &from, &to);
      }
  return true;
}

void DrawWalk::drawShapeTriangles(const platform::ShapeContent& shape, const Paint& paint, bool stroke,
                                  SDL_Color colour) {
  int steps = shapeSteps(shape, pixelScaleOf(view_, paint.matrix));
  shapeTriangles(
      shape, stroke, steps, colour, [&](Point p) { return view_.toPixels(paint.matrix.apply(p)); }, vertices_,
      indices_);
  SDL_RenderGeometry(renderer_, nullptr, vertices_.data(), int(vertices_.size()), indices_.data(),
                     int(indices_.size()));
}

// A shape's fill or stroke is rasterised once for its size on the output and
// then drawn like a picture: hundreds of blended triangles a frame become a
// few copies of pixels.
bool DrawWalk::drawShapePart(const platform::ShapeContent& shape, const Paint& paint, bool stroke, SDL_Color colour) {
  const Matrix px = pixelMatrix(view_, paint.matrix);
  double sx = std::hypot(px.a, px.b), sy = std::hypot(px.c, px.d);
  if (sx <= 0 || sy <= 0) return true;
  double half = stroke ? shape.strokeWidth / 2 : 0;
  Rect box = inflated(shape.rect, half);
  int w = int(std::ceil(box.width * sx)) + 2, h = int(std::ceil(box.height * sy)) + 2;
  if (w > kMaxShapeRaster || h > kMaxShapeRaster || w <= 2 || h <= 2) return false;
  // A fading shape keeps its raster: its own alpha is in the pixels, the
  // fade goes through the alpha modulation.
  std::uint32_t own = ((stroke ? shape.stroke : shape.fill) >> 24) & 0xff;
  Uint8 baked = byte(own), mod = 255;
  const ColorTransform& ct = paint.colour;
  if (ct.alphaOffset == 0 && own > 0) mod = byte(255 * paint.alpha * ct.alphaMultiplier);
  else baked = colour.a;
  if (mod == 0) return true;
  std::uint32_t argb =
      (std::uint32_t(baked) << 24) | (std::uint32_t(colour.r) << 16) | (std::uint32_t(colour.g) << 8) | colour.b;
  int steps = shapeSteps(shape, pixelScaleOf(view_, paint.matrix));
  RasterCache::ShapeKey key = RasterCache::shapeKey(shape, stroke, argb, w, h, steps);
  Raster* kept = cache_.findShape(key);
  if (!kept) {
    Raster raster;
    SDL_Surface* surface = newArgbSurface(w, h);
    if (!surface) return false;
    if (SDL_Renderer* painter = SDL_CreateSoftwareRenderer(surface)) {
      SDL_SetRenderDrawBlendMode(painter, SDL_BLENDMODE_NONE);
      SDL_Color c{colour.r, colour.g, colour.b, baked};
      // Drawn at the same place within its pixel as on the output, so edges
      // fall where they fell when shapes were drawn straight to the screen.
      Point at = px.apply(Point{box.x, box.y});
      double fx = at.x - std::floor(at.x), fy = at.y - std::floor(at.y);
      std::vector<SDL_Vertex> vertices;
      std::vector<int> indices;
      shapeTriangles(
          shape, stroke, steps, c,
          [&](Point p) {
            return Point{(p.x - box.x) * sx + 1 + fx, (p.y - box.y) * sy + 1 + fy};
          },
          vertices, indices);
      SDL_RenderGeometry(painter, nullptr, vertices.data(), int(vertices.size()), indices.data(), int(indices.size()));
      SDL_RenderPresent(painter);
      SDL_DestroyRenderer(painter);
      raster.place = {box.x - (1 + fx) / sx, box.y - (1 + fy) / sy, w / sx, h / sy};
      cache_.makeTiles(raster, surface);
    }
    SDL_FreeSurface(surface);
    kept = &cache_.addShape(key, std::move(raster));
  }
  if (kept->tiles.empty()) return kept->blank;
  // The raster's place moves with the shape's position within its pixel;
  // mirrored, a symmetric shape is the same pixels.
  Raster& raster = *kept;
  Paint upright = paint;
  if (px.b == 0 && px.c == 0 && (px.a < 0 || px.d < 0)) {
    // Mirror the shape's own rectangle back into place: the outline is symmetric.
    Rect on = px.apply(box);
    Matrix unmirror{std::abs(paint.matrix.a), 0, 0, std::abs(paint.matrix.d), 0, 0};
    Matrix pos = unmirror;
    Point p0 = pos.apply(Point{box.x, box.y});
    Point want = view_.toStage(on.x, on.y);
    pos.tx = want.x - p0.x;
    pos.ty = want.y - p0.y;
    upright.matrix = pos;
  }
  drawRaster(
      raster, upright, [](const SDL_Rect*) { return nullptr; }, false, mod);
  return true;
}

bool DrawWalk::windowed(int width, int height) const {
  const SDL_Rect& s = view_.screen;
  if (plain_ || s.w <= 0 || s.h <= 0) return false;
  return double(width) * height > kWindowedScreens * s.w * s.h && (width > 1.5 * s.w || height > 1.5 * s.h);
}

// Strips across the longer side, each the raster's full other side: every
// strip is rasterised from the whole drawing, so fewer are quicker.
void DrawWalk::cutWindows(Raster& raster) {
  raster.windows.clear();
  bool across = raster.width >= raster.height;
  int length = across ? raster.width : raster.height;
  for (int at = 0; at < length; at += kWindowPixels) {
    Window window;
    int size = std::min(kWindowPixels, length - at);
    window.area = across ? SDL_Rect{at, 0, size, raster.height} : SDL_Rect{0, at, raster.width, size};
    raster.windows.push_back(std::move(window));
  }
}

// Where a window of a raster lands on the output, as drawn by `px`.
Rect DrawWalk::windowOnScreen(const Raster& raster, const Window& window, const Matrix& px) const {
  const Rect& r = raster.place;
  auto localX = [&](int u) {
    return raster.flipX ? r.right() - u * r.width / raster.width : r.x + u * r.width / raster.width;
  };
  auto localY = [&](int v) {
    return raster.flipY ? r.bottom() - v * r.height / raster.height : r.y + v * r.height / raster.height;
  };
  double x0 = localX(window.area.x), x1 = localX(window.area.x + window.area.w);
  double y0 = localY(window.area.y), y1 = localY(window.area.y + window.area.h);
  return px.apply(Rect{std::min(x0, x1), std::min(y0, y1), std::abs(x1 - x0), std::abs(y1 - y0)});
}

// Marks the windows of a raster on the screen for this draw, and asks for
// those near it that it does not have: of a helper in a window, at once
// otherwise. Moving art finds the strips it moves into ready.
void DrawWalk::showWindows(Raster& raster, const std::string& path, const Paint& paint) {
  const Matrix px = pixelMatrix(view_, paint.matrix);
  Rect screen{double(view_.screen.x), double(view_.screen.y), double(view_.screen.w), double(view_.screen.h)};
  Rect near = inflated(screen, kWindowMargin);
  PictureKey key{path, raster.width, raster.height, raster.flipX, raster.flipY};
  for (std::size_t i = 0; i < raster.windows.size(); ++i) {
    Window& window = raster.windows[i];
    Rect on = windowOnScreen(raster, window, px);
    window.shown = intersects(on, screen);
    if (!intersects(on, near)) continue;
    window.wanted = cache_.frame();
    if (window.ready || window.ticket != 0) continue;
    if (!workers_.running()) {
      ++picturesDecoded_;
      SDL_Surface* surface =
          decoder_.rasterise(path, raster.width, raster.height, raster.flipX, raster.flipY, &window.area);
      bool blank = false;
      if (surface) cache_.cutTiles(surface, {window.area.x, window.area.y}, window.tiles, &blank, &window.opaque);
      else cannotDraw(path);
      SDL_FreeSurface(surface);
      window.ready = true;
      continue;
    }
    window.ticket = workers_.newTicket();
    workers_.submit(RasterWorkers::Job{key, nullptr, int(i), window.ticket, window.area});
  }
  // The first time, the picture shows whole or not at all, as one rasterised
  // whole would; after that a window late for fast moving art is left out.
  if (!raster.windowsShown) {
    bool all =
        std::all_of(raster.windows.begin(), raster.windows.end(), [](const Window& w) { return !w.shown || w.ready; });
    if (!all)
      for (Window& window : raster.windows) window.shown = false;
    raster.windowsShown = all;
  }
}

PictureKey DrawWalk::pictureKey(const platform::PictureContent& picture, const Paint& paint) const {
  // Rasterised at the size and the mirroring it is drawn with on the output.
  Matrix px = pixelMatrix(view_, paint.matrix);
  if (plain_) px = Matrix{view_.scale, 0, 0, view_.scale, 0, 0};
  return RasterCache::pictureKey(picture.picture->path(), picture.place, px);
}

Raster* DrawWalk::pictureRaster(const platform::Clip& clip, const platform::PictureContent& picture,
                                const Paint& paint) {
  const std::string& path = picture.picture->path();
  PictureKey key = pictureKey(picture, paint);
  auto [ignored, w, h, fx, fy] = key;
  Raster* found = cache_.findPicture(key);
  if (!found) {
    // A picture being zoomed would be rasterised again every frame: while it
    // changes size, the nearest raster it has is drawn scaled instead.
    if (cache_.zooming(clip, w, h)) {
      if (Raster* best = cache_.nearestPicture(path, w)) {
        best->place = picture.place;
        return best;
      }
    }
    if (windowed(w, h)) {
      // Its windows are rasterised as they come near the screen.
      Raster& raster = cache_.picture(key);
      raster.width = w;
      raster.height = h;
      raster.flipX = fx;
      raster.flipY = fy;
      cutWindows(raster);
      found = &raster;
    } else if (workers_.running() && double(w) * h >= kBackgroundPixels) {
      // Asked of a helper; until it is done, a raster of another size stands in.
      if (std::find(waiting_.begin(), waiting_.end(), key) == waiting_.end()) {
        waiting_.push_back(key);
        workers_.submit(RasterWorkers::Job{key});
      }
      Raster* stand = cache_.nearestPicture(path, w);
      if (stand) stand->place = picture.place;
      return stand;
    } else {
      Raster& raster = cache_.picture(key);
      raster.flipX = fx;
      raster.flipY = fy;
      ++picturesDecoded_;
      SDL_Surface* surface = nullptr;
      if (auto ready = preparedPictures_.find(key); ready != preparedPictures_.end()) {
        std::swap(surface, ready->second.surface);
        if (!surface) SDL_SetError("%s", ready->second.error.c_str());
      } else {
        surface = decoder_.rasterise(path, w, h, fx, fy);
      }
      if (surface) {
        cache_.makeTiles(raster, surface);
        SDL_FreeSurface(surface);
      }
      // Kept as an empty entry so that a broken file is not read every frame.
      if (raster.tiles.empty() && !raster.blank) cannotDraw(path);
      found = &raster;
    }
  }
  found->place = picture.place;
  found->lastUsed = cache_.frame();
  return found->tiles.empty() && found->windows.empty() ? nullptr : found;
}

// A picture the draw would rasterise at once, here and now: not one made on
// a helper or in windows, nor one drawn from another raster while it zooms.
void DrawWalk::needPicture(const platform::Clip& clip, const platform::PictureContent& picture, const Paint& paint) {
  if (!picture.picture || picture.place.width <= 0 || picture.place.height <= 0) return;
  if (!visible(picture.place, paint.matrix)) return;
  PictureKey key = pictureKey(picture, paint);
  auto [path, w, h, fx, fy] = key;
  if (cache_.findPicture(key) || preparedPictures_.count(key)) return;
  if (windowed(w, h) || double(w) * h >= kBackgroundPixels) return;
  if (cache_.wouldZoom(clip, w, h)) return;
  preparedPictures_[key];
}

void DrawWalk::needText(const platform::Clip& clip, const platform::TextContent& text, const Paint& paint) {
  if (text.text.empty() || !text_.ready()) return;
  Rect box{0, 0, std::max(text.width, 1.0), std::max(text.height, 1.0)};
  if (!visible(inflated(box, text.size * 2), paint.matrix)) return;
  if (cache_.text(clip, text, view_.scale)) return;
  PreparedText& prepared = preparedTexts_[&clip];
  prepared.content = text;
  prepared.scale = view_.scale;
}

void DrawWalk::rasteriseNeeded() {
  std::vector<std::pair<const PictureKey*, PreparedPicture*>> pictures;
  for (auto& [key, prepared] : preparedPictures_)
    if (!prepared.surface) pictures.emplace_back(&key, &prepared);
  std::vector<PreparedText*> texts;
  for (auto& [clip, prepared] : preparedTexts_)
    if (!prepared.surface) texts.push_back(&prepared);
  // One alone is made where it is drawn: threads would only add to it.
  if (pictures.size() + texts.size() < 2) {
    dropPrepared();
    return;
  }
  workers_.rasteriseTogether(pictures, texts);
}

// What was made for this frame and not drawn after all.
void DrawWalk::dropPrepared() {
  for (auto& [key, prepared] : preparedPictures_) SDL_FreeSurface(prepared.surface);
  for (auto& [clip, prepared] : preparedTexts_) SDL_FreeSurface(prepared.surface);
  preparedPictures_.clear();
  preparedTexts_.clear();
}

TextRaster* DrawWalk::textRaster(const platform::Clip& clip, const platform::TextContent& text) {
  // Stamped here too: one that shows nothing is never drawn, and would be
  // swept and made again on every frame.
  if (TextRaster* kept = cache_.text(clip, text, view_.scale)) {
    kept->lastUsed = cache_.frame();
    return kept->tiles.empty() ? nullptr : kept;
  }
  TextRaster& raster = cache_.newText(clip, text, view_.scale);
  raster.lastUsed = cache_.frame();
  ++textsRasterised_;
  SDL_Surface* surface = nullptr;
  auto ready = preparedTexts_.find(&clip);
  if (ready != preparedTexts_.end() && ready->second.scale == view_.scale &&
      RasterCache::sameText(ready->second.content, text)) {
    std::swap(surface, ready->second.surface);
    raster.place = ready->second.place;
  } else {
    surface = text_.rasterise(text_.own(), text, view_.scale, raster.place);
  }
  if (!surface) return nullptr;
  SDL_Surface* native = SDL_ConvertSurfaceFormat(surface, cache_.textureFormat(), 0);
  SDL_FreeSurface(surface);
  if (!native) return nullptr;
  cache_.makeTiles(raster, native);
  SDL_FreeSurface(native);
  return raster.tiles.empty() ? nullptr : &raster;
}

}  // namespace desktop
