#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "backends/desktop/FullscreenRequest.hpp"
#include "platform/display/Clip.hpp"
#include "platform/record/KeyValueStore.hpp"
#include "platform/Platform.hpp"

namespace desktop {

struct DesktopOptions {
  // The device screen in pixels: the window opens in this shape, scaled to fit the desktop.
  int screenWidth = 640;
  int screenHeight = 960;
  FullscreenRequest fullscreen = FullscreenRequest::Remembered;
  bool frameStats = false;  // print frame times at exit (--frame-stats)
  std::string fontFile;     // empty: a Japanese font found through fontconfig
  std::string assetsDir;    // empty: AssetLibrary::locate() decides
  platform::Settings settings;
  std::string os = "Linux";
  std::string manufacturer = "Linux";
  std::string descriptor;
  // Schemes besides http and https that may be opened outside the game.
  std::vector<std::string> appSchemes;
  std::function<std::unique_ptr<platform::KeyValueStore>(const std::string&)> openStore;
  // The random source's seed; none: one is drawn from the system.
  std::optional<std::uint64_t> seed;
  // Writes every input and outside event of the run to this file, for a
  // headless replay; `recordAtLaunch` is the save record as the game finds it.
  std::string sessionFile;
  std::map<std::string, double> recordAtLaunch;
};

// Shows a reason the game cannot start in a small dialog of its own, for a
// player who started it from a menu; returns at once where no display is.
void showStartupError(const std::string& reason);

// Runs the game in a window until the game exits, and returns its exit code.
// makeGame builds the game's root clip from the services; it goes on the
// stage at once. Returns 1 without a display or without a Japanese font.
int runDesktop(const DesktopOptions& options,
               const std::function<std::unique_ptr<platform::Clip>(platform::Platform&)>& makeGame);

}  // namespace desktop
