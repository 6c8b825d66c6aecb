/*
 * Renders three pause dots in each size and outline found in the layouts, plus a fixed set, and
 * judges the pixels. looksWithDots gathers the looks, the test draws each on a fresh stage, and
 * blobs splits the image into connected shapes whose number and proportions are checked. The fill
 * and the rim have different colours, so the dots can be examined first without their rims and
 * then with them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <vector>

#include "backends/desktop/Screenshot.hpp"
#include "platform/display/Clip.hpp"
#include "platform/display/Stage.hpp"
#include "platform/Timer.hpp"

// Pause dots (・) must read as dots at every size and outline the game draws
// them with: round, each apart from the next, never a run of dashes.

namespace {

namespace fs = std::filesystem;

// The edges are inclusive, hence the + 1: a blob from column 5 to column 9 is 5 wide.
struct Blob {
  int left, top, right, bottom, pixels;
  int width() const { return right - left + 1; }
  int height() const { return bottom - top + 1; }
};

// The 4-connected blobs of pixels for which `lit` holds, inside the rectangle.
template <typename Lit>
std::vector<Blob> blobs(const desktop::StageImage& image, int x0, int y0, int x1, int y1, Lit lit) {
  // One flag a pixel, row by row over the whole image, so the index is y * width + x even when the
  // rectangle is smaller.
  std::vector<char> seen(std::size_t(image.width) * image.height, 0);
  std::vector<Blob> out;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      if (seen[std::size_t(y) * image.width + x] || !lit(image.at(x, y))) continue;
      // Starts as a box around one pixel with a count of 0, because pixels are counted when they
      // are taken off the list, this first one included.
      Blob b{x, y, x, y, 0};
      std::vector<std::pair<int, int>> todo{{x, y}};
      // Marked when put on the list, not when taken off, so a pixel reached from two neighbours is
      // counted once.
      seen[std::size_t(y) * image.width + x] = 1;
      while (!todo.empty()) {
        auto [px, py] = todo.back();
        todo.pop_back();
        ++b.pixels;
        b.left = std::min(b.left, px), b.right = std::max(b.right, px);
        b.top = std::min(b.top, py), b.bottom = std::max(b.bottom, py);
        for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
          int nx = px + dx, ny = py + dy;
          // The right and bottom limits are exclusive. A shape crossing the rectangle's edge is
          // cut there, and nothing outside the rectangle is read.
          if (nx < x0 || ny < y0 || nx >= x1 || ny >= y1) continue;
          auto& s = seen[std::size_t(ny) * image.width + nx];
          if (s || !lit(image.at(nx, ny))) continue;
          s = 1;
          todo.push_back({nx, ny});
        }
      }
      // Specks of one or two pixels are dropped, so they do not add to the number of dots.
      if (b.pixels >= 3) out.push_back(b);
    }
  return out;
}

// Sizes and outlines of the layouts' texts that hold a pause dot.
std::set<std::pair<double, double>> looksWithDots() {
  // A set, so a look shared by many texts is drawn once.
  std::set<std::pair<double, double>> looks;
  std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& node) {
    if (node.is_object()) {
      // Without a "size" the look counts as 30; without an "outlineWidth" it counts as 2 if there
      // is an outline and 0 if not.
      if (auto t = node.find("text");
          t != node.end() && t->is_string() && t->get<std::string>().find("\u30fb") != std::string::npos)
        looks.insert({node.value("size", 30.0), node.value("outlineWidth", node.contains("outline") ? 2.0 : 0.0)});
      for (auto& [key, child] : node.items()) walk(child);
    } else if (node.is_array()) {
      for (auto& child : node) walk(child);
    }
  };
  for (auto& entry : fs::directory_iterator(fs::path(MURKO_SOURCE_ASSETS) / "layouts")) {
    if (entry.path().extension() != ".json") continue;
    std::ifstream in(entry.path());
    walk(nlohmann::json::parse(in));
  }
  return looks;
}

}  // namespace

TEST(PauseDots, ReadAsSeparateRoundDotsAtEverySizeAndOutlineTheGameUses) {
  auto looks = looksWithDots();
  // A look known to be in the layouts must turn up, which shows that the scan really read them
  // before the fixed looks are added.
  EXPECT_TRUE(looks.count({44, 4})) << "the opening's ウウ・・・";
  // The story's and the notices' type, plain and outlined, besides the layouts' own.
  for (double size : {20.0, 26.0, 28.0, 32.0, 36.0, 48.0})
    for (double outline : {0.0, 2.0, 4.0}) looks.insert({size, outline});
  for (auto [size, outline] : looks) {
    SCOPED_TRACE(testing::Message() << "size " << size << " outline " << outline);
    // The stage is built on the timer queue, so the queue is declared first and outlives it. Its
    // clock stands at 0.
    platform::TimerQueue timers{[] { return 0.0; }};
    platform::Stage stage{timers};
    auto clip = std::make_unique<platform::Clip>();
    clip->x = 20;
    clip->y = 100;
    platform::TextContent t;
    t.text = "・・・";
    t.size = size;
    t.width = 600;
    t.height = size * 2;
    t.bold = true;
    // Pure green for the fill and pure blue for the rim let the masks below tell them apart by
    // channel.
    t.color = 0x00ff00;
    t.outline = outline > 0 ? 0x0000ff : 0;
    t.outlineWidth = outline;
    clip->setTextContent(t);
    stage.add(std::move(clip));
    std::string error;
    auto image = desktop::drawStageImage(stage, "", &error);
    ASSERT_TRUE(image) << error;
    // The area grows with the type: at size 48 it ends at x = 20 + 172 = 192 and y = 100 + 96 =
    // 196.
    const int x0 = 0, x1 = 20 + int(size * 3.6), y0 = 90, y1 = 100 + int(size * 2);
    auto fill =
        blobs(*image, x0, y0, x1, y1, [](std::uint32_t p) { return ((p >> 8) & 0xff) > 160 && (p & 0xff) < 120; });
    // Dots run together give fewer than three blobs and a broken dot gives more; either ends the
    // test here.
    ASSERT_EQ(fill.size(), 3u);
    for (const Blob& b : fill) {
      // Two pixels of slack allow for rounding at small sizes, while a dash is much wider than
      // tall.
      EXPECT_LE(b.width(), b.height() + 2) << "a dot no wider than tall";
      EXPECT_LE(b.height(), b.width() + 2);
    }
    // With its rim, each dot stands apart from the next.
    auto inked =
        blobs(*image, x0, y0, x1, y1, [](std::uint32_t p) { return ((p >> 8) & 0xff) > 64 || (p & 0xff) > 64; });
    EXPECT_EQ(inked.size(), 3u);
    for (const Blob& b : inked) EXPECT_LE(b.width(), b.height() + 2) << "a rimmed dot no wider than tall";
  }
}
