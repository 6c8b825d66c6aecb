#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <filesystem>
#include <fstream>

#include "backends/desktop/FontLocator.hpp"
#include "backends/desktop/OffscreenCanvas.hpp"
#include "backends/desktop/Screenshot.hpp"
#include "backends/desktop/StageRenderer.hpp"
#include "platform/AssetLibrary.hpp"
#include "platform/display/Stage.hpp"

namespace {

namespace fs = std::filesystem;
using platform::Clip;
using platform::ShapeContent;

int red(std::uint32_t p) { return (p >> 16) & 0xff; }
int green(std::uint32_t p) { return (p >> 8) & 0xff; }
int blue(std::uint32_t p) { return p & 0xff; }

// Pixels in the rectangle that are not black.
int litPixels(const desktop::StageImage& image, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      if ((image.at(x, y) & 0xffffff) != 0) ++n;
  return n;
}

std::unique_ptr<Clip> shapeClip(double x, double y, platform::Rect rect, std::uint32_t argb) {
  auto clip = std::make_unique<Clip>();
  clip->x = x;
  clip->y = y;
  clip->setShape(ShapeContent{rect, argb, 0, 0, 0, false});
  return clip;
}

class StageRendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    dir = fs::temp_directory_path() / ("murko_render_" + std::to_string(::getpid()));
    fs::create_directories(dir / "pictures");
    // A white square: every tint shows plainly on it.
    std::ofstream(dir / "pictures" / "white.svg")
        << R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="40">)"
           R"(<rect width="40" height="40" fill="#ffffff"/></svg>)";
    assets = std::make_unique<platform::AssetLibrary>(dir.string());
  }
  void TearDown() override { fs::remove_all(dir); }

  desktop::StageImage draw() {
    std::string error;
    auto image = desktop::drawStageImage(stage, "", &error);
    EXPECT_TRUE(image) << error;
    return image ? *image : desktop::StageImage{};
  }

  Clip& picture(double x, double y) {
    auto clip = std::make_unique<Clip>();
    clip->x = x;
    clip->y = y;
    clip->setPicture(assets->picture("white"));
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
    clip->setTextContent(content);
    return stage.add(std::move(clip));
  }

  fs::path dir;
  std::unique_ptr<platform::AssetLibrary> assets;
  platform::TimerQueue timers{[] { return 0.0; }};
  platform::Stage stage{timers};
};

TEST_F(StageRendererTest, AJapaneseFontIsFoundAndCoversKanaAndKanji) {
  std::string error;
  auto face = desktop::FontLocator::locate("", &error);
  ASSERT_TRUE(face) << error;
  EXPECT_TRUE(desktop::FontLocator::coversJapanese(face->path, face->index));
}

TEST_F(StageRendererTest, AFontFileWithoutJapaneseIsRefusedWithAReason) {
  std::string error;
  EXPECT_FALSE(desktop::FontLocator::locate((dir / "missing.ttf").string(), &error));
  EXPECT_NE(error.find("missing.ttf"), std::string::npos);
}

TEST_F(StageRendererTest, TheScreenshotIsWrittenAndShowsShapePictureAndText) {
  stage.add(shapeClip(20, 20, {0, 0, 100, 100}, 0xff0000ff));
  picture(200, 20);
  text(20, 300, "感染率:0%");
  auto png = (dir / "shot.png").string();
  std::string error;
  ASSERT_TRUE(desktop::saveScreenshot(stage, *assets, "", png, &error)) << error;
  auto image = desktop::loadImage(png, &error);
  ASSERT_TRUE(image) << error;
  ASSERT_EQ(image->width, 640);
  ASSERT_EQ(image->height, 960);
  EXPECT_EQ(image->at(70, 70) & 0xffffff, 0x0000ffu);   // the shape
  EXPECT_EQ(image->at(220, 40) & 0xffffff, 0xffffffu);  // the picture
  EXPECT_EQ(image->at(300, 40) & 0xffffff, 0u);         // beside it
  // Glyphs inside the text box, and none far below it.
  EXPECT_GT(litPixels(*image, 20, 300, 320, 344), 200);
  EXPECT_EQ(litPixels(*image, 20, 400, 320, 500), 0);
}

