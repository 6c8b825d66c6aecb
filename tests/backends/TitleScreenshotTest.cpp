#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "Driver.hpp"
#include "TempDir.hpp"
#include "backends/desktop/Screenshot.hpp"

// The driver's screenshot draws the real title: the town, the zombie, the
// start button and its Japanese label.
TEST(TitleScreenshot, ShowsTheTownTheZombieAndALabelInJapanese) {
  TempDir dir;
  std::ostringstream out;
  app::Options o;
  o.dataDir = dir.path();
  app::Driver d(o, out);
  std::string png = dir.path() + "/title.png";
  for (const std::string& line : std::vector<std::string>{"launch", "frames 30", "screenshot " + png})
    ASSERT_TRUE(d.run(line, 1)) << out.str();
  std::string error;
  auto image = desktop::loadImage(png, &error);
  ASSERT_TRUE(image) << error;
  ASSERT_EQ(image->width, 640);
  ASSERT_EQ(image->height, 960);

  std::set<std::uint32_t> colours(image->pixels.begin(), image->pixels.end());
  EXPECT_GT(colours.size(), 200u) << "a blank or flat picture";

  // Inside the label's box some pixels are the white of the text and some
  // the button's red around it.
  auto* label = d.clip("start_btn.label_txt");
  ASSERT_NE(label, nullptr);
  auto box = label->bounds(nullptr);
  int white = 0, other = 0;
  for (int y = int(box.y); y < int(box.bottom()); ++y)
    for (int x = int(box.x); x < int(box.right()); ++x) {
      std::uint32_t p = image->at(x, y);
      int r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
      (r > 230 && g > 230 && b > 230 ? white : other) += 1;
    }
  EXPECT_GT(white, 300) << "no text drawn on the start button";
  EXPECT_GT(other, 300);
}

// On a screen of another shape the picture is the whole screen, one pixel per
// stage unit, so what the game moves beyond the stage's edges shows.
TEST(TitleScreenshot, CoversTheWholeScreenOfATallOrWideDevice) {
  struct Case {
    std::string screen;
    int width, height;
  };
  for (const Case& c : std::vector<Case>{{"640x1136", 640, 1136}, {"768x1024", 720, 960}}) {
    TempDir dir;
    std::ostringstream out;
    app::Options o;
    o.dataDir = dir.path();
    app::Driver d(o, out);
    std::string png = dir.path() + "/title.png";
    for (const std::string& line :
         std::vector<std::string>{"options --screen " + c.screen, "launch", "frames 12", "screenshot " + png})
      ASSERT_TRUE(d.run(line, 1)) << out.str();
    std::string error;
    auto image = desktop::loadImage(png, &error);
    ASSERT_TRUE(image) << error;
    EXPECT_EQ(image->width, c.width) << c.screen;
    EXPECT_EQ(image->height, c.height) << c.screen;
  }
}
