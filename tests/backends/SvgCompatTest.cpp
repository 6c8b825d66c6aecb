#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "backends/desktop/Screenshot.hpp"
#include "backends/desktop/SvgCompat.hpp"
#include "platform/AssetLibrary.hpp"
#include "platform/Stage.hpp"

namespace fs = std::filesystem;

TEST(SvgCompat, BoundingBoxGradientCoordinatesAreWrittenInPercent) {
  struct Case {
    const char* in;
    const char* out;
  };
  for (const Case& c : std::vector<Case>{
           {R"(<linearGradient id="a" x1="0" y1="0" x2="0" y2="1">)", R"(<linearGradient id="a" x1="0%" y1="0%" x2="0%" y2="100%">)"},
           {R"(<radialGradient id="b" cx="0.35" cy=".5" r="0.75">)", R"(<radialGradient id="b" cx="35%" cy="50%" r="75%">)"},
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
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  fs::path dir = fs::temp_directory_path() / ("murko_svg_" + std::to_string(::getpid()));
  fs::create_directories(dir / "pictures");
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
    auto top = image->at(50, 4), bottom = image->at(50, 196);
    EXPECT_GT(top & 0xff, 0xc0u) << std::hex << top;                 // blue at the top
    EXPECT_GT((bottom >> 16) & 0xff, 0xc0u) << std::hex << bottom;   // red at the bottom
  }
  fs::remove_all(dir);
}