TEST_F(StageRendererTest, HiddenTransparentAndOffStageClipsDrawNothing) {
  Clip& hidden = stage.add(shapeClip(20, 20, {0, 0, 100, 100}, 0xffffffff));
  hidden.visible = false;
  Clip& faded = stage.add(shapeClip(200, 20, {0, 0, 100, 100}, 0xffffffff));
  faded.alpha = 0;
  // Children of a hidden parent are hidden too, whatever their own state.
  Clip& parent = stage.add(std::make_unique<Clip>());
  parent.visible = false;
  parent.addChild(shapeClip(20, 300, {0, 0, 100, 100}, 0xffffffff));
  Clip& parked = stage.add(shapeClip(-3000, 20, {0, 0, 100, 100}, 0xffffffff));
  parked.addChild(std::make_unique<Clip>());
  auto image = draw();
  EXPECT_EQ(litPixels(image, 0, 0, 640, 960), 0);
}

TEST_F(StageRendererTest, NegativeScaleMirrorsAndRotationTurns) {
  // A red bar with a green end on its left side.
  auto bar = [&](double x, double y) -> Clip& {
    Clip& clip = stage.add(shapeClip(x, y, {0, 0, 100, 40}, 0xffff0000));
    clip.addChild(shapeClip(0, 0, {0, 0, 20, 40}, 0xff00ff00));
    return clip;
  };
  bar(20, 20);
  Clip& mirrored = bar(500, 100);  // scaleX -1: spans 400..500, green end on the right
  mirrored.scaleX = -1;
  Clip& turned = bar(300, 300);  // 90 degrees clockwise: spans down from y 300, green on top
  turned.rotation = 90;
  auto image = draw();
  EXPECT_EQ(image.at(25, 40) & 0xffffff, 0x00ff00u);
  EXPECT_EQ(image.at(100, 40) & 0xffffff, 0xff0000u);
  EXPECT_EQ(image.at(495, 120) & 0xffffff, 0x00ff00u);
  EXPECT_EQ(image.at(410, 120) & 0xffffff, 0xff0000u);
  EXPECT_EQ(image.at(280, 305) & 0xffffff, 0x00ff00u);
  EXPECT_EQ(image.at(280, 390) & 0xffffff, 0xff0000u);
}

TEST_F(StageRendererTest, ColourTransformsTintPicturesShapesAndTheirChildren) {
  struct Case {
    const char* what;
    platform::ColorTransform transform;
    int r, g, b;
  };
  platform::ColorTransform redTint;
  redTint.greenMultiplier = 0;
  redTint.blueMultiplier = 0;
  platform::ColorTransform half;
  half.redMultiplier = half.greenMultiplier = half.blueMultiplier = 0.5;
  platform::ColorTransform whiteFlash;  // black drawn with offsets 255 turns white
  whiteFlash.redMultiplier = whiteFlash.greenMultiplier = whiteFlash.blueMultiplier = 0;
  whiteFlash.redOffset = whiteFlash.greenOffset = whiteFlash.blueOffset = 255;
  const Case cases[] = {
      {"red tint", redTint, 255, 0, 0}, {"half", half, 128, 128, 128}, {"white flash", whiteFlash, 255, 255, 255}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    stage.removeAllChildren();
    Clip& pic = picture(20, 20);
    pic.colorTransform = c.transform;
    Clip& shape = stage.add(shapeClip(200, 20, {0, 0, 40, 40}, 0xffffffff));
    shape.colorTransform = c.transform;
    // The parent's transform reaches the child picture.
    Clip& parent = stage.add(std::make_unique<Clip>());
    parent.colorTransform = c.transform;
    Clip& inner = parent.add(std::make_unique<Clip>());
    inner.x = 300;
    inner.y = 20;
    inner.setPicture(assets->picture("white"));
    auto image = draw();
    for (int x : {40, 220, 320}) {
      std::uint32_t p = image.at(x, 40);
      EXPECT_NEAR(red(p), c.r, 2) << "x " << x;
      EXPECT_NEAR(green(p), c.g, 2) << "x " << x;
      EXPECT_NEAR(blue(p), c.b, 2) << "x " << x;
    }
  }
}

