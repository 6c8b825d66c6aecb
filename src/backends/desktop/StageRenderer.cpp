/*
 * Draws a display tree each frame with SDL: pictures and texts as textured quads, shapes as
 * untextured triangles. draw() sets the frame number, view and visible rectangle that the other
 * methods read, then drawClip() descends the tree, carrying matrix, alpha and colour from parent
 * to child. Textures are made when a visible clip first needs them, kept in maps and stamped with
 * the frame number on use. The sweep that frees stale ones comes after the walk, so a raster found
 * during the walk stays valid until it is drawn.
 */
#include "backends/desktop/StageRenderer.hpp"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <numbers>

#include "backends/desktop/SvgCompat.hpp"

namespace desktop {

using platform::ColorTransform;
using platform::Matrix;
using platform::Point;
using platform::Rect;

// What a clip hands to its drawing method. Alpha and the colour transform's alpha multiplier are
// kept apart here and multiplied only when drawing.
struct StageRenderer::Paint {
  Matrix matrix;  // clip coordinates to stage coordinates
  double alpha;   // the clip's alpha times its ancestors'
  ColorTransform colour;
};

namespace {

// Raster sizes are capped so that a huge placement cannot exhaust memory.
constexpr int kMaxRaster = 4096;
// Rasters that were not drawn for this many frames are freed.
constexpr std::uint64_t kTextKeepFrames = 240;
// At 60 frames a second this is 40 seconds, against 4 for texts; a picture that was freed has to
// be read from its file and decoded again.
constexpr std::uint64_t kPictureKeepFrames = 2400;

// Clamping comes before the rounding, so the cast cannot wrap: 300 becomes 255.5 and is cut to
// 255, and 127.5 becomes 128.
Uint8 byte(double v) { return static_cast<Uint8>(std::clamp(v, 0.0, 255.0) + 0.5); }

// Decides whether a cached text can be reused. A field that rasteriseText() reads must be compared
// here, or changing it would leave the old picture on screen.
bool sameText(const platform::TextContent& a, const platform::TextContent& b) {
  return a.version == b.version && a.text == b.text && a.size == b.size && a.color == b.color && a.align == b.align &&
         a.width == b.width && a.height == b.height && a.bold == b.bold && a.outline == b.outline &&
         a.outlineWidth == b.outlineWidth;
}

// Rectangles that only touch do not intersect, but one of zero width lying inside the other does.
bool intersects(const Rect& a, const Rect& b) {
  return a.x < b.right() && b.x < a.right() && a.y < b.bottom() && b.y < a.bottom();
}

bool endsWithSvg(const std::string& path) {
  if (path.size() < 4) return false;
  std::string ext = path.substr(path.size() - 4);
  // The unsigned char parameter matters: std::tolower is undefined for negative values, which
  // plain chars of non-ASCII names can have.
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return ext == ".svg";
}

// The outline of a rectangle with rounded corners (radius 0: plain corners),
// clockwise on screen, `steps` segments per corner so that outlines of the same
// steps pair up point by point.
void roundedOutline(const Rect& r, double radius, int steps, std::vector<Point>& out) {
  out.clear();
  // A radius above half the shorter side would make corners overlap: for 100 by 20, a radius of 30
  // becomes 10.
  radius = std::clamp(radius, 0.0, std::min(r.width, r.height) / 2);
  const Point centres[4] = {{r.x + radius, r.y + radius},
                            {r.right() - radius, r.y + radius},
                            {r.right() - radius, r.bottom() - radius},
                            {r.x + radius, r.bottom() - radius}};
  for (int corner = 0; corner < 4; ++corner) {
    // Angles start at pi, the leftmost point; since y grows downwards, the first corner runs from
    // the left side up to the top.
    double start = std::numbers::pi * (1 + corner * 0.5);
    // Both ends of the arc are included, giving 4 * (steps + 1) points. With radius 0 the points
    // of a corner coincide, which keeps the count unchanged.
    for (int i = 0; i <= steps; ++i) {
      double t = start + (std::numbers::pi / 2) * i / steps;
      out.push_back({centres[corner].x + radius * std::cos(t), centres[corner].y + radius * std::sin(t)});
    }
  }
}

// Starts at the leftmost point and runs clockwise on screen. The first point is not repeated at
// the end, so callers close the ring themselves.
void ellipseOutline(const Rect& r, int count, std::vector<Point>& out) {
  out.clear();
  double cx = r.x + r.width / 2, cy = r.y + r.height / 2;
  for (int i = 0; i < count; ++i) {
    double t = std::numbers::pi + 2 * std::numbers::pi * i / count;
    out.push_back({cx + r.width / 2 * std::cos(t), cy + r.height / 2 * std::sin(t)});
  }
}

// A negative amount shrinks: -2 turns a width of 10 into 6.
Rect inflated(const Rect& r, double by) { return {r.x - by, r.y - by, r.width + 2 * by, r.height + 2 * by}; }

// At least one pixel each way and fully transparent, so that places no line of text covers stay
// clear. The caller frees the surface; null when it cannot be made.
SDL_Surface* newArgbSurface(int w, int h) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, w), std::max(1, h), 32, SDL_PIXELFORMAT_ARGB8888);
  if (s) SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 0, 0, 0));
  return s;
}

