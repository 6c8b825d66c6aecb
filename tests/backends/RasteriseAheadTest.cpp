#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "GameSession.hpp"
#include "backends/desktop/FontLocator.hpp"
#include "backends/desktop/OffscreenCanvas.hpp"
#include "backends/desktop/StageRenderer.hpp"
#include "platform/AssetLibrary.hpp"
#include "platform/display/Stage.hpp"

// A page has no helper threads: there the renderer draws only what stands
// over an opaque cover (a loading cover is a shape), and rasterises what the
// cover hides between frames, so that the scene shows whole when it lifts.
namespace {

namespace fs = std::filesystem;
using platform::Clip;

std::unique_ptr<Clip> rectangle(platform::Rect rect, std::uint32_t argb) {
  auto clip = std::make_unique<Clip>();
  clip->setShape(platform::ShapeContent{rect, argb, 0, 0, 0, false});
  return clip;
}

class RasteriseAheadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    dir = fs::temp_directory_path() / ("murko_ahead_" + std::to_string(::getpid()));
    fs::create_directories(dir / "pictures");
    std::ofstream(dir / "pictures" / "sheet.svg")
        << R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="100">)"
           R"(<rect width="200" height="100" fill="#30a050"/></svg>)";
    assets = std::make_unique<platform::AssetLibrary>(dir.string());
    std::string error;
    face = desktop::FontLocator::locate("", &error);
    ASSERT_TRUE(face) << error;
  }
  void TearDown() override { fs::remove_all(dir); }

  std::unique_ptr<desktop::OffscreenCanvas> canvas(bool ahead) {
    std::string error;
    auto c = desktop::OffscreenCanvas::create(*face, &error);
    EXPECT_TRUE(c) << error;
    if (c && ahead) c->renderer().rasteriseUnderCoversAhead();
    return c;
  }

  // A picture and a text under whatever is put on top.
  void scene(platform::Stage& stage) {
    auto picture = std::make_unique<Clip>();
    picture->x = 100;
    picture->y = 100;
    picture->setPicture(assets->picture("sheet"));
    stage.addChild(std::move(picture));
    auto text = std::make_unique<Clip>();
    text->x = 100;
    text->y = 400;
    platform::TextContent content;
    content.text = "ロード";
    content.size = 32;
    content.width = 300;
    content.height = 44;
    content.color = 0xffffff;
    text->setTextContent(content);
    stage.addChild(std::move(text));
  }

  fs::path dir;
  std::unique_ptr<platform::AssetLibrary> assets;
  std::optional<desktop::FontFace> face;
  platform::TimerQueue timers{[] { return 0.0; }};
};

TEST_F(RasteriseAheadTest, AnOpaqueShapeOverTheScreenHidesTheSceneUntilItLiftsAndItShowsWhole) {
  platform::Stage stage(timers), same(timers);
  scene(stage);
  scene(same);
  Clip& cover = stage.addChild(rectangle({-640, -400, 1920, 1760}, 0xff1b1b2f));
  auto ahead = canvas(true);
  ASSERT_TRUE(ahead);
  ahead->draw(stage);
  // What the cover hides is gathered from its second frame: looking costs every frame.
  EXPECT_FALSE(ahead->renderer().rasteriseAhead(1000));
  ahead->draw(stage);
  EXPECT_EQ(ahead->renderer().picturesDecoded(), 0);
  EXPECT_EQ(ahead->renderer().textsRasterised(), 0);
  EXPECT_EQ(ahead->image().at(150, 150) & 0xffffff, 0x1b1b2fu);
  // Between frames, in slices: at least one thing each call, whatever the budget.
  EXPECT_TRUE(ahead->renderer().rasteriseAhead(0));
  EXPECT_EQ(ahead->renderer().picturesDecoded() + ahead->renderer().textsRasterised(), 1);
  EXPECT_FALSE(ahead->renderer().rasteriseAhead(1000));
  EXPECT_EQ(ahead->renderer().picturesDecoded(), 1);
  EXPECT_EQ(ahead->renderer().textsRasterised(), 1);
  EXPECT_FALSE(ahead->renderer().rasteriseAhead(1000));  // nothing more to do

  stage.removeChild(cover);
  ahead->draw(stage);
  EXPECT_EQ(ahead->renderer().picturesDecoded(), 1) << "made again after it was made ahead";
  EXPECT_EQ(ahead->renderer().textsRasterised(), 1);
  auto plain = canvas(false);
  ASSERT_TRUE(plain);
  plain->draw(same);
  EXPECT_EQ(ahead->image().pixels, plain->image().pixels);
}