TEST_F(StageRendererTest, AlphaMultipliesDownTheTree) {
  Clip& parent = stage.add(std::make_unique<Clip>());
  parent.alpha = 0.5;
  Clip& child = parent.add(shapeClip(20, 20, {0, 0, 40, 40}, 0xffffffff));
  child.alpha = 0.5;
  auto image = draw();
  EXPECT_NEAR(red(image.at(40, 40)), 64, 3);
}

// A picture scaled, mirrored and cut into tiles past the texture limit
// shows the same pixels as drawn whole and plainly.
TEST_F(StageRendererTest, ScaledMirroredAndTiledPicturesDrawAsThePlainWay) {
  std::ofstream(dir / "pictures" / "bands.svg")
      << R"(<svg xmlns="http://www.w3.org/2000/svg" width="120" height="60">)"
         R"(<rect width="40" height="60" fill="#ff0000"/><rect x="40" width="40" height="60" fill="#00ff00"/>)"
         R"(<rect x="80" width="40" height="60" fill="#0000ff" fill-opacity="0.5"/></svg>)";
  platform::AssetLibrary library(dir.string());
  auto add = [&](double x, double y, double sx, double sy) {
    auto clip = std::make_unique<Clip>();
    clip->setPicture(library.picture("bands"));
    clip->x = x;
    clip->y = y;
    clip->scaleX = sx;
    clip->scaleY = sy;
    stage.add(std::move(clip));
  };
  add(10, 10, 1, 1);
  add(400, 10, -2, 2);  // mirrored: blue end on the left, 240 wide
  add(10, 300, 0.5, 0.5);
  add(10, 500, 3, 1);
  std::string error;
  auto face = desktop::FontLocator::locate("", &error);
  ASSERT_TRUE(face) << error;
  auto tiled = desktop::OffscreenCanvas::create(*face, &error);
  auto plain = desktop::OffscreenCanvas::create(*face, &error);
  ASSERT_TRUE(tiled && plain) << error;
  tiled->renderer().limitTextureSize(32);
  plain->renderer().drawPlainly(true);
  tiled->draw(stage);
  plain->draw(stage);
  auto a = tiled->image(), b = plain->image();
  int off = 0;
  for (std::size_t i = 0; i < a.pixels.size(); ++i)
    for (int shift : {0, 8, 16})
      if (std::abs(int((a.pixels[i] >> shift) & 255) - int((b.pixels[i] >> shift) & 255)) > 40) ++off;
  EXPECT_LT(off, 1000);                      // edges only, of some 90,000 channels drawn
  EXPECT_NEAR(blue(a.at(170, 60)), 128, 3);  // the mirrored blue half, blended on black
  EXPECT_EQ(a.at(170, 60) & 0xffff00, 0u);
  EXPECT_EQ(a.at(330, 60) & 0xffffff, 0xff0000u);
  EXPECT_EQ(a.at(15, 310) & 0xffffff, 0xff0000u);
  EXPECT_EQ(a.at(200, 530) & 0xffffff, 0x00ff00u);
}