// The same alpha in white: drawn additively in a colour, it adds that colour
// where the picture is opaque, which is what a colour offset does.
SDL_Surface* silhouetteOf(SDL_Surface* source) {
  // The conversion makes a copy, so the source stays as it was, and puts alpha in the top byte:
  // 0x80102030 then becomes 0x80ffffff.
  SDL_Surface* s = SDL_ConvertSurfaceFormat(source, SDL_PIXELFORMAT_ARGB8888, 0);
  if (!s) return nullptr;
  SDL_LockSurface(s);
  for (int y = 0; y < s->h; ++y) {
    // Rows are found by pitch, since a row may be padded beyond its pixels.
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x) row[x] |= 0x00ffffffu;
  }
  SDL_UnlockSurface(s);
  return s;
}

}  // namespace

StageRenderer::StageRenderer(SDL_Renderer* renderer, FontFace font) : renderer_(renderer), face_(std::move(font)) {
  // Without a font path, or when SDL_ttf fails to start, ttfStarted_ is left unset and drawText()
  // draws nothing; pictures and shapes still work.
  if (!face_.path.empty()) {
    if (TTF_Init() == 0) ttfStarted_ = true;
    else std::fprintf(stderr, "murko: text cannot be drawn: %s\n", TTF_GetError());
  }
}

StageRenderer::~StageRenderer() {
  pictures_.clear();
  texts_.clear();
  // Fonts have to be closed before TTF_Quit() shuts down the library they belong to.
  fonts_.clear();
  if (ttfStarted_) TTF_Quit();
}

void StageRenderer::draw(const platform::Stage& stage, const StageView& view) {
  // Counted before the walk, so that everything drawn now carries the new number and sweep() sees
  // its age as 0.
  ++frame_;
  view_ = view;
  stage_ = &stage;
  visibleRect_ = view.visibleStageRect();
  // Clips may reach beyond the device screen; this keeps them off the bars around it.
  SDL_RenderSetClipRect(renderer_, &view.screen);
  drawClip(stage, Matrix{}, 1, ColorTransform{});
  SDL_RenderSetClipRect(renderer_, nullptr);
  // The pointer is set only during the walk, where drawClip() needs it for perspective.
  stage_ = nullptr;
  sweep();
}

