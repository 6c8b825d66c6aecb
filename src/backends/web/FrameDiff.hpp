#pragma once
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace web {

// ARGB words (one or two in a 64-bit word) to R, G, B, A bytes, always
// opaque: the canvas has no alpha.
inline std::uint64_t rgbaOf(std::uint64_t argb) {
  return (argb & 0x0000ff000000ff00ull) | ((argb >> 16) & 0x000000ff000000ffull) |
         ((argb & 0x000000ff000000ffull) << 16) | 0xff000000ff000000ull;
}

// A changed part of the picture, in pixels: the canvas is sent only these.
struct ChangedBand {
  int x = 0, y = 0, width = 0, height = 0;
};

// Brings `shown` (what the page's canvas holds, as the canvas's RGBA bytes,
// opaque) up to `drawn` (the frame just drawn, 0xAARRGGBB words) and returns
// the parts that changed: for each band of `bandRows` rows, the span of its
// changed rows and columns. Both images are width by height, row after row.
inline std::vector<ChangedBand> takeChanges(const std::uint32_t* drawn, std::uint32_t* shown, int width, int height,
                                            int bandRows = 32) {
  std::vector<ChangedBand> bands;
  if (width <= 0 || height <= 0) return bands;
  bandRows = std::max(1, bandRows);
  for (int top = 0; top < height; top += bandRows) {
    int bottom = std::min(height, top + bandRows);
    int left = width, right = -1, first = -1, last = -1;
    for (int y = top; y < bottom; ++y) {
      const std::uint32_t* from = drawn + std::size_t(y) * width;
      std::uint32_t* to = shown + std::size_t(y) * width;
      int rowLeft = -1, rowRight = -1;
      // Two pixels at a time: most of a frame is as it was.
      int x = 0;
      for (; x + 1 < width; x += 2) {
        std::uint64_t v, was;
        std::memcpy(&v, from + x, 8);
        std::memcpy(&was, to + x, 8);
        std::uint64_t rgba = rgbaOf(v);
        if (rgba == was) continue;
        std::memcpy(to + x, &rgba, 8);
        if (rowLeft < 0) rowLeft = std::uint32_t(rgba) != std::uint32_t(was) ? x : x + 1;
        rowRight = (rgba >> 32) != (was >> 32) ? x + 1 : x;
      }
      if (x < width) {
        std::uint32_t rgba = std::uint32_t(rgbaOf(from[x]));
        if (rgba != to[x]) {
          to[x] = rgba;
          if (rowLeft < 0) rowLeft = x;
          rowRight = x;
        }
      }
      if (rowLeft < 0) continue;
      left = std::min(left, rowLeft);
      right = std::max(right, rowRight);
      if (first < 0) first = y;
      last = y;
    }
    if (first >= 0) bands.push_back({left, first, right - left + 1, last - first + 1});
  }
  return bands;
}

}  // namespace web
