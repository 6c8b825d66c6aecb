#include "common/TextFit.hpp"

#include <algorithm>
#include <cstdint>

namespace murko {

namespace {

// Bold type and the renderer's rounding widen every glyph a little; the
// estimate errs on the wide side so that a fitted text never touches the edge.
constexpr double kHalfEm = 0.52;
constexpr double kFullEm = 1.03;
// The renderer keeps this gutter inside each side of a text box.
constexpr double kGutter = 2;
// The baseline lies this far below the top of a line, in ems.
constexpr double kBaseline = 0.86;

bool halfWidth(std::uint32_t c) { return c < 0x80 || (c >= 0xff61 && c <= 0xff9f); }

}  // namespace

double TextFit::ems(std::string_view line) {
  double width = 0;
  for (std::size_t i = 0; i < line.size();) {
    auto byte = static_cast<unsigned char>(line[i]);
    std::uint32_t c = byte;
    int extra = byte >= 0xf0 ? 3 : byte >= 0xe0 ? 2 : byte >= 0xc0 ? 1 : 0;
    if (extra) c = byte & (0x3f >> extra);
    for (int k = 1; k <= extra && i + k < line.size(); ++k)
      c = (c << 6) | (static_cast<unsigned char>(line[i + k]) & 0x3f);
    i += 1 + extra;
    width += halfWidth(c) ? kHalfEm : kFullEm;
  }
  return width;
}

double TextFit::fittingSize(std::string_view text, double size, double boxWidth, double outlineWidth) {
  double widest = 0;
  for (std::size_t begin = 0; begin <= text.size();) {
    std::size_t end = std::min(text.find('\n', begin), text.size());
    widest = std::max(widest, ems(text.substr(begin, end - begin)));
    begin = end + 1;
  }
  const double room = boxWidth - 2 * kGutter - 2 * outlineWidth;
  while (size > kMinSize && widest * size > room) size = std::max(kMinSize, size - kStep);
  return size;
}

void TextFit::write(platform::Clip& field, std::string text, double startSize) {
  const platform::TextContent* box = field.textContent();
  if (!box) return;
  if (box->fitFrom == 0) {
    platform::TextContent kept = *box;
    kept.fitFrom = box->size;
    field.setTextContent(std::move(kept));
    box = field.textContent();
  }
  double size = fittingSize(text, startSize > 0 ? startSize : box->fitFrom, box->width, box->outlineWidth);
  // A smaller type sits lower in its box, on the line the layout's type stood on.
  field.y += (box->size - size) * kBaseline;
  field.setTextSize(size);
  field.setText(std::move(text));
}

}  // namespace murko