// Draws a clip's own content first and its children after it, in order, so later ones lie on top.
// A clip that is hidden or has no alpha left takes its whole subtree with it.
void StageRenderer::drawClip(const platform::Clip& clip, const Matrix& parentMatrix, double parentAlpha,
                             const ColorTransform& parentColour) {
  if (!clip.visible) return;
  double alpha = parentAlpha * clip.alpha;
  if (alpha <= 0) return;
  Paint paint{parentMatrix * clip.localMatrix(), alpha,
              clip.colorTransform.identity() ? parentColour : clip.colorTransform.concat(parentColour)};
  // A positive alpha offset can show a clip whose multiplier is 0, so both must be spent before
  // the subtree is skipped.
  if (paint.colour.alphaMultiplier <= 0 && paint.colour.alphaOffset <= 0) return;
  if (clip.z != 0) {
    // The same perspective as Clip::globalMatrix(), applied on the way down.
    double focal = stage_->focalLength();
    Point centre = stage_->projectionCentre();
    // A clip at or behind the eye has no projection, and at focal + z = 0 the division would fail;
    // it keeps its flat matrix.
    if (focal + clip.z > 0) {
      double k = focal / (focal + clip.z);
      // Read from the right: move the projection centre to the origin, scale, move back. With a
      // focal length of 500, z = 500 gives k = 0.5, half size. Children inherit this through
      // paint.matrix.
      paint.matrix = Matrix{k, 0, 0, k, centre.x, centre.y} * (Matrix{1, 0, 0, 1, -centre.x, -centre.y} * paint.matrix);
    }
  }
  if (auto* picture = clip.pictureContent()) drawPicture(*picture, paint);
  else if (auto* text = clip.textContent()) drawText(clip, *text, paint);
  else if (auto* shape = clip.shapeContent()) drawShape(*shape, paint);
  for (auto& child : clip.children()) drawClip(*child, paint.matrix, alpha, paint.colour);
}

// Compares in stage units with the rectangle draw() worked out for this frame. Callers ask before
// rasterising, so clips off screen cost no decoding.
bool StageRenderer::visible(const Rect& local, const Matrix& m) const {
  return intersects(m.apply(local), visibleRect_);
}

void StageRenderer::drawPicture(const platform::PictureContent& picture, const Paint& paint) {
  if (!picture.picture || picture.place.width <= 0 || picture.place.height <= 0) return;
  if (!visible(picture.place, paint.matrix)) return;
  Raster* raster = pictureRaster(picture);
  if (!raster) return;
  int w = 0, h = 0;
  // The texture's own size goes to the second decoding, so that an SVG silhouette matches the
  // picture pixel for pixel.
  SDL_QueryTexture(raster->texture.get(), nullptr, nullptr, &w, &h);
  std::string path = picture.picture->path();
  drawRaster(*raster, paint, [this, path, w, h] { return decodePicture(path, w, h); });
}

void StageRenderer::drawText(const platform::Clip& clip, const platform::TextContent& text, const Paint& paint) {
  if (text.text.empty() || !ttfStarted_) return;
  // A field's box is a lower bound of what it draws: glyphs may stand out of it.
  Rect box{0, 0, std::max(text.width, 1.0), std::max(text.height, 1.0)};
  // The margin is twice the text size on each side: 20 units for a size of 10.
  if (!visible(inflated(box, text.size * 2), paint.matrix)) return;
  TextRaster* raster = textRaster(clip, text);
  if (!raster) return;
  // Copies of what the texture was made from, so that a silhouette made from them has the same
  // glyphs and size.
  platform::TextContent content = raster->content;
  double scale = raster->scale;
  drawRaster(*raster, paint, [this, content, scale] {
    Rect ignored;
    return rasteriseText(content, scale, ignored);
  });
}