// An opaque picture over the whole screen hides what lies under it, so that
// is not drawn; a translucent one, or one that leaves an edge, hides nothing.
TEST_F(StageRendererTest, OnlyAnOpaquePictureOverTheWholeScreenHidesWhatIsUnder) {
  std::ofstream(dir / "pictures" / "sheet.svg")
      << R"(<svg xmlns="http://www.w3.org/2000/svg" width="640" height="960">)"
         R"(<rect width="640" height="960" fill="#204080"/></svg>)";
  std::ofstream(dir / "pictures" / "veil.svg")
      << R"(<svg xmlns="http://www.w3.org/2000/svg" width="640" height="960">)"
         R"(<rect width="640" height="960" fill="#204080" fill-opacity="0.5"/></svg>)";
  platform::AssetLibrary library(dir.string());
  struct Case {
    const char* picture;
    double x;
    bool underShows;
  };
  for (const Case& c : {Case{"sheet", 0, false}, Case{"veil", 0, true}, Case{"sheet", 2, true}}) {
    SCOPED_TRACE(std::string(c.picture) + " at " + std::to_string(c.x));
    stage.removeAllChildren();
    stage.add(shapeClip(0, 0, {0, 0, 10, 960}, 0xffff0000));
    auto cover = std::make_unique<Clip>();
    cover->setPicture(library.picture(c.picture));
    cover->x = c.x;
    stage.add(std::move(cover));
    auto image = draw();
    EXPECT_EQ(red(image.at(1, 480)) > 100, c.underShows);
    EXPECT_NEAR(blue(image.at(320, 480)), c.underShows && c.x == 0 ? 0x40 : 0x80, 2);
  }
}

// In a window big pictures come from helper threads: the first frame draws
// without them, a later one with them, and a picture of a new size is
// stood in for by the size it has until its own is ready.
TEST_F(StageRendererTest, BigPicturesRasterisedInTheBackgroundShowWhenReady) {
  std::string error;
  auto face = desktop::FontLocator::locate("", &error);
  ASSERT_TRUE(face) << error;
  auto canvas = desktop::OffscreenCanvas::create(*face, &error);
  ASSERT_TRUE(canvas) << error;
  canvas->renderer().rasteriseInBackground(2);
  Clip& pic = picture(20, 20);
  pic.scaleX = pic.scaleY = 15;  // 600 by 600
  canvas->draw(stage);
  EXPECT_EQ(canvas->image().at(40, 40) & 0xffffff, 0u);
  auto drawUntilDecoded = [&](int count) {
    for (int i = 0; i < 500 && canvas->renderer().picturesDecoded() < count; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      canvas->draw(stage);
    }
    canvas->draw(stage);
  };
  drawUntilDecoded(1);
  ASSERT_EQ(canvas->renderer().picturesDecoded(), 1);
  EXPECT_EQ(canvas->image().at(40, 40) & 0xffffff, 0xffffffu);
  pic.scaleX = pic.scaleY = 20;  // 800 by 800 now: the 600 by 600 raster stands in, scaled
  canvas->draw(stage);
  EXPECT_EQ(canvas->image().at(500, 700) & 0xffffff, 0xffffffu);
  drawUntilDecoded(2);
  EXPECT_EQ(canvas->renderer().picturesDecoded(), 2);
  EXPECT_EQ(canvas->image().at(500, 700) & 0xffffff, 0xffffffu);
  // A small picture is made at once (drawn over by the big one here).
  picture(300, 20);
  canvas->draw(stage);
  EXPECT_EQ(canvas->renderer().picturesDecoded(), 3);
}

