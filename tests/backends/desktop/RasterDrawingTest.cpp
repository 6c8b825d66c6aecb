#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "backends/desktop/FontLocator.hpp"
#include "backends/desktop/OffscreenCanvas.hpp"
#include "backends/desktop/StageRenderer.hpp"
#include "platform/AssetLibrary.hpp"
#include "platform/display/Stage.hpp"

namespace {

namespace fs = std::filesystem;
using platform::Clip;

// Pictures, shapes and texts drawn on canvases that keep their rasters from
// one draw to the next, checked against a canvas that draws the same stage
// for the first time.
class RasterCacheDrawing : public ::testing::Test {
 protected:
  void SetUp() override {
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    dir = fs::temp_directory_path() / ("murko_raster_" + std::to_string(::getpid()));
    fs::create_directories(dir / "pictures");
    std::ofstream(dir / "pictures" / "white.svg")
        << R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="40">)"
           R"(<rect width="40" height="40" fill="#ffffff"/></svg>)";
    // Three bands, the last translucent: a mirror image shows plainly.
    std::ofstream(dir / "pictures" / "bands.svg")
        << R"(<svg xmlns="http://www.w3.org/2000/svg" width="120" height="60">)"
           R"(<rect width="40" height="60" fill="#ff0000"/><rect x="40" width="40" height="60" fill="#00ff00"/>)"
           R"(<rect x="80" width="40" height="60" fill="#0000ff" fill-opacity="0.5"/></svg>)";
    // A backdrop many screens wide, drawn in strips.
    std::ofstream wide(dir / "pictures" / "wide.svg");
    wide
        << R"(<svg xmlns="http://www.w3.org/2000/svg" width="4000" height="960" viewBox="0 0 4000 960">)"
           R"(<defs><linearGradient id="g" x1="0" y1="0" x2="1" y2="1"><stop offset="0" stop-color="#203060"/>)"
           R"svg(<stop offset="1" stop-color="#c08040"/></linearGradient></defs><rect width="4000" height="960" fill="url(#g)"/>)svg";
    for (int x = 0; x < 4000; x += 50)
      wide << R"(<circle cx=")" << x + 17 << R"(" cy=")" << 200 + x % 500
           << R"(" r="60" fill="#ffffff" fill-opacity="0.6"/>)";
    wide << "</svg>";
    wide.close();
    assets = std::make_unique<platform::AssetLibrary>(dir.string());
    std::string error;
    auto found = desktop::FontLocator::locate("", &error);
    ASSERT_TRUE(found) << error;
    face = *found;
  }
  void TearDown() override { fs::remove_all(dir); }

  std::unique_ptr<desktop::OffscreenCanvas> canvas() {
    std::string error;
    auto made = desktop::OffscreenCanvas::create(face, &error);
    EXPECT_TRUE(made) << error;
    return made;
  }

  // What a canvas that never drew before shows of the stage.
  desktop::StageImage fresh() {
    auto first = canvas();
    first->draw(stage);
    return first->image();
  }

  Clip& picture(const std::string& name, double x, double y, double scale = 1) {
    auto clip = std::make_unique<Clip>();
    clip->x = x;
    clip->y = y;
    clip->scaleX = clip->scaleY = scale;
    clip->setPicture(assets->picture(name));
    return stage.add(std::move(clip));
  }

  Clip& shape(double x, double y, platform::ShapeContent content) {
    auto clip = std::make_unique<Clip>();
    clip->x = x;
    clip->y = y;
    clip->setShape(content);
    return stage.add(std::move(clip));
  }

  Clip& text(double x, double y, const std::string& words) {
    auto clip = std::make_unique<Clip>();
    clip->x = x;
    clip->y = y;
    platform::TextContent content;
    content.text = words;
    content.size = 32;
    content.width = 300;
    content.height = 44;
    content.color = 0xffffff;
    content.outline = 0x204080;
    content.outlineWidth = 2;
    clip->setTextContent(content);
    return stage.add(std::move(clip));
  }

  fs::path dir;
  desktop::FontFace face;
  std::unique_ptr<platform::AssetLibrary> assets;
  platform::TimerQueue timers{[] { return 0.0; }};
  platform::Stage stage{timers};
};

// Pixels of two images of one size with a channel more than `by` apart.
int pixelsOff(const desktop::StageImage& a, const desktop::StageImage& b, int by = 0) {
  if (a.pixels.size() != b.pixels.size()) return -1;
  int off = 0;
  for (std::size_t i = 0; i < a.pixels.size(); ++i)
    for (int shift : {0, 8, 16})
      if (std::abs(int((a.pixels[i] >> shift) & 255) - int((b.pixels[i] >> shift) & 255)) > by) {
        ++off;
        break;
      }
  return off;
}