// Draws a raster as a quad, with a second, additive pass for positive colour offsets. `again`
// makes the raster's surface anew and is called only when the silhouette is first needed; the
// surface is freed here.
void StageRenderer::drawRaster(Raster& raster, const Paint& paint, const std::function<SDL_Surface*()>& again) {
  // Stamped before the alpha check, so a raster faded out by its colour transform is not swept
  // while its clip still asks for it.
  raster.lastUsed = frame_;
  const ColorTransform& ct = paint.colour;
  // Offsets run on a scale of 255, alpha on 1: alpha 0.5 with multiplier 1 and offset 51 gives
  // 0.7.
  double alpha = std::clamp(paint.alpha * ct.alphaMultiplier + ct.alphaOffset / 255, 0.0, 1.0);
  if (alpha <= 0) return;
  const Rect& r = raster.place;
  const Point corners[4] = {{r.x, r.y}, {r.right(), r.y}, {r.right(), r.bottom()}, {r.x, r.bottom()}};
  const SDL_FPoint uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  // Multipliers tint through the vertex colour. A vertex colour cannot go
  // below 0, so a negative offset darkens as a smaller multiplier would.
  SDL_Color tint{byte(255 * (ct.redMultiplier + std::min(0.0, ct.redOffset) / 255)),
                 byte(255 * (ct.greenMultiplier + std::min(0.0, ct.greenOffset) / 255)),
                 byte(255 * (ct.blueMultiplier + std::min(0.0, ct.blueOffset) / 255)), byte(255 * alpha)};
  SDL_Vertex v[4];
  for (int i = 0; i < 4; ++i) {
    // Each corner is transformed by itself, so rotated and skewed clips come out right.
    Point p = view_.toPixels(paint.matrix.apply(corners[i]));
    v[i] = {{float(p.x), float(p.y)}, tint, uv[i]};
  }
  static const int quad[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(renderer_, raster.texture.get(), v, 4, quad, 6);

  if (ct.redOffset <= 0 && ct.greenOffset <= 0 && ct.blueOffset <= 0) return;
  // Positive offsets: add the offset colour where the raster is opaque.
  if (!raster.silhouetteTried) {
    // Set before the attempt, so that a failure is not repeated every frame.
    raster.silhouetteTried = true;
    if (SDL_Surface* source = again()) {
      if (SDL_Surface* white = silhouetteOf(source)) {
        raster.silhouette.reset(SDL_CreateTextureFromSurface(renderer_, white));
        if (raster.silhouette) {
          SDL_SetTextureBlendMode(raster.silhouette.get(), SDL_BLENDMODE_ADD);
          SDL_SetTextureScaleMode(raster.silhouette.get(), SDL_ScaleModeLinear);
        }
        SDL_FreeSurface(white);
      }
      SDL_FreeSurface(source);
    }
  }
  if (!raster.silhouette) return;
  // Negative channels clamp to 0 here, as the tint has dealt with them. Additive blending weighs
  // the colour by alpha: an offset of 60 at alpha 0.5 adds about 30 where the raster is opaque.
  SDL_Color add{byte(ct.redOffset), byte(ct.greenOffset), byte(ct.blueOffset), byte(255 * alpha)};
  for (auto& vertex : v) vertex.color = add;
  SDL_RenderGeometry(renderer_, raster.silhouette.get(), v, 4, quad, 6);
}

// Builds a shape's triangles afresh on each draw; nothing is cached. The colour transform goes
// straight into the vertex colours, offsets included, so no silhouette pass is needed.
void StageRenderer::drawShape(const platform::ShapeContent& shape, const Paint& paint) {
  bool fills = (shape.fill >> 24) != 0;
  bool strokes = shape.strokeWidth > 0 && (shape.stroke >> 24) != 0;
  if (!fills && !strokes) return;
  // A stroke is centred on the edge, so half its width stands outside the rectangle.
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
  // Segments per corner from the size in pixels, so curves stay smooth when big.
  double pixelScale = view_.scale * std::sqrt(std::abs(paint.matrix.a * paint.matrix.d - paint.matrix.b * paint.matrix.c));
  // The pixel scale comes from the matrix's determinant, so a stretch of 4 by 1 counts as 2.
  double curve = shape.ellipse ? std::max(shape.rect.width, shape.rect.height) / 2 : shape.radius;
  // A radius of 20 without stroke at pixel scale 2 gives 40 / 4 + 2 = 12 segments; the cap of 32
  // bounds the mesh.
  int steps = std::clamp(int((curve + half) * pixelScale / 4) + 2, 2, 32);
  if (!shape.ellipse && shape.radius <= 0) steps = 1;
  // Gives the same number of points for any `grow`, which the stroke relies on. A radius of 10
  // with a stroke of 4 has an outer radius of 12 and an inner one of 8.
  auto outline = [&](double grow, std::vector<Point>& out) {
    Rect r = inflated(shape.rect, grow);
    if (shape.ellipse) ellipseOutline(r, 4 * (steps + 1), out);
    else roundedOutline(r, shape.radius > 0 ? std::max(0.0, shape.radius + grow) : 0, steps, out);
  };
  auto toVertex = [&](Point p, SDL_Color c) {
    Point px = view_.toPixels(paint.matrix.apply(p));
    return SDL_Vertex{{float(px.x), float(px.y)}, c, {0, 0}};
  };
  // Geometry without a texture blends by the renderer's draw mode; without this, translucent
  // shapes could be drawn as opaque.
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  std::vector<Point> outer, inner;
  if (fills) {
    SDL_Color c = colourOf(shape.fill);
    if (c.a > 0) {
      outline(0, outer);
      vertices_.clear();
      indices_.clear();
      // Vertex 0 is the centre of a fan, which covers the shape exactly because these outlines are
      // convex.
      vertices_.push_back(toVertex({shape.rect.x + shape.rect.width / 2, shape.rect.y + shape.rect.height / 2}, c));
      int n = static_cast<int>(outer.size());
      for (auto& p : outer) vertices_.push_back(toVertex(p, c));
      // The modulo closes the fan: with 8 points, the last triangle is 0, 8, 1.
      for (int i = 0; i < n; ++i) indices_.insert(indices_.end(), {0, 1 + i, 1 + (i + 1) % n});
      SDL_RenderGeometry(renderer_, nullptr, vertices_.data(), int(vertices_.size()), indices_.data(), int(indices_.size()));
    }
  }
  // Drawn after the fill, so that the stroke covers the fill's rim.
  if (strokes) {
    SDL_Color c = colourOf(shape.stroke);
    if (c.a > 0) {
      outline(half, outer);
      // The inset stops at half the shorter side, or the inner outline would turn inside out: a 10
      // by 4 rectangle with a stroke of 12 shrinks by 2, not 6.
      outline(-std::min(half, std::min(shape.rect.width, shape.rect.height) / 2), inner);
      vertices_.clear();
      indices_.clear();
      int n = static_cast<int>(outer.size());
      for (int i = 0; i < n; ++i) {
        vertices_.push_back(toVertex(outer[i], c));
        vertices_.push_back(toVertex(inner[i], c));
      }
      for (int i = 0; i < n; ++i) {
        // Outer points have even indices and inner ones odd, so each segment is two triangles
        // between neighbouring pairs; the last pair joins the first.
        int a = 2 * i, b = 2 * ((i + 1) % n);
        indices_.insert(indices_.end(), {a, a + 1, b, b, a + 1, b + 1});
      }
      SDL_RenderGeometry(renderer_, nullptr, vertices_.data(), int(vertices_.size()), indices_.data(), int(indices_.size()));
    }
  }
}

// Width and height matter only for SVG; other formats come at their own size and are stretched
// when drawn. The caller frees the surface; null means failure.
SDL_Surface* StageRenderer::decodePicture(const std::string& path, int width, int height) {
  if (endsWithSvg(path)) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return nullptr;
    std::string svg = svgForDecoder(std::string(std::istreambuf_iterator<char>(in), {}));
    // The stream reads the string's memory without copying, so `svg` must live until the stream is
    // closed.
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), int(svg.size()));
    if (!rw) return nullptr;
    SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, width, height);
    SDL_RWclose(rw);
    return s;
  }
  return IMG_Load(path.c_str());
}