// What a frame newly needs is made together on several threads, and the
// frame shows all of it at once, as drawn one by one.
TEST_F(StageRendererTest, AFrameOfNewPicturesAndTextsShowsWholeFromItsFirstDraw) {
  std::string error;
  auto face = desktop::FontLocator::locate("", &error);
  ASSERT_TRUE(face) << error;
  auto alone = desktop::OffscreenCanvas::create(*face, &error);
  auto together = desktop::OffscreenCanvas::create(*face, &error);
  ASSERT_TRUE(alone && together) << error;
  together->renderer().rasteriseInBackground(1);
  for (int i = 0; i < 6; ++i) {
    Clip& pic = picture(20 + i * 90, 40);
    pic.scaleX = 1 + i * 0.25;  // a raster of its own each
    pic.scaleY = i % 2 ? -1 : 1;
  }
  std::vector<Clip*> fields;
  for (int i = 0; i < 5; ++i) {
    Clip& field = text(20, 200 + i * 60, "感染率:" + std::to_string(i * 7) + "%");
    fields.push_back(&field);
    platform::TextContent look = *field.textContent();
    look.bold = i % 2;
    look.outlineWidth = i >= 3 ? 2 : 0;
    look.outline = 0xff0000;
    field.setTextContent(look);
  }
  alone->draw(stage);
  together->draw(stage);
  EXPECT_EQ(together->renderer().picturesDecoded(), 6);
  EXPECT_EQ(together->renderer().textsRasterised(), 5);
  EXPECT_GT(litPixels(together->image(), 0, 0, 640, 520), 0);
  EXPECT_EQ(together->image().pixels, alone->image().pixels);
  // Nothing more is made for the frames after it.
  together->draw(stage);
  EXPECT_EQ(together->renderer().picturesDecoded(), 6);
  EXPECT_EQ(together->renderer().textsRasterised(), 5);

  // What a screen-wide opaque picture covers is not made at all.
  Clip& cover = picture(0, 0);
  cover.scaleX = 16;
  cover.scaleY = 24;
  for (int frame = 0; frame < 200 && together->renderer().picturesDecoded() < 7; ++frame) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    together->draw(stage);
  }
  ASSERT_EQ(together->renderer().picturesDecoded(), 7);
  for (Clip* field : fields) field->setText("下");
  together->draw(stage);
  EXPECT_EQ(together->renderer().textsRasterised(), 5);
  EXPECT_EQ(together->image().at(300, 300) & 0xffffff, 0xffffffu);
}

// Channels that differ by more than 40 between two images of one size.
int channelsOff(const desktop::StageImage& a, const desktop::StageImage& b) {
  int off = 0;
  for (std::size_t i = 0; i < a.pixels.size(); ++i)
    for (int shift : {0, 8, 16})
      if (std::abs(int((a.pixels[i] >> shift) & 255) - int((b.pixels[i] >> shift) & 255)) > 40) ++off;
  return off;
}

// Rectangles are filled straight on the output: a thin translucent rule
// blends once, as a tall one does, and strokes ring the inside.
TEST_F(StageRendererTest, TranslucentRectanglesBlendOnceWhateverTheirHeight) {
  for (double height : {1.0, 3.0, 40.0}) { stage.add(shapeClip(20 + height * 10, 20, {0, 0, 8, height}, 0x80ff0000)); }
  auto& framed = stage.add(std::make_unique<Clip>());
  framed.x = 300;
  framed.y = 300;
  framed.setShape(ShapeContent{{0, 0, 100, 60}, 0, 0xff00ff00, 4, 0, false});
  auto image = draw();
  for (int x : {34, 54, 424}) EXPECT_NEAR(red(image.at(x, 20)), 128, 2) << "x " << x;
  EXPECT_EQ(image.at(300, 330) & 0xffffff, 0x00ff00u);  // the stroke, on the left edge
  EXPECT_EQ(image.at(350, 330) & 0xffffff, 0u);         // nothing inside it
  EXPECT_EQ(litPixels(image, 295, 295, 405, 365), 104 * 64 - 96 * 56);
}

