#pragma once
#include <string>
#include <string_view>

#include "platform/display/Clip.hpp"

namespace murko {

// Numbers that can grow without bound (the stock, the zombie total) live in
// boxes of a fixed width. Instead of running out of the box, such a text steps
// down in type size until its widest line fits; the layout's size is kept
// whenever the text is short enough. Widths are estimated, since the game
// knows no font: half-width characters count half an em and the rest a full
// em, with room for bold type.
class TextFit {
 public:
  // Width of one line at type size 1.
  static double ems(std::string_view line);
  // The largest size from `size` down, in steps of 2 and no smaller than
  // kMinSize, at which every line of `text` fits a box `boxWidth` wide with
  // a rim of `outlineWidth` around the glyphs.
  static double fittingSize(std::string_view text, double size, double boxWidth, double outlineWidth);
  // Writes the text into the field at the largest size, starting from the
  // field's layout size (or from `startSize` when given), at which it fits
  // its box. The field moves so that the text keeps its baseline.
  static void write(platform::Clip& field, std::string text, double startSize = 0);

  static constexpr double kMinSize = 12;
  static constexpr double kStep = 2;
};

}  // namespace murko
