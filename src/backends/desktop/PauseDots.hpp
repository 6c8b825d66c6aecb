#pragma once
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstddef>
#include <string>
#include <vector>

namespace desktop {

// The font's pause dot (・ and its half-width ･) is a small square. Bold type
// widens it and an outline of a few pixels runs it into its neighbour's, so
// that 「ウウ・・・」 reads as 「ウウ- - -」. A line is drawn with its pause dots
// blanked out, and round dots, rimmed like the glyphs, are drawn where they stood.
class PauseDots {
 public:
  struct Dot {
    std::size_t offset;  // byte offset of the blank in the blanked line
    bool half;           // the half-width dot
  };

  // The line with each pause dot replaced by a space of its width; the dots in `dots`.
  static std::string blank(const std::string& line, std::vector<Dot>& dots);

  // Draws the dots into `surface`, where `font` laid out `blanked` with its
  // first glyph's origin at (x, y): a disc of the dot's own height, at least
  // a seventh of an em across, with a rim of `rim` pixels in `outline`.
  static void draw(SDL_Surface* surface, TTF_Font* font, const std::string& blanked, const std::vector<Dot>& dots,
                   int x, int y, int rim, SDL_Color fill, SDL_Color outline);

  // Blends a smooth disc of colour `c` over the surface's pixels (32-bit surfaces only).
  static void disc(SDL_Surface* surface, double cx, double cy, double radius, SDL_Color c);
};

}  // namespace desktop
