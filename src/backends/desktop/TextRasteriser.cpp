/*
 * Turns a text field into one ARGB surface, going from sizes in field units to pixel sizes, then
 * to one surface for each non-empty line, then to their common bounding box. Open faces live in a
 * Faces object passed in by the caller, which keeps threads apart; the font library itself is
 * shared, so opening a face takes a process-wide lock. Faces are cached and resized in place, so a
 * pointer from font() has the requested size and outline just until the next call with the same
 * weight and outlining.
 */
#include "backends/desktop/TextRasteriser.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <string>

#include "backends/desktop/PauseDots.hpp"
#include "backends/desktop/PictureRasteriser.hpp"

namespace desktop {

using platform::Rect;

namespace {

// Faces are opened through FreeType's one shared library, one at a time.
std::mutex& fontLibraryLock() {
  static std::mutex lock;
  return lock;
}

}  // namespace

TextRasteriser::TextRasteriser(FontFace face) : face_(std::move(face)) {
  if (!face_.path.empty()) {
    if (TTF_Init() == 0) ttfStarted_ = true;
    else std::fprintf(stderr, "murko: text cannot be drawn: %s\n", TTF_GetError());
  }
}

// The faces must close before TTF_Quit shuts the library down. Left to the members' own
// destructors they would close after this body, too late.
TextRasteriser::~TextRasteriser() {
  helpers_.clear();
  own_.fonts_.clear();
  if (ttfStarted_) TTF_Quit();
}

// Growing may move the elements and shrinking closes the faces of those dropped, so references
// from an earlier call must not be kept across this one.
std::vector<TextRasteriser::Faces>& TextRasteriser::helpers(std::size_t count) {
  helpers_.resize(count);
  return helpers_;
}

// One face for each weight, plain and outlined, sized for each use: a
// Japanese face holds megabytes of tables, and a face for every size loaded
// them again.
TTF_Font* TextRasteriser::font(Faces& faces, int pixelSize, bool bold, int outline) {
  auto key = std::make_pair(bold, outline > 0);
  auto it = faces.fonts_.find(key);
  if (it == faces.fonts_.end()) {
    std::unique_lock<std::mutex> lock(fontLibraryLock());
    TTF_Font* f = TTF_OpenFontIndex(face_.path.c_str(), pixelSize, face_.index);
    lock.unlock();
    if (f) {
      if (bold) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
      TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    } else {
      std::fprintf(stderr, "murko: cannot open font %s: %s\n", face_.path.c_str(), TTF_GetError());
    }
    // A face that failed to open is stored as null too, so the file is tried, and the message
    // printed, once per key and not at every text drawn.
    it = faces.fonts_.emplace(key, Faces::SizedFont{std::unique_ptr<TTF_Font, Faces::FontDeleter>(f), pixelSize, 0})
             .first;
  }
  Faces::SizedFont& sized = it->second;
  TTF_Font* f = sized.font.get();
  if (!f) return nullptr;
  // The size is recorded just when the change succeeds; after a failure the next call tries again.
  if (sized.size != pixelSize && TTF_SetFontSize(f, pixelSize) == 0) sized.size = pixelSize;
  if (sized.outline != outline) {
    TTF_SetFontOutline(f, outline);
    sized.outline = outline;
  }
  return f;
}

SDL_Surface* TextRasteriser::rasterise(Faces& faces, const platform::TextContent& text, double scale, Rect& place) {
  int px = std::max(1, int(std::lround(text.size * scale)));
  // A thin outline still gets one pixel: a width of 0.5 at scale 0.4 rounds to 0 and is raised to
  // 1.
  int rim = text.outlineWidth > 0 ? std::max(1, int(std::lround(text.outlineWidth * scale))) : 0;
  TTF_Font* fill = font(faces, px, text.bold, 0);
  TTF_Font* edge = rim > 0 ? font(faces, px, text.bold, rim) : nullptr;
  if (!fill) return nullptr;
  auto colour = [](std::uint32_t rgb) {
    return SDL_Color{Uint8((rgb >> 16) & 0xff), Uint8((rgb >> 8) & 0xff), Uint8(rgb & 0xff), 255};
  };
  // A text field keeps a gutter of 2 units inside its box.
  double gutter = 2 * scale, boxWidth = text.width * scale;
  int skip = TTF_FontLineSkip(fill);
  struct Line {
    SDL_Surface* surface;
    int x, y;
  };
  std::vector<Line> lines;
  std::size_t begin = 0;
  // With `<=` an empty last line still gets its turn, and `begin = end + 1` then ends the loop.
  // Empty lines draw nothing but count as rows, so the text below them keeps its distance.
  for (int row = 0; begin <= text.text.size(); ++row) {
    std::size_t end = text.text.find('\n', begin);
    if (end == std::string::npos) end = text.text.size();
    std::string line = text.text.substr(begin, end - begin);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    begin = end + 1;
    if (line.empty()) continue;
    std::vector<PauseDots::Dot> dots;
    line = PauseDots::blank(line, dots);
    SDL_Surface* glyphs = TTF_RenderUTF8_Blended(fill, line.c_str(), colour(text.color));
    if (!glyphs) continue;
    bool rimmedLine = false;
    if (edge) {
      if (SDL_Surface* rimmed = TTF_RenderUTF8_Blended(edge, line.c_str(), colour(text.outline))) {
        // The outlined surface is larger by the rim on each side, so the fill goes in at (rim,
        // rim) to sit centred on it.
        SDL_Rect at{rim, rim, glyphs->w, glyphs->h};
        SDL_SetSurfaceBlendMode(glyphs, SDL_BLENDMODE_BLEND);
        SDL_BlitSurface(glyphs, nullptr, rimmed, &at);
        SDL_FreeSurface(glyphs);
        glyphs = rimmed;
        rimmedLine = true;
      }
    }
    if (rimmedLine) PauseDots::draw(glyphs, fill, line, dots, rim, rim, rim, colour(text.color), colour(text.outline));
    else PauseDots::draw(glyphs, fill, line, dots, 0, 0, 0, colour(text.color), colour(text.outline));
    // Alignment goes by the letters without their outline. In a box 100 wide, a centred outlined
    // line of 46 pixels with a rim of 3 has width 40 and x 30; its surface starts at 27.
    int width = glyphs->w - 2 * rim;
    double x = gutter;
    if (text.align == platform::TextAlign::Center) x = (boxWidth - width) / 2;
    else if (text.align == platform::TextAlign::Right) x = boxWidth - gutter - width;
    lines.push_back({glyphs, int(std::lround(x)) - rim, int(std::lround(gutter)) + row * skip - rim});
  }
  if (lines.empty()) return nullptr;
  int left = lines[0].x, top = lines[0].y, right = left, bottom = top;
  for (auto& l : lines) {
    left = std::min(left, l.x);
    top = std::min(top, l.y);
    right = std::max(right, l.x + l.surface->w);
    bottom = std::max(bottom, l.y + l.surface->h);
  }
  SDL_Surface* out = newArgbSurface(right - left, bottom - top);
  // Runs even when `out` could not be made, since the line surfaces still have to be freed.
  for (auto& l : lines) {
    if (out) {
      // Copied, not blended: blending onto transparent pixels would darken the edges.
      SDL_SetSurfaceBlendMode(l.surface, SDL_BLENDMODE_NONE);
      SDL_Rect at{l.x - left, l.y - top, l.surface->w, l.surface->h};
      SDL_BlitSurface(l.surface, nullptr, out, &at);
    }
    SDL_FreeSurface(l.surface);
  }
  place = {left / scale, top / scale, (right - left) / scale, (bottom - top) / scale};
  return out;
}

}  // namespace desktop
