#pragma once
#include "platform/Platform.hpp"
namespace desktop {
struct DesktopOptions { int screenWidth, screenHeight; bool fullscreen; std::string fontFile, assetsDir; platform::Settings settings; std::function<std::unique_ptr<platform::KeyValueStore>(const std::string&)> openStore; };
inline int runDesktop(const DesktopOptions&, const std::function<std::unique_ptr<platform::Clip>(platform::Platform&)>&) { return 1; }
}
