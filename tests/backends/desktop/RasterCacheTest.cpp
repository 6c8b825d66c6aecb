#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "backends/desktop/RasterCache.hpp"
#include "platform/display/Clip.hpp"

namespace {

using desktop::RasterCache;
using platform::Matrix;

void advance(RasterCache& cache, std::uint64_t frames) {
  for (std::uint64_t i = 0; i < frames; ++i) cache.nextFrame();
}

// Each kind of raster stays for its frames after its last draw and goes on
// the frame after: a scene's rasters outlive a short cover, a backdrop goes
// before the next scene's are made.
TEST(RasterCache, KeepsEachKindOfRasterForItsFramesAfterItsLastDraw) {
  struct Case {
    const char* what;
    std::uint64_t keep;
    // Makes the raster, stamped as drawn now; says whether it is still there.
    std::function<std::function<bool()>(RasterCache&)> make;
  };
  platform::Clip field;
  platform::TextContent words;
  words.text = "感染率";
  const Case cases[] = {
      {"a text", RasterCache::kTextKeepFrames,
       [&](RasterCache& cache) {
         cache.newText(field, words, 1).lastUsed = cache.frame();
         return std::function<bool()>([&] { return cache.text(field, words, 1) != nullptr; });
       }},
      {"a picture", RasterCache::kPictureKeepFrames,
       [](RasterCache& cache) {
         RasterCache::PictureKey key{"p.svg", 40, 40, false, false};
         RasterCache::Raster& raster = cache.picture(key);
         raster.width = raster.height = 40;
         raster.lastUsed = cache.frame();
         return std::function<bool()>([&cache, key] { return cache.findPicture(key) != nullptr; });
       }},
      {"a backdrop", RasterCache::kWindowKeepFrames,
       [](RasterCache& cache) {
         RasterCache::PictureKey key{"p.svg", 640, 960, false, false};
         RasterCache::Raster& raster = cache.picture(key);
         raster.width = 640;
         raster.height = 960;
         raster.lastUsed = cache.frame();
         return std::function<bool()>([&cache, key] { return cache.findPicture(key) != nullptr; });
       }},
      {"a shape", RasterCache::kPictureKeepFrames,
       [](RasterCache& cache) {
         platform::ShapeContent shape{{0, 0, 10, 10}, 0xff00ff00, 0, 0, 2, false};
         RasterCache::ShapeKey key = RasterCache::shapeKey(shape, false, shape.fill, 12, 12, 2);
         RasterCache::Raster raster;
         raster.lastUsed = cache.frame();
         cache.addShape(key, std::move(raster));
         return std::function<bool()>([&cache, key] { return cache.findShape(key) != nullptr; });
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RasterCache cache(nullptr);
    advance(cache, 5);
    auto there = c.make(cache);
    advance(cache, c.keep);
    cache.sweep();
    EXPECT_TRUE(there()) << "after " << c.keep << " frames";
    cache.nextFrame();
    cache.sweep();
    EXPECT_FALSE(there()) << "after " << c.keep + 1 << " frames";
  }
}

// The strips of a backdrop far bigger than the screen go once they were out
// of reach for a while, but only while the backdrop is drawn: one under a
// cover for a moment comes back whole.
TEST(RasterCache, StripsOutOfReachAreFreedOnlyWhileTheirRasterIsDrawn) {
  for (bool drawn : {true, false}) {
    SCOPED_TRACE(drawn ? "drawn" : "covered");
    RasterCache cache(nullptr);
    RasterCache::Raster& raster = cache.picture({"wide.svg", 4000, 960, false, false});
    raster.width = 100;  // small enough to stay for the whole test
    raster.height = 100;
    raster.windows.resize(2);
    for (auto& window : raster.windows) window.ready = true;
    raster.windows[0].area = {0, 0, 256, 960};
    cache.nextFrame();
    raster.windows[0].wanted = raster.windows[1].wanted = cache.frame();
    for (std::uint64_t i = 0; i < RasterCache::kWindowKeepFrames + 1; ++i) {
      cache.nextFrame();
      raster.windows[1].wanted = cache.frame();  // the one on the screen
      if (drawn) raster.lastUsed = cache.frame();
      cache.sweep();
    }
    EXPECT_EQ(raster.windows[0].ready, !drawn);
    EXPECT_TRUE(raster.windows[1].ready);
    EXPECT_EQ(raster.windows[0].area.w, 256);  // a freed strip keeps its place
  }
}

TEST(RasterCache, PictureKeysFollowTheSizeAndMirroringOnTheOutput) {
  const double turn = std::sqrt(0.5);
  struct Case {
    const char* what;
    Matrix px;
    int width, height;
    bool flipX, flipY;
  };
  const Case cases[] = {
      {"as placed", {1, 0, 0, 1, 30, 40}, 40, 20, false, false},
      {"doubled", {2, 0, 0, 2, 0, 0}, 80, 40, false, false},
      {"mirrored across", {-1, 0, 0, 1, 0, 0}, 40, 20, true, false},
      {"upside down and halved", {0.5, 0, 0, -0.5, 0, 0}, 20, 10, false, true},
      // Turned, it is rasterised upright at its size and turned as it is drawn.
      {"turned 45 degrees", {2 * turn, 2 * turn, -2 * turn, 2 * turn, 0, 0}, 80, 40, false, false},
      {"shrunk to nothing", {1e-6, 0, 0, 1e-6, 0, 0}, 1, 1, false, false},
      // Capped at 40 million pixels, in its shape.
      {"placed far too big", {1000, 0, 0, 1000, 0, 0}, 8944, 4472, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto [path, w, h, fx, fy] = RasterCache::pictureKey("p.svg", {0, 0, 40, 20}, c.px);
    EXPECT_EQ(path, "p.svg");
    EXPECT_EQ(w, c.width);
    EXPECT_EQ(h, c.height);
    EXPECT_EQ(fx, c.flipX);
    EXPECT_EQ(fy, c.flipY);
  }
}

// A shape's raster holds its colour, after the colour transform: any change
// of colour, part or outline is another raster.
TEST(RasterCache, ShapeKeysTellEveryLookApart) {
  platform::ShapeContent shape{{0, 0, 30, 20}, 0xff336699, 0xff000000, 2, 4, false};
  const auto base = RasterCache::shapeKey(shape, false, 0xff336699, 32, 22, 3);
  struct Case {
    const char* what;
    std::function<RasterCache::ShapeKey()> key;
  };
  const Case others[] = {
      {"another colour", [&] { return RasterCache::shapeKey(shape, false, 0xff336698, 32, 22, 3); }},
      {"another alpha", [&] { return RasterCache::shapeKey(shape, false, 0x80336699, 32, 22, 3); }},
      {"the stroke", [&] { return RasterCache::shapeKey(shape, true, 0xff336699, 32, 22, 3); }},
      {"another size on the output", [&] { return RasterCache::shapeKey(shape, false, 0xff336699, 33, 22, 3); }},
      {"smoother curves", [&] { return RasterCache::shapeKey(shape, false, 0xff336699, 32, 22, 4); }},
      {"another radius",
       [&] {
         auto s = shape;
         s.radius = 4.01;
         return RasterCache::shapeKey(s, false, 0xff336699, 32, 22, 3);
       }},
      {"an ellipse",
       [&] {
         auto s = shape;
         s.ellipse = true;
         return RasterCache::shapeKey(s, false, 0xff336699, 32, 22, 3);
       }},
  };
  for (const Case& c : others) EXPECT_NE(c.key(), base) << c.what;
  // The fill does not depend on the stroke's width.
  auto thicker = shape;
  thicker.strokeWidth = 6;
  EXPECT_EQ(RasterCache::shapeKey(thicker, false, 0xff336699, 32, 22, 3), base);
  EXPECT_NE(RasterCache::shapeKey(thicker, true, 0xff336699, 32, 22, 3),
            RasterCache::shapeKey(shape, true, 0xff336699, 32, 22, 3));
}

// A text field's raster is its own only while everything it was made from
// is the same; a clip moved or refitted keeps it.
TEST(RasterCache, AChangedTextLookOrScaleIsNotTheKeptRaster) {
  platform::TextContent words;
  words.text = "感染率:0%";
  struct Case {
    const char* what;
    std::function<void(platform::TextContent&)> change;
    bool kept;
  };
  const Case cases[] = {
      {"the same", [](auto&) {}, true},
      {"refitted from another size", [](auto& t) { t.fitFrom = 30; }, true},
      {"another text", [](auto& t) { t.text = "感染率:1%"; }, false},
      {"another colour", [](auto& t) { t.color = 0xff0000; }, false},
      {"another size", [](auto& t) { t.size = 25; }, false},
      {"bold", [](auto& t) { t.bold = true; }, false},
      {"another outline colour", [](auto& t) { t.outline = 0x00ff00; }, false},
      {"an outline", [](auto& t) { t.outlineWidth = 2; }, false},
      {"centred", [](auto& t) { t.align = platform::TextAlign::Center; }, false},
      {"a wider box", [](auto& t) { t.width = 101; }, false},
      {"a taller box", [](auto& t) { t.height = 31; }, false},
      {"written again", [](auto& t) { ++t.version; }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RasterCache cache(nullptr);
    platform::Clip field;
    cache.newText(field, words, 1.5);
    platform::TextContent changed = words;
    c.change(changed);
    EXPECT_EQ(cache.text(field, changed, 1.5) != nullptr, c.kept);
    EXPECT_EQ(cache.text(field, words, 1.5) != nullptr, true);
    EXPECT_EQ(cache.text(field, words, 2), nullptr) << "at another scale";
    platform::Clip other;
    EXPECT_EQ(cache.text(other, words, 1.5), nullptr) << "of another clip";
  }
}

// A clip resized on three frames in a short while is being zoomed; once the
// first of those changes is out of the while, it is not.
TEST(RasterCache, AClipResizedOftenIsZoomingUntilItSettles) {
  RasterCache cache(nullptr);
  platform::Clip clip;
  EXPECT_FALSE(cache.zooming(clip, 40, 40));
  for (int size : {41, 42}) {
    cache.nextFrame();
    EXPECT_FALSE(cache.wouldZoom(clip, size, size));
    EXPECT_FALSE(cache.zooming(clip, size, size));
  }
  cache.nextFrame();
  EXPECT_TRUE(cache.wouldZoom(clip, 43, 43));
  EXPECT_FALSE(cache.wouldZoom(clip, 42, 42)) << "the same size is no change";
  EXPECT_TRUE(cache.zooming(clip, 43, 43));
  // The changes were on frames 1, 2 and 3.
  advance(cache, RasterCache::kResizeWindow - 2);
  EXPECT_TRUE(cache.zooming(clip, 43, 43)) << "frame " << cache.frame();
  cache.nextFrame();
  EXPECT_FALSE(cache.zooming(clip, 43, 43)) << "frame " << cache.frame();
}

}  // namespace
