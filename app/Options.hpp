#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/Platform.hpp"

namespace app {

// Everything the command line (and a script's `options` line) can say.
struct Options {
  bool headless = false;
  std::string script;  // "-" reads standard input
  std::string dataDir;
  std::string assetsDir;
  std::string fontFile;
  int screenWidth = 640;
  int screenHeight = 960;
  // --fullscreen or --windowed for this run; neither: as the last run left it.
  std::optional<bool> fullscreen;
  int renderScale = 1;  // pixels per stage unit in screenshots, as on a HiDPI window
  bool frameStats = false;
  std::string os = "Linux";
  std::string manufacturer = "Linux";
  std::optional<double> clockMs;
  std::uint64_t seed = 1;
  bool seedGiven = false;  // the desktop draws a seed of its own otherwise
  std::string descriptorFile;
  std::string pushToken;
  platform::Settings settings;
  bool scriptedHttp = false;  // headless: record requests and answer them from the script
  std::string recordSession;  // writes every input and outside event to this file
  std::string replay;         // headless: plays this session file back
  std::optional<long> until;  // with replay: stops after this frame, ready for more commands
  bool help = false;
  bool version = false;
};

// Reads options into `into`; returns an error text, or empty when all were understood.
std::string parseOptions(const std::vector<std::string>& args, Options& into);
// The maker's servers from $XDG_CONFIG_HOME/murko/settings (lines "server = URL",
// "push_server = URL"); options given on the command line win.
void readSettingsFile(platform::Settings& settings);
std::string usage();

}  // namespace app
