#pragma once
#include <string>

#include "platform/AssetLibrary.hpp"
#include "platform/display/Stage.hpp"

namespace app {

// Draws the stage with the desktop's drawing code into a PNG file; no window needed.
bool takeScreenshot(platform::Stage& stage, platform::AssetLibrary& assets, const std::string& fontFile,
                    const std::string& path, std::string* error, int deviceWidth = 640, int deviceHeight = 960,
                    int scale = 1);

}  // namespace app
