/*
 * Replaces pause dots in a UTF-8 line by blanks and later paints round discs at those places.
 * blank records where each blank landed, and draw needs that same blanked line and the font it was
 * laid out with, since it finds a dot's position by measuring the text before it. disc does the
 * painting, blending pixel by pixel with a smooth edge.
 */
#include "backends/desktop/PauseDots.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace desktop {

namespace {

const std::string kDot = "\u30fb", kHalfDot = "\uff65";
const std::string kBlank = "\u3000", kHalfBlank = " ";

}  // namespace

// Offsets count bytes of the output, not of the input: a half-width dot takes three bytes but its
// blank one, so two of them in a row are recorded at 0 and 1, not at 0 and 3.
std::string PauseDots::blank(const std::string& line, std::vector<Dot>& dots) {
  std::string out;
  out.reserve(line.size());
  for (std::size_t i = 0; i < line.size();) {
    if (line.compare(i, kDot.size(), kDot) == 0) {
      dots.push_back({out.size(), false});
      out += kBlank;
      i += kDot.size();
    } else if (line.compare(i, kHalfDot.size(), kHalfDot) == 0) {
      dots.push_back({out.size(), true});
      out += kHalfBlank;
      i += kHalfDot.size();
    } else {
      out += line[i++];
    }
  }
  return out;
}

void PauseDots::draw(SDL_Surface* surface, TTF_Font* font, const std::string& blanked, const std::vector<Dot>& dots,
                     int x, int y, int rim, SDL_Color fill, SDL_Color outline) {
  if (!surface || !font || dots.empty()) return;
  const double em = TTF_FontHeight(font);
  const int ascent = TTF_FontAscent(font);
  for (const Dot& dot : dots) {
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    Uint32 glyph = dot.half ? 0xff65 : 0x30fb;
    // Where the font would have put its dot: the centre of its box, above the baseline.
    double middle = em * 0.36, size = em * 0.14;
    // The font's own dot sets the height when it has one: with a font height of 50, a glyph from
    // 14 to 22 above the baseline gives middle 18 and size 8. A flatter one is raised to 7, and a
    // missing one keeps the estimates.
    if (TTF_GlyphMetrics32(font, glyph, &minX, &maxX, &minY, &maxY, &advance) == 0 && maxY > minY) {
      middle = (minY + maxY) / 2.0;
      size = std::max(size, double(maxY - minY));
    }
    int before = 0, h = 0, blankWidth = 0;
    TTF_SizeUTF8(font, blanked.substr(0, dot.offset).c_str(), &before, &h);
    TTF_SizeUTF8(font, (dot.half ? kHalfBlank : kBlank).c_str(), &blankWidth, &h);
    const double cx = x + before + blankWidth / 2.0, cy = y + ascent - middle;
    const double radius = size / 2;
    // The rim is a larger disc painted first, so that the fill covers its middle and leaves a
    // ring.
    if (rim > 0) disc(surface, cx, cy, radius + rim, outline);
    disc(surface, cx, cy, radius, fill);
  }
}

void PauseDots::disc(SDL_Surface* surface, double cx, double cy, double radius, SDL_Color c) {
  if (!surface || surface->format->BytesPerPixel != 4 || radius <= 0) return;
  if (SDL_LockSurface(surface) != 0) return;
  const int left = std::max(0, int(std::floor(cx - radius - 1))),
            right = std::min(surface->w, int(std::ceil(cx + radius + 1)));
  const int top = std::max(0, int(std::floor(cy - radius - 1))),
            bottom = std::min(surface->h, int(std::ceil(cy + radius + 1)));
  for (int py = top; py < bottom; ++py) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + std::ptrdiff_t(py) * surface->pitch);
    for (int px = left; px < right; ++px) {
      // Distance is taken from the pixel's centre, and cover falls from 1 to 0 over one pixel
      // around the edge: with radius 4, a centre 4.2 away is covered 0.3.
      const double d = std::hypot(px + 0.5 - cx, py + 0.5 - cy);
      const double cover = std::clamp(radius + 0.5 - d, 0.0, 1.0);
      if (cover <= 0) continue;
      Uint8 r, g, b, a;
      // Since cover is above 0 here, out is too, and the division in mix never meets zero. Over an
      // empty pixel a cover of 0.5 keeps the full colour and gives alpha 128.
      SDL_GetRGBA(row[px], surface->format, &r, &g, &b, &a);
      // The disc over what is there, on straight (not premultiplied) colours.
      const double below = a / 255.0, out = cover + below * (1 - cover);
      auto mix = [&](Uint8 top, Uint8 under) {
        return Uint8(std::lround((top * cover + under * below * (1 - cover)) / out));
      };
      row[px] = SDL_MapRGBA(surface->format, mix(c.r, r), mix(c.g, g), mix(c.b, b), Uint8(std::lround(out * 255)));
    }
  }
  SDL_UnlockSurface(surface);
}

}  // namespace desktop