// A clip drawn for a while, long enough for its raster to get a faded copy or
// a silhouette, then changed: the kept raster must not show its old look.
TEST_F(RasterCacheDrawing, AChangedLookIsDrawnAsNewNotFromAStaleRaster) {
  struct Case {
    const char* what;
    std::function<Clip&()> make;
    std::function<void(Clip&)> before, after;
  };
  auto rounded = [](std::uint32_t argb) { return platform::ShapeContent{{0, 0, 120, 80}, argb, 0, 0, 12, false}; };
  platform::ColorTransform red;
  red.greenMultiplier = red.blueMultiplier = 0;
  platform::ColorTransform blue;
  blue.redMultiplier = blue.greenMultiplier = 0;
  platform::ColorTransform offset;
  offset.redOffset = 200;
  const Case cases[] = {
      {"a picture held at one alpha, then another", [&]() -> Clip& { return picture("bands", 20, 20, 2); },
       [](Clip& c) { c.alpha = 0.5; }, [](Clip& c) { c.alpha = 0.8; }},
      {"a picture held at one alpha, then tinted", [&]() -> Clip& { return picture("bands", 20, 20, 2); },
       [](Clip& c) { c.alpha = 0.5; }, [&](Clip& c) { c.colorTransform = red; }},
      {"a picture held at one alpha, then given a colour offset",
       [&]() -> Clip& { return picture("bands", 20, 20, 2); }, [](Clip& c) { c.alpha = 0.5; },
       [&](Clip& c) { c.colorTransform = offset; }},
      {"a picture, then mirrored", [&]() -> Clip& { return picture("bands", 20, 20, 2); }, [](Clip&) {},
       [](Clip& c) {
         c.scaleX = -2;
         c.x = 260;
       }},
      {"a tinted rounded shape, then another tint", [&]() -> Clip& { return shape(40, 300, rounded(0xffffffff)); },
       [&](Clip& c) { c.colorTransform = blue; }, [&](Clip& c) { c.colorTransform = red; }},
      {"a translucent rounded shape held at one alpha, then another",
       [&]() -> Clip& { return shape(40, 300, rounded(0x80ffffff)); }, [](Clip& c) { c.alpha = 0.5; },
       [](Clip& c) { c.alpha = 0.7; }},
      {"a text, then another colour", [&]() -> Clip& { return text(20, 500, "感染率:0%"); }, [](Clip&) {},
       [](Clip& c) {
         platform::TextContent look = *c.textContent();
         look.color = 0xff4000;
         c.setTextContent(look);
       }},
      {"a text held at one alpha, then tinted", [&]() -> Clip& { return text(20, 500, "感染率:0%"); },
       [](Clip& c) { c.alpha = 0.5; }, [&](Clip& c) { c.colorTransform = red; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    stage.removeAllChildren();
    Clip& clip = c.make();
    c.before(clip);
    auto kept = canvas();
    for (int i = 0; i < 6; ++i) kept->draw(stage);
    // A copy faded in its pixels rounds a step apart from a faded draw.
    ASSERT_EQ(pixelsOff(kept->image(), fresh(), 1), 0) << "before the change";
    auto old = kept->image();
    c.after(clip);
    kept->draw(stage);
    auto now = fresh();
    EXPECT_GT(pixelsOff(now, old, 1), 1000) << "the change shows";
    EXPECT_EQ(pixelsOff(kept->image(), now), 0);
  }
}

// A field whose text shows nothing (spaces) is kept as a blank raster like
// any other, not rasterised again on every frame once the first ones passed.
TEST_F(RasterCacheDrawing, ATextThatShowsNothingIsRasterisedOnce) {
  text(20, 20, "   ");
  text(20, 100, "感染率");
  auto kept = canvas();
  for (int i = 0; i < 300; ++i) kept->draw(stage);
  EXPECT_EQ(kept->renderer().textsRasterised(), 2);
}

// In a window pictures come from helper threads; once they are all back, the
// frame is the very frame drawn on one thread, where the browser draws.
TEST_F(RasterCacheDrawing, HelperThreadsDrawTheSamePixelsAsOneThread) {
  Clip& backdrop = picture("wide", -1000, 0);
  Clip& big = picture("white", 20, 40, 15);  // 600 by 600: a helper's job
  big.alpha = 0.4;
  for (int i = 0; i < 5; ++i) {
    Clip& small = picture("bands", 20 + i * 110, 700, 0.6 + i * 0.1);
    small.scaleY = i % 2 ? -1 : 1;
  }
  text(20, 660, "感染率:12%");
  text(320, 660, "ゾンビ・・・");
  auto alone = canvas();
  auto helped = canvas();
  helped->renderer().rasteriseInBackground(2);
  // Where the backdrop starts, slid on by a few strips, and mirrored.
  struct Case {
    double x, scaleX;
  };
  for (const Case& c : {Case{-1000, 1}, Case{-1900.5, 1}, Case{2600, -1}}) {
    SCOPED_TRACE("backdrop at " + std::to_string(c.x));
    backdrop.x = c.x;
    backdrop.scaleX = c.scaleX;
    alone->draw(stage);
    helped->draw(stage);
    // The first frame has none of what the helpers make.
    if (c.x == -1000) { EXPECT_GT(pixelsOff(helped->image(), alone->image()), 100000); }
    // Strips near the screen but off it come back after the screen's own.
    auto settled = [&] {
      return pixelsOff(helped->image(), alone->image()) == 0 &&
             helped->renderer().picturesDecoded() == alone->renderer().picturesDecoded();
    };
    for (int i = 0; i < 500 && !settled(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      helped->draw(stage);
    }
    EXPECT_EQ(pixelsOff(helped->image(), alone->image()), 0);
    EXPECT_EQ(helped->renderer().picturesDecoded(), alone->renderer().picturesDecoded());
    EXPECT_EQ(helped->renderer().textsRasterised(), alone->renderer().textsRasterised());
  }
}

}  // namespace
