#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "Driver.hpp"
#include "Options.hpp"
#include "Record.hpp"
#include "backends/desktop/DesktopApp.hpp"
#include "platform/AssetLibrary.hpp"
#include "shell/Main.hpp"

namespace {

// The script at `path` ('-': standard input), run to its end. A fifo is read
// as it comes, as a pipe is; a folder would read as an empty script.
int runScriptFile(app::Driver& driver, const std::string& path) {
  if (path == "-") return driver.runScript(std::cin);
  std::error_code ec;
  bool folder = std::filesystem::is_directory(path, ec);
  std::ifstream in;
  if (!folder) in.open(path);
  if (folder || !in) {
    std::fprintf(stderr, "murko: cannot read script %s%s\n", path.c_str(), folder ? ": a folder" : "");
    return 2;
  }
  return driver.runScript(in);
}

}  // namespace

int main(int argc, char** argv) {
  app::Options options;
  std::string err = app::parseOptions({argv + 1, argv + argc}, options);
  if (!err.empty()) {
    std::fprintf(stderr, "murko: %s\nTry 'murko --help'.\n", err.c_str());
    return 2;
  }
  if (options.help) {
    std::fputs(app::usage().c_str(), stdout);
    return 0;
  }
  if (options.version) {
    std::printf("murko %s\nassets: %s\n", MURKO_VERSION, platform::AssetLibrary::locate(options.assetsDir).c_str());
    return 0;
  }
  app::readSettingsFile(options.settings);

  if (!options.replay.empty()) {
    app::Driver driver(options, std::cout);
    std::string error;
    if (!driver.replay(options.replay, options.until, error)) {
      std::fprintf(stderr, "murko: %s\n", error.c_str());
      return 2;
    }
    // Stopped on the way: the driver goes on with the commands that follow.
    std::string script = options.script.empty() && options.until ? "-" : options.script;
    if (script.empty()) return driver.exitCode();
    return std::max(runScriptFile(driver, script), driver.exitCode());
  }
  if (options.until) {
    std::fprintf(stderr, "murko: --until goes with --replay FILE\n");
    return 2;
  }
  if (options.headless) {
    if (options.script.empty()) {
      std::fprintf(stderr, "murko: --headless needs --script FILE (or - for standard input)\n");
      return 2;
    }
    app::Driver driver(options, std::cout);
    return runScriptFile(driver, options.script);
  }

  desktop::DesktopOptions d;
  d.screenWidth = options.screenWidth;
  d.screenHeight = options.screenHeight;
  if (options.fullscreen)
    d.fullscreen = *options.fullscreen ? desktop::FullscreenRequest::On : desktop::FullscreenRequest::Off;
  d.frameStats = options.frameStats;
  d.fontFile = options.fontFile;
  d.assetsDir = options.assetsDir;
  d.settings = options.settings;
  std::string refused;
  auto record = app::openRecord(options.dataDir, "murko", &refused);
  if (!record) {
    // Started from a menu there is no terminal to read: say it in a window too.
    desktop::showStartupError(refused);
    return 1;
  }
  if (options.seedGiven) d.seed = options.seed;
  d.sessionFile = options.recordSession;
  if (!d.sessionFile.empty()) d.recordAtLaunch = record->entries();
  d.openStore = app::handOver(std::move(record));
  return desktop::runDesktop(d, [](platform::Platform& platform) -> std::unique_ptr<platform::Clip> {
    return std::make_unique<murko::Main>(platform);
  });
}
