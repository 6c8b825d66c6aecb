#pragma once
#include "platform/AssetLibrary.hpp"
#include "platform/Stage.hpp"
namespace desktop {
inline bool saveScreenshot(platform::Stage&, platform::AssetLibrary&, const std::string&, const std::string&, std::string* e) { *e = "no renderer yet"; return false; }
}
