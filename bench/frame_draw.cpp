// Median time to draw one frame of a representative stage with the software
// renderer, beside the floor (an empty stage) and their ratio.
//   bench_frame_draw [--frames N] [--png FILE]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "backends/desktop/FontLocator.hpp"
#include "backends/desktop/OffscreenCanvas.hpp"
#include "platform/AssetLibrary.hpp"
#include "platform/display/Stage.hpp"

namespace fs = std::filesystem;

namespace {

// Times a stage with no children and a busy one on the same canvas, and reports both medians and
// their ratio. The two SVG files written here must exist before the scene is built, since it asks
// the asset library for them by file name without the extension. Each stage is drawn once untimed
// and then the given number of times, the scene last, so the canvas ends up holding the scene for
// the optional PNG.
void writePictures(const fs::path& dir) {
  fs::create_directories(dir / "pictures");
  std::ofstream(dir / "pictures" / "person.svg")
      << R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="60" height="90">)svg"
         R"svg(<circle cx="30" cy="18" r="16" fill="#f0c8a0" stroke="#402010" stroke-width="2"/>)svg"
         R"svg(<rect x="12" y="36" width="36" height="50" rx="8" fill="#3060c0"/></svg>)svg";
  std::ofstream(dir / "pictures" / "backdrop.svg")
      << R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="640" height="960">)svg"
         R"svg(<defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#204080"/>)svg"
         R"svg(<stop offset="1" stop-color="#80c060"/></linearGradient></defs>)svg"
         R"svg(<rect width="640" height="960" fill="url(#g)"/></svg>)svg";
}

// Roughly an area scene: a backdrop, 40 walking people (some mirrored, some
// tinted), a score box of texts and a menu of rounded buttons.
void buildScene(platform::Stage& stage, platform::AssetLibrary& assets) {
  auto backdrop = std::make_unique<platform::Clip>("haikei");
  backdrop->setPicture(assets.picture("backdrop"));
  stage.addChild(std::move(backdrop));
  for (int i = 0; i < 40; ++i) {
    auto person = std::make_unique<platform::Clip>("human");
    // The names passed to picture() must match the files written above.
    person->setPicture(assets.picture("person"));
    // The multipliers scatter the people without random numbers, so every run draws the same
    // scene: i = 7 gives x = 20 + 679 % 580 = 119 and y = 120 + 371 = 491.
    person->x = 20 + (i * 97) % 580;
    person->y = 120 + (i * 53) % 700;
    if (i % 3 == 0) person->scaleX = -1;
    // Clips 0 and 21 are both mirrored and tinted, as 3 and 7 both divide their index.
    if (i % 7 == 0) person->colorTransform.redOffset = 120;
    stage.addChild(std::move(person));
  }
  for (int i = 0; i < 10; ++i) {
    auto field = std::make_unique<platform::Clip>("stock_txt");
    platform::TextContent text;
    // The largest number is 1234567 * 8 = 9876536, well within an int.
    text.text = i % 2 ? "感染率:" + std::to_string(i * 7) + "%" : std::to_string(1234567 * i) + "体";
    text.size = 22 + i;
    text.width = 280;
    text.height = 40;
    text.outline = 0x000000;
    text.outlineWidth = i % 3 == 0 ? 2 : 0;
    field->setTextContent(text);
    field->x = 20 + (i % 2) * 320;
    // Two columns of five rows; rows are 22 apart but fields are 40 high, so neighbouring boxes
    // overlap.
    field->y = 10 + (i / 2) * 22;
    stage.addChild(std::move(field));
  }
  for (int i = 0; i < 9; ++i) {
    auto button = std::make_unique<platform::Clip>("btn");
    button->setShape(platform::ShapeContent{{0, 0, 190, 60}, 0xcc202020, 0xffffffff, 3, 12, false});
    button->x = 20 + (i % 3) * 205;
    // A 3 by 3 grid whose last button starts at 430, 892 and ends at 620, 952, inside the 640 by
    // 960 backdrop.
    button->y = 760 + (i / 3) * 66;
    stage.addChild(std::move(button));
  }
}

// Needs at least one frame, or the final index would read an empty vector.
double medianMs(desktop::OffscreenCanvas& canvas, platform::Stage& stage, int frames) {
  canvas.draw(stage);  // first frame fills the caches
  std::vector<double> times;
  for (int i = 0; i < frames; ++i) {
    auto t0 = std::chrono::steady_clock::now();
    canvas.draw(stage);
    times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  std::sort(times.begin(), times.end());
  // For an even count this is the upper middle value: of 100 times, the 51st smallest.
  return times[times.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  int frames = 100;
  std::string png;
  // Options come in pairs, so a last flag without its value is ignored.
  for (int i = 1; i + 1 < argc; i += 2) {
    if (!std::strcmp(argv[i], "--frames")) frames = std::max(1, std::atoi(argv[i + 1]));
    if (!std::strcmp(argv[i], "--png")) png = argv[i + 1];
  }
  std::string error;
  auto face = desktop::FontLocator::locate("", &error);
  if (!face) {
    std::fprintf(stderr, "bench_frame_draw: %s\n", error.c_str());
    return 1;
  }
  auto canvas = desktop::OffscreenCanvas::create(*face, &error);
  if (!canvas) {
    std::fprintf(stderr, "bench_frame_draw: %s\n", error.c_str());
    return 1;
  }
  // Created only after the font and canvas checks, so their early returns leave no folder behind.
  fs::path dir = fs::temp_directory_path() / "murko_bench_frame_draw";
  writePictures(dir);
  platform::AssetLibrary assets(dir.string());
  // The clock stands still at 0, so no time passes for the timers between frames.
  platform::TimerQueue timers([] { return 0.0; });
  platform::Stage empty(timers), scene(timers);
  buildScene(scene, assets);

  double floor = medianMs(*canvas, empty, frames);
  double full = medianMs(*canvas, scene, frames);
  std::printf("empty stage: %.3f ms per frame (median of %d)\n", floor, frames);
  // The count is 60: one backdrop, 40 people, 10 texts and 9 buttons.
  std::printf("scene of %d clips: %.3f ms per frame (median of %d)\n", scene.numChildren(), full, frames);
  std::printf("ratio: %.1f\n", floor > 0 ? full / floor : 0.0);
  // A failed save is only reported; the exit status stays 0.
  if (!png.empty() && !canvas->savePng(png, &error)) std::fprintf(stderr, "bench_frame_draw: %s\n", error.c_str());
  fs::remove_all(dir);
  return 0;
}