// A backdrop many screens wide is rasterised only in the strips near the
// screen, and shows what the plain way shows wherever it stands, mirrored
// too; in a window its strips come from a helper.
TEST_F(StageRendererTest, AFarWiderPictureShowsAsThePlainWayWhileItSlides) {
  // The same drawing twice, the second mirrored: SDL's software triangles
  // cannot draw a texture this big mirrored, so the plain way draws that one.
  for (bool mirrored : {false, true}) {
    std::ofstream svg(dir / "pictures" / (mirrored ? "wide_mirrored.svg" : "wide.svg"));
    svg << R"(<svg xmlns="http://www.w3.org/2000/svg" width="4000" height="960" viewBox="0 0 4000 960">)"
           R"(<defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#203060"/>)"
           R"svg(<stop offset="1" stop-color="#c08040"/></linearGradient></defs><rect width="4000" height="960" fill="url(#g)"/>)svg";
    for (int x = 0; x < 4000; x += 5)
      svg << R"(<circle cx=")" << (mirrored ? 4000 - x - 37 : x + 37) << R"(" cy=")" << 200 + x % 500
          << R"(" r="60" fill="#)" << (x % 300 ? "ffffff" : "ff0000") << R"(" fill-opacity="0.7"/>)";
    svg << "</svg>";
  }
  platform::AssetLibrary library(dir.string());
  Clip& wide = stage.add(std::make_unique<Clip>());
  wide.setPicture(library.picture("wide"));
  platform::Stage mirror{timers};
  Clip& mirroredWide = mirror.add(std::make_unique<Clip>());
  mirroredWide.setPicture(library.picture("wide_mirrored"));
  std::string error;
  auto face = desktop::FontLocator::locate("", &error);
  ASSERT_TRUE(face) << error;
  auto fast = desktop::OffscreenCanvas::create(*face, &error);
  auto plain = desktop::OffscreenCanvas::create(*face, &error);
  auto helped = desktop::OffscreenCanvas::create(*face, &error);
  ASSERT_TRUE(fast && plain && helped) << error;
  plain->renderer().drawPlainly(true);
  helped->renderer().rasteriseInBackground(1);
  struct Case {
    double x, scaleX;
  };
  for (const Case& c : {Case{-1000, 1}, Case{-1000.4, 1}, Case{-3500, 1}, Case{200, 1}, Case{2500, -1}}) {
    SCOPED_TRACE("x " + std::to_string(c.x) + ", scale " + std::to_string(c.scaleX));
    wide.x = c.x;
    wide.scaleX = c.scaleX;
    mirroredWide.x = c.x - 4000;
    int before = fast->renderer().picturesDecoded();
    fast->draw(stage);
    plain->draw(c.scaleX < 0 ? mirror : stage);
    // The screen and a strip either side of it, not the 16 strips of the whole.
    EXPECT_LE(fast->renderer().picturesDecoded() - before, 6);
    EXPECT_LT(channelsOff(fast->image(), plain->image()), 200);
    // On its first showing the picture is there whole or not at all.
    bool first = c.x == -1000;
    for (int i = 0; i < 2000 && channelsOff(helped->image(), plain->image()) >= 200; ++i) {
      if (first) { EXPECT_EQ(litPixels(helped->image(), 0, 0, 640, 960), 0) << "draw " << i; }
      // Drawn often, to catch the strips as they come.
      std::this_thread::sleep_for(std::chrono::milliseconds(first ? 1 : 10));
      helped->draw(stage);
    }
    EXPECT_LT(channelsOff(helped->image(), plain->image()), 200);
  }
}

TEST_F(StageRendererTest, TextIsRasterisedOnlyWhenItChanges) {
  std::string error;
  auto face = desktop::FontLocator::locate("", &error);
  ASSERT_TRUE(face) << error;
  auto canvas = desktop::OffscreenCanvas::create(*face, &error);
  ASSERT_TRUE(canvas) << error;
  Clip& field = text(20, 300, "感染率:0%");
  picture(200, 20);
  picture(300, 20);  // the same picture twice: decoded once
  canvas->draw(stage);
  canvas->draw(stage);
  field.x = 40;  // moving is no change of the text
  canvas->draw(stage);
  EXPECT_EQ(canvas->renderer().textsRasterised(), 1);
  EXPECT_EQ(canvas->renderer().picturesDecoded(), 1);
  field.setText("感染率:12%");
  canvas->draw(stage);
  EXPECT_EQ(canvas->renderer().textsRasterised(), 2);
  // A new field in a freed one's place shows its own text.
  auto old = stage.removeChild(field);
  old.reset();
  text(20, 300, "別");
  canvas->draw(stage);
  EXPECT_EQ(canvas->renderer().textsRasterised(), 3);
}

}  // namespace
