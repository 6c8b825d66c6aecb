/*
 * Forwards a screenshot request unchanged to the desktop backend, so callers of
 * app::takeScreenshot need not include the backend's own header.
 */
#include "Screenshot.hpp"

#include "backends/desktop/Screenshot.hpp"

namespace app {

bool takeScreenshot(platform::Stage& stage, platform::AssetLibrary& assets, const std::string& fontFile,
                    const std::string& path, std::string* error, int deviceWidth, int deviceHeight, int scale) {
  return desktop::saveScreenshot(stage, assets, fontFile, path, error, deviceWidth, deviceHeight, scale);
}

}  // namespace app