StageRenderer::Raster* StageRenderer::pictureRaster(const platform::PictureContent& picture) {
  const std::string& path = picture.picture->path();
  // Rasterised at the size it is placed at on the output, so SVG stays crisp.
  int w = std::clamp(int(std::ceil(picture.place.width * view_.scale)), 1, kMaxRaster);
  // Only the placed size and the view's scale count, not the clip's matrix, so a clip that is
  // animated in scale keeps using one raster.
  int h = std::clamp(int(std::ceil(picture.place.height * view_.scale)), 1, kMaxRaster);
  auto key = std::make_tuple(path, w, h);
  if (auto it = pictures_.find(key); it != pictures_.end()) {
    // Clips sharing a raster may place it differently, so the place is set on each request and
    // holds for the draw that follows at once.
    it->second.place = picture.place;
    return it->second.texture ? &it->second : nullptr;
  }
  Raster& raster = pictures_[key];
  raster.place = picture.place;
  ++picturesDecoded_;
  SDL_Surface* surface = decodePicture(path, w, h);
  if (surface) {
    raster.texture.reset(SDL_CreateTextureFromSurface(renderer_, surface));
    SDL_FreeSurface(surface);
  }
  if (!raster.texture) {
    // Kept as an empty entry so that a broken file is not read every frame.
    if (std::find(failedPictures_.begin(), failedPictures_.end(), path) == failedPictures_.end()) {
      // Remembered by path, so a file that fails at several sizes is reported once.
      failedPictures_.push_back(path);
      std::fprintf(stderr, "murko: cannot draw picture %s: %s\n", path.c_str(), SDL_GetError());
    }
    return nullptr;
  }
  SDL_SetTextureBlendMode(raster.texture.get(), SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(raster.texture.get(), SDL_ScaleModeLinear);
  return &raster;
}

// Keeps one raster per clip, replaced in place when the text or scale changes. A failure leaves an
// entry without a texture, which is not tried again while the content stays the same.
StageRenderer::TextRaster* StageRenderer::textRaster(const platform::Clip& clip, const platform::TextContent& text) {
  auto it = texts_.find(&clip);
  // The clip address alone is not enough: a new clip may take a freed one's place.
  if (it != texts_.end() && it->second.scale == view_.scale && sameText(it->second.content, text))
    return it->second.texture ? &it->second : nullptr;
  TextRaster& raster = texts_[&clip];
  raster.content = text;
  raster.scale = view_.scale;
  // The silhouette shows the old glyphs; both it and its flag must be reset, or a coloured offset
  // would paint the former text.
  raster.silhouette.reset();
  raster.silhouetteTried = false;
  raster.texture.reset();
  ++textsRasterised_;
  SDL_Surface* surface = rasteriseText(text, view_.scale, raster.place);
  if (!surface) return nullptr;
  raster.texture.reset(SDL_CreateTextureFromSurface(renderer_, surface));
  SDL_FreeSurface(surface);
  if (!raster.texture) return nullptr;
  SDL_SetTextureBlendMode(raster.texture.get(), SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(raster.texture.get(), SDL_ScaleModeLinear);
  return &raster;
}

// Style and outline are settings of the opened font itself, so each combination gets its own.
// fonts_ owns the result; callers must not close it.
TTF_Font* StageRenderer::font(int pixelSize, bool bold, int outline) {
  auto key = std::make_tuple(pixelSize, bold, outline);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second.get();
  TTF_Font* f = TTF_OpenFontIndex(face_.path.c_str(), pixelSize, face_.index);
  if (f) {
    if (bold) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
    if (outline > 0) TTF_SetFontOutline(f, outline);
    TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
  } else {
    std::fprintf(stderr, "murko: cannot open font %s: %s\n", face_.path.c_str(), TTF_GetError());
  }
  // A null is stored too, so a font that cannot be opened is tried and reported once per
  // combination.
  fonts_[key].reset(f);
  return f;
}

// Lays out and renders in output pixels, then gives `place` back in the clip's units. Returns
// null, leaving `place` untouched, when no line could be rendered; otherwise the caller owns the
// surface.
SDL_Surface* StageRenderer::rasteriseText(const platform::TextContent& text, double scale, Rect& place) {
  int px = std::max(1, int(std::lround(text.size * scale)));
  // A thin outline never rounds away: 0.2 units at scale 1 still gives one pixel.
  int rim = text.outlineWidth > 0 ? std::max(1, int(std::lround(text.outlineWidth * scale))) : 0;
  TTF_Font* fill = font(px, text.bold, 0);
  TTF_Font* edge = rim > 0 ? font(px, text.bold, rim) : nullptr;
  if (!fill) return nullptr;
  auto colour = [](std::uint32_t rgb) {
    return SDL_Color{Uint8((rgb >> 16) & 0xff), Uint8((rgb >> 8) & 0xff), Uint8(rgb & 0xff), 255};
  };
  // A text field keeps a gutter of 2 units inside its box.
  double gutter = 2 * scale, boxWidth = text.width * scale;
  // Taken from the font without outline, so a rim does not change the line spacing.
  int skip = TTF_FontLineSkip(fill);
  struct Line {
    SDL_Surface* surface;
    int x, y;
  };
  std::vector<Line> lines;
  std::size_t begin = 0;
  // The last line ends at the text's end, which sets `begin` one past the size and stops the loop.
  for (int row = 0; begin <= text.text.size(); ++row) {
    std::size_t end = text.text.find('\n', begin);
    if (end == std::string::npos) end = text.text.size();
    std::string line = text.text.substr(begin, end - begin);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    begin = end + 1;
    // A blank line renders nothing but still counts as a row, so the lines below keep their
    // distance.
    if (line.empty()) continue;
    SDL_Surface* glyphs = TTF_RenderUTF8_Blended(fill, line.c_str(), colour(text.color));
    if (!glyphs) continue;
    if (edge) {
      if (SDL_Surface* rimmed = TTF_RenderUTF8_Blended(edge, line.c_str(), colour(text.outline))) {
        // The outlined surface is larger by the rim on every side, so the fill goes in by that
        // much.
        SDL_Rect at{rim, rim, glyphs->w, glyphs->h};
        SDL_SetSurfaceBlendMode(glyphs, SDL_BLENDMODE_BLEND);
        SDL_BlitSurface(glyphs, nullptr, rimmed, &at);
        SDL_FreeSurface(glyphs);
        glyphs = rimmed;
      }
    }
    int width = glyphs->w - 2 * rim;
    double x = gutter;
    if (text.align == platform::TextAlign::Center) x = (boxWidth - width) / 2;
    else if (text.align == platform::TextAlign::Right) x = boxWidth - gutter - width;
    // Alignment counts glyphs without the rim: in a box of 200, a surface of 104 with a rim of 2
    // counts as 100, is centred at x = 50 and starts at 48.
    lines.push_back({glyphs, int(std::lround(x)) - rim, int(std::lround(gutter)) + row * skip - rim});
  }
  if (lines.empty()) return nullptr;
  // The bounds of all lines; `left` goes negative when centred or right-aligned text is wider than
  // its box.
  int left = lines[0].x, top = lines[0].y, right = left, bottom = top;
  for (auto& l : lines) {
    left = std::min(left, l.x);
    top = std::min(top, l.y);
    right = std::max(right, l.x + l.surface->w);
    bottom = std::max(bottom, l.y + l.surface->h);
  }
  SDL_Surface* out = newArgbSurface(right - left, bottom - top);
  for (auto& l : lines) {
    if (out) {
      // Copied, not blended: blending onto transparent pixels would darken the edges.
      SDL_SetSurfaceBlendMode(l.surface, SDL_BLENDMODE_NONE);
      SDL_Rect at{l.x - left, l.y - top, l.surface->w, l.surface->h};
      SDL_BlitSurface(l.surface, nullptr, out, &at);
    }
    // Freed even when the output surface could not be made.
    SDL_FreeSurface(l.surface);
  }
  place = {left / scale, top / scale, (right - left) / scale, (bottom - top) / scale};
  return out;
}

// A text last drawn in frame 100 goes in frame 341, when its age first exceeds 240. This also
// clears texts of clips that no longer exist, as the clip used as key is not accessed.
void StageRenderer::sweep() {
  std::erase_if(texts_, [&](auto& entry) { return frame_ - entry.second.lastUsed > kTextKeepFrames; });
  std::erase_if(pictures_, [&](auto& entry) { return frame_ - entry.second.lastUsed > kPictureKeepFrames; });
}

}  // namespace desktop
