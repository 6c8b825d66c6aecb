/*
 * Checks the two rewrites of SVG text made before SDL_image decodes it: svgForDecoder turns
 * gradient fractions into percentages, and svgWindow cuts a rectangle out of a scaled drawing.
 * Some tests compare the text that comes out, others rasterise it and look at pixels, since text
 * of the expected form could still be drawn wrongly. The window test decodes whole and part
 * through the same helper, so both go through the same decoder and pixel format.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include <SDL.h>
#include <SDL_image.h>

#include "backends/desktop/Screenshot.hpp"
#include "backends/desktop/SvgCompat.hpp"
#include "platform/AssetLibrary.hpp"
#include "platform/display/Stage.hpp"

namespace fs = std::filesystem;

// A bounding-box coordinate is a fraction of the filled shape, so 0.35 and 35% mean the same. With
// userSpaceOnUse a number is a length, and y2="200" must not turn into 20000%.
TEST(SvgCompat, BoundingBoxGradientCoordinatesAreWrittenInPercent) {
  struct Case {
    const char* in;
    const char* out;
  };
  for (const Case& c : std::vector<Case>{
           {R"(<linearGradient id="a" x1="0" y1="0" x2="0" y2="1">)",
            R"(<linearGradient id="a" x1="0%" y1="0%" x2="0%" y2="100%">)"},
           {R"(<radialGradient id="b" cx="0.35" cy=".5" r="0.75">)",
            R"(<radialGradient id="b" cx="35%" cy="50%" r="75%">)"},
           // Already in percent, or in the drawing's own units: left alone.
           {R"(<linearGradient id="c" x1="0%" y2="100%">)", R"(<linearGradient id="c" x1="0%" y2="100%">)"},
           {R"(<linearGradient id="d" x1="0" y1="0" x2="0" y2="200" gradientUnits="userSpaceOnUse">)",
            R"(<linearGradient id="d" x1="0" y1="0" x2="0" y2="200" gradientUnits="userSpaceOnUse">)"},
           // Shapes keep their coordinates.
           {R"(<rect x="0" y="1" width="2" height="3"/><circle cx="0.5" cy="0.5" r="1"/>)",
            R"(<rect x="0" y="1" width="2" height="3"/><circle cx="0.5" cy="0.5" r="1"/>)"}})
    EXPECT_EQ(desktop::svgForDecoder(c.in), c.out);
}

TEST(SvgCompat, AVerticalGradientIsDrawnFromItsTopColourToItsBottomColour) {
  // The picture has to be drawn without any display. The variables stay unset for the rest of the
  // process.
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  // The process id keeps test processes running side by side out of each other's directory.
  fs::path dir = fs::temp_directory_path() / ("murko_svg_" + std::to_string(::getpid()));
  fs::create_directories(dir / "pictures");
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // library looks for it.
  std::ofstream(dir / "pictures" / "sky.svg")
      << R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="200" viewBox="0 0 100 200">)"
         R"(<defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#0000ff"/>)"
         R"(<stop offset="1" stop-color="#ff0000"/></linearGradient></defs>)"
         R"svg(<rect width="100" height="200" fill="url(#g)"/></svg>)svg";
  {
    platform::AssetLibrary assets(dir.string());
    platform::TimerQueue timers{[] { return 0.0; }};
    platform::Stage stage{timers};
    auto clip = std::make_unique<platform::Clip>();
    clip->setPicture(assets.picture("sky"));
    stage.add(std::move(clip));
    std::string error;
    auto image = desktop::drawStageImage(stage, "", &error);
    ASSERT_TRUE(image) << error;
    // Rows 4 and 196 of 200 lie about 2% from the ends, where the end colour is still near 250,
    // well over 0xc0. Pixels are 0xAARRGGBB.
    auto top = image->at(50, 4), bottom = image->at(50, 196);
    EXPECT_GT(top & 0xff, 0xc0u) << std::hex << top;                // blue at the top
    EXPECT_GT((bottom >> 16) & 0xff, 0xc0u) << std::hex << bottom;  // red at the bottom
  }
  fs::remove_all(dir);
}

namespace {

// Returns a surface the caller frees, or null when any step fails. SDL reads the string's bytes in
// place, so the stream is closed before returning.
SDL_Surface* decodeSvg(const std::string& svg, int width, int height) {
  SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), int(svg.size()));
  SDL_Surface* loaded = rw ? IMG_LoadSizedSVG_RW(rw, width, height) : nullptr;
  if (rw) SDL_RWclose(rw);
  SDL_Surface* s = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
  SDL_FreeSurface(loaded);
  return s;
}

// The pitch counts bytes and may exceed four times the width, so the row is found before the cast
// to 32-bit pixels. Coordinates are not checked.
Uint32 pixel(SDL_Surface* s, int x, int y) {
  return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch)[x];
}

}  // namespace

// A window of a drawing, rasterised alone, has the pixels that window has in
// the whole drawing rasterised at a scale that is not a whole number.
TEST(SvgCompat, AWindowOfADrawingHasThePixelsOfThatPartOfTheWhole) {
  const std::string svg =
      R"(<svg xmlns="http://www.w3.org/2000/svg" width="1000" height="300" viewBox="0 0 1000 300">)"
      R"(<defs><linearGradient id="g" x1="0" y1="0" x2="1" y2="0"><stop offset="0" stop-color="#0000ff"/>)"
      R"(<stop offset="1" stop-color="#ff0000"/></linearGradient></defs>)"
      R"svg(<rect width="1000" height="300" fill="url(#g)"/><circle cx="410" cy="150" r="97" fill="#00ff00"/>)svg"
      R"(<path d="M 0 290 L 1000 10 L 1000 40 Z" fill="#ffffff" fill-opacity="0.5"/></svg>)";
  // 300 * 1.053 is 315.9, rounded to 316.
  const int width = 1053, height = 316;  // drawn at 1.053 times its size
  SDL_Surface* whole = decodeSvg(svg, width, height);
  ASSERT_TRUE(whole);
  struct Case {
    int x, y, w, h;
  };
  // The third window ends at the right edge (768 + 285 = 1053); the last is the one that also
  // starts below the top.
  for (const Case& c :
       {Case{0, 0, 256, 316}, Case{256, 0, 256, 316}, Case{768, 0, 285, 316}, Case{300, 100, 200, 50}}) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    std::string cut = desktop::svgWindow(svg, width, height, c.x, c.y, c.w, c.h);
    ASSERT_FALSE(cut.empty());
    SDL_Surface* part = decodeSvg(cut, c.w, c.h);
    ASSERT_TRUE(part);
    // A part may come back larger than asked, but a smaller one would put the reads below out of
    // bounds.
    ASSERT_GE(part->w, c.w);
    ASSERT_GE(part->h, c.h);
    int off = 0;
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x) {
        Uint32 a = pixel(whole, c.x + x, c.y + y), b = pixel(part, x, y);
        // Counts channels, not pixels: one pixel can add four. Differences up to 8 are accepted.
        for (int shift : {0, 8, 16, 24}) off += std::abs(int((a >> shift) & 255) - int((b >> shift) & 255)) > 8;
      }
    // For 256 by 316 the limit is 80 + 4, for 200 by 50 it is 10 + 4.
    EXPECT_LT(off, c.w * c.h / 1000 + 4);
    SDL_FreeSurface(part);
  }
  SDL_FreeSurface(whole);
}

// Refusal is an empty string. The roots have a percentage, no width, a shifted viewBox, a viewBox
// of another size, and a tag that is not svg.
TEST(SvgCompat, AWindowIsRefusedWhenTheRootsSizeCannotBeRead) {
  for (const char* root :
       {R"(<svg width="50%" height="100">)", R"(<svg height="100">)",
        R"(<svg width="100" height="100" viewBox="10 0 100 100">)",
        R"(<svg width="100" height="100" viewBox="0 0 50 50">)", R"(<g width="100" height="100">)"}) {
    SCOPED_TRACE(root);
    EXPECT_EQ(desktop::svgWindow(std::string(root) + "</svg>", 200, 200, 0, 0, 100, 100), "");
  }
  // Pixels as the unit, and no viewBox, are read.
  EXPECT_NE(desktop::svgWindow(R"(<svg width="100px" height="100"></svg>)", 200, 200, 0, 0, 100, 100), "");
}
