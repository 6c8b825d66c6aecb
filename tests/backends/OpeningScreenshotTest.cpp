#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "Driver.hpp"
#include "TempDir.hpp"
#include "backends/desktop/Screenshot.hpp"
#include "scenes/side/Openning.hpp"
#include "scenes/side/StoryScene.hpp"
#include "shell/Main.hpp"

// On a tall or a wide display the opening's art reaches every edge at every
// stop: the bare colour of the press area beneath it never shows, though the
// art beyond the stage takes no press (one there still reaches that area).
TEST(OpeningScreenshot, EveryStopFillsTallAndWideDisplays) {
  constexpr std::uint32_t kBare = 0x0d0e1c;  // the story's tap area, under the opening
  for (const std::string screen : {"640x1136", "1280x720"}) {
    SCOPED_TRACE(screen);
    TempDir dir;
    std::ostringstream out;
    app::Options o;
    o.dataDir = dir.path();
    app::Driver d(o, out);
    int line = 1;
    for (const std::string& cmd : {"options --screen " + screen, std::string("launch"), std::string("frames 12")})
      ASSERT_TRUE(d.run(cmd, line++)) << out.str();
    d.game()->nav().toStart();
    ASSERT_TRUE(d.run("frames 10", line++));
    auto* story = d.game()->live<murko::StoryScene>();
    ASSERT_NE(story, nullptr);
    for (int stop : murko::Openning::tapStops()) {
      SCOPED_TRACE(stop);
      for (int i = 0; i < 200 && story->openning && story->openning->currentFrame() != stop; ++i)
        ASSERT_TRUE(d.run("frames 1", line++));
      ASSERT_TRUE(story->openning && story->openning->currentFrame() == stop);
      std::string png = dir.path() + "/stop.png";
      ASSERT_TRUE(d.run("screenshot " + png, line++)) << out.str();
      std::string error;
      auto image = desktop::loadImage(png, &error);
      ASSERT_TRUE(image) << error;
      int bare = 0;
      for (std::uint32_t p : image->pixels) bare += (p & 0xffffff) == kBare;
      EXPECT_LT(bare, 20) << "bare display shows around the opening";
      // On to the next stop, with a press in the middle of the stage.
      d.app()->stage.pointerDown(320, 480);
      d.app()->stage.pointerUp(320, 480);
    }
  }
}
