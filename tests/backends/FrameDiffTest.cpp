/*
 * Checks how web::takeChanges compares a drawn frame with a buffer of what the canvas shows,
 * updates that buffer and returns the changed rectangles. The calls in a test depend on their
 * order, because the shown buffer carries over: the first fills it, and later ones report only
 * what differs from it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "backends/web/FrameDiff.hpp"

// The page's canvas is sent only what changed: every changed pixel must
// reach it, in the canvas's byte order, and nothing else is counted changed.
namespace {

using web::ChangedBand;

struct Image {
  int width, height;
  std::vector<std::uint32_t> pixels;
  // Widening w first makes the product a size_t, so it can't overflow int.
  Image(int w, int h, std::uint32_t fill) : width(w), height(h), pixels(std::size_t(w) * h, fill) {}
  std::uint32_t& at(int x, int y) { return pixels[std::size_t(y) * width + x]; }
};

// Swaps red and blue and forces alpha to 0xff: 0xff102030 becomes 0xff302010.
std::uint32_t rgbaBytes(std::uint32_t argb) {
  return 0xff000000u | ((argb & 0xff) << 16) | (argb & 0xff00) | ((argb >> 16) & 0xff);
}

bool same(const ChangedBand& a, const ChangedBand& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

TEST(FrameDiff, EachChangedPixelReachesTheCanvasInItsByteOrderWithinOneBand) {
  struct Case {
    const char* what;
    int width, height;
    std::vector<std::pair<int, int>> changed;
    // Each is the tight box around the changes within its four rows: (1,1) and (6,2) give x 1 to 6
    // and y 1 to 2, so {1, 1, 6, 2}.
    std::vector<ChangedBand> bands;  // with bands of 4 rows
  };
  const Case cases[] = {
      {"nothing", 7, 9, {}, {}},
      {"the first pixel", 7, 9, {{0, 0}}, {{0, 0, 1, 1}}},
      {"the last pixel of an odd row", 7, 9, {{6, 8}}, {{6, 8, 1, 1}}},
      {"the second of a pair", 8, 4, {{5, 2}}, {{5, 2, 1, 1}}},
      {"the first of a pair", 8, 4, {{4, 2}}, {{4, 2, 1, 1}}},
      {"a span across two rows", 8, 8, {{1, 1}, {6, 2}}, {{1, 1, 6, 2}}},
      {"two bands", 8, 8, {{3, 0}, {2, 7}}, {{3, 0, 1, 1}, {2, 7, 1, 1}}},
      {"one pixel wide", 1, 6, {{0, 5}}, {{0, 5, 1, 1}}},
      {"inside a group of four", 9, 4, {{2, 1}, {1, 2}}, {{1, 1, 2, 2}}},
      {"past the last group of four", 11, 4, {{9, 3}, {10, 0}}, {{9, 0, 2, 4}}},
      {"the ends of a wide row", 13, 4, {{0, 2}, {12, 2}}, {{0, 2, 13, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Zero matches no converted pixel, as those have alpha 0xff, so the first call must report
    // every row.
    Image before(c.width, c.height, 0xff102030), shown(c.width, c.height, 0);
    // The canvas first gets all of it.
    auto all = web::takeChanges(before.pixels.data(), shown.pixels.data(), c.width, c.height, 4);
    int rows = 0;
    for (auto& b : all) rows += b.height;
    EXPECT_EQ(rows, c.height);
    EXPECT_EQ(shown.at(0, 0), rgbaBytes(0xff102030));
    Image after = before;
    for (auto [x, y] : c.changed) after.at(x, y) = 0xffa0b0c0;
    auto bands = web::takeChanges(after.pixels.data(), shown.pixels.data(), c.width, c.height, 4);
    // Stops here on a mismatch, since the loop below indexes c.bands by the same i.
    ASSERT_EQ(bands.size(), c.bands.size());
    for (std::size_t i = 0; i < bands.size(); ++i)
      EXPECT_TRUE(same(bands[i], c.bands[i]))
          << i << ": " << bands[i].x << "," << bands[i].y << " " << bands[i].width << "x" << bands[i].height;
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x) ASSERT_EQ(shown.at(x, y), rgbaBytes(after.at(x, y))) << x << "," << y;
    // The previous call brought shown up to date, so the same frame again yields no bands.
    EXPECT_TRUE(web::takeChanges(after.pixels.data(), shown.pixels.data(), c.width, c.height, 4).empty());
  }
}

// The canvas has no alpha: a pixel whose only difference is its alpha is
// the same on it.
TEST(FrameDiff, TheCanvasIsOpaque) {
  Image drawn(4, 2, 0xff405060), shown(4, 2, 0);
  web::takeChanges(drawn.pixels.data(), shown.pixels.data(), 4, 2);
  // Only the alpha differs, 0xfe for 0xff.
  drawn.at(1, 1) = 0xfe405060;
  EXPECT_TRUE(web::takeChanges(drawn.pixels.data(), shown.pixels.data(), 4, 2).empty());
  EXPECT_EQ(shown.at(1, 1), 0xff605040u);
}

}  // namespace