TEST_F(RasteriseAheadTest, OnlyAnOpaqueUprightShapeOverTheWholeScreenIsACover) {
  struct Case {
    const char* what;
    platform::Rect rect;
    std::uint32_t fill;
    double rotation, alpha;
    bool covers;
  };
  const Case cases[] = {
      {"the whole screen", {0, 0, 640, 960}, 0xff1b1b2f, 0, 1, true},
      {"beyond it", {-640, -400, 1920, 1760}, 0xff000000, 0, 1, true},
      {"a pixel short", {0, 0, 640, 959}, 0xff1b1b2f, 0, 1, false},
      {"translucent", {0, 0, 640, 960}, 0xc01b1b2f, 0, 1, false},
      {"faded", {0, 0, 640, 960}, 0xff1b1b2f, 0, 0.5, false},
      {"turned", {-640, -400, 1920, 1760}, 0xff1b1b2f, 1, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    platform::Stage stage(timers);
    scene(stage);
    auto top = rectangle(c.rect, c.fill);
    top->rotation = c.rotation;
    top->alpha = c.alpha;
    stage.addChild(std::move(top));
    auto ahead = canvas(true);
    ASSERT_TRUE(ahead);
    ahead->draw(stage);
    ahead->draw(stage);
    EXPECT_EQ(ahead->renderer().picturesDecoded(), c.covers ? 0 : 1);
    EXPECT_EQ(ahead->renderer().rasteriseAhead(1000), false);
    EXPECT_EQ(ahead->renderer().picturesDecoded(), 1);
  }
}

// Without the page's mode, a shape cover changes nothing: the desktop draws
// what it always drew.
TEST_F(RasteriseAheadTest, TheDesktopsDrawIsUnchanged) {
  platform::Stage stage(timers);
  scene(stage);
  stage.addChild(rectangle({0, 0, 640, 960}, 0xff1b1b2f));
  auto plain = canvas(false);
  ASSERT_TRUE(plain);
  plain->draw(stage);
  EXPECT_EQ(plain->renderer().picturesDecoded(), 1);
  EXPECT_FALSE(plain->renderer().rasteriseAhead(1000));
}

// The game's own first frame: its loading cover is all that is rasterised.
TEST_F(RasteriseAheadTest, TheGamesFirstFrameRasterisesTheLoadingCoverOnly) {
  GameSession game;
  auto plain = canvas(false), ahead = canvas(true);
  ASSERT_TRUE(plain && ahead);
  platform::Stage& stage = game.main().stage();
  ASSERT_TRUE(game.clip("loading"));
  plain->draw(stage);
  ahead->draw(stage);
  EXPECT_LT(ahead->renderer().picturesDecoded(), 4);
  EXPECT_GT(plain->renderer().picturesDecoded(), ahead->renderer().picturesDecoded() + 3);
  EXPECT_EQ(ahead->image().pixels, plain->image().pixels);
  // Frame by frame as the page runs: a draw, then what the cover hides.
  int frames = 0;
  for (; game.clip("loading") && frames < 48; ++frames) {
    // A little at a time, as between the page's frames.
    for (int i = 0; i < 3; ++i) ahead->renderer().rasteriseAhead(0);
    game.frames(1);
    if (game.clip("loading")) ahead->draw(stage);
  }
  ASSERT_FALSE(game.clip("loading")) << "the title started";
  int made = ahead->renderer().picturesDecoded();
  ahead->draw(stage);
  plain->draw(stage);
  // Made ahead, but for the next step of the walking zombie, which the cover never hid.
  EXPECT_LE(ahead->renderer().picturesDecoded(), made + 1) << "the title's pictures after " << frames << " frames";
  EXPECT_EQ(ahead->image().pixels, plain->image().pixels);
}

}  // namespace
