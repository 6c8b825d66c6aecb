#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/AssetLibrary.hpp"
#include "platform/display/Stage.hpp"

namespace desktop {

// Pixels as 0xAARRGGBB, row by row.
struct StageImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
  std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// Draws the stage as the window would at 640 by 960 pixels, with SDL's
// software renderer: no window, display or graphics card is needed.
// `fontFile` empty: the Japanese font fontconfig finds. nullopt, with the
// reason in *error, when there is no usable font or the drawing fails.
std::optional<StageImage> drawStageImage(const platform::Stage& stage, const std::string& fontFile, std::string* error);

// The same drawing written to a PNG file; for a device screen of another shape
// than the stage's, the picture is that whole screen, as a player sees it.
bool saveScreenshot(platform::Stage& stage, platform::AssetLibrary& assets, const std::string& fontFile,
                    const std::string& pngPath, std::string* error, int deviceWidth = 640, int deviceHeight = 960,
                    int scale = 1);

// Reads a PNG (or any image SDL_image knows) back as pixels.
std::optional<StageImage> loadImage(const std::string& path, std::string* error);

}  // namespace desktop
