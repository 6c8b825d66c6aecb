/*
 * Turns option words into an Options structure and fills in server addresses from the user's
 * settings file. parseOptions() serves the driver's options command as well, so it reports
 * problems as text and prints nothing itself. readSettingsFile() fills only addresses that are
 * still empty, so it has to run after the options are parsed for those to win.
 */
#include "Options.hpp"

#include <cstdlib>
#include <filesystem>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "TextFile.hpp"

namespace app {

namespace {

// Reads WIDTHxHEIGHT and writes w and h only when both are good. The first number must end exactly
// at the x and the second at the end of the text, so 640x960 passes and 640x960x2 does not.
bool parseScreen(const std::string& text, int& w, int& h) {
  auto x = text.find('x');
  if (x == std::string::npos) return false;
  char* end = nullptr;
  long lw = std::strtol(text.c_str(), &end, 10);
  if (end != text.c_str() + x) return false;
  long lh = std::strtol(text.c_str() + x + 1, &end, 10);
  // A missing number reads as 0 and is refused here, as in 640x or x960. The upper limit also
  // catches values too big for long, which strtol turns into the largest one, and keeps the casts
  // to int exact.
  if (*end != '\0' || lw <= 0 || lh <= 0 || lw > 20000 || lh > 20000) return false;
  w = static_cast<int>(lw);
  h = static_cast<int>(lh);
  return true;
}

std::string trim(std::string s) {
  // The set includes \r, so lines with Windows endings come out clean. For two spaces, "a b" and a
  // space, b is 2 and e is 4, which gives 3 characters; a blank text has no first character and
  // returns empty.
  auto b = s.find_first_not_of(" \t\r");
  auto e = s.find_last_not_of(" \t\r");
  return b == std::string::npos ? std::string{} : s.substr(b, e - b + 1);
}

}  // namespace

// One string put together from adjacent literals. Nothing ties it to parseOptions(), so an option
// added there needs its own line here.
std::string usage() {
  return "usage: murko [options]\n"
         "       murko --headless --script FILE|- [options]\n"
         "\n"
         "  --screen WxH         device screen in pixels (default 640x960)\n"
         "  --fullscreen         start in fullscreen (F11 toggles; the window remembers it)\n"
         "  --windowed           start in a window this once, whatever the last run left\n"
         "  --render-scale N     pixels per stage unit in screenshots, 1 to 4 (default 1)\n"
         "  --frame-stats        print frame times, frames per second and the renderer at exit\n"
         "  --font FILE          font for Japanese text (default: found through fontconfig)\n"
         "  --data-dir DIR       where the save record lives (default $XDG_DATA_HOME/murko)\n"
         "  --assets DIR         the game's assets folder\n"
         "  --server URL         the maker's app server (default: none, nothing is sent)\n"
         "  --push-server URL    the maker's push server (default: none); used only where remote\n"
         "                       notifications exist, so never by the desktop game\n"
         "  --ad-network-fragment TEXT   part of the ad network's redirect addresses\n"
         "  --ad-network-root URL        the ad network's own site (repeatable)\n"
         "  --ad-network-overlay-fragment TEXT  the same for the full-screen pages\n"
         "  --headless           run without a window, driven by a script\n"
         "  --script FILE        the driver script ('-' reads standard input)\n"
         "  --os TEXT            operating-system text the game sees (headless)\n"
         "  --manufacturer TEXT  runtime manufacturer text (headless)\n"
         "  --clock-ms N         wall clock at launch, ms since 1970 (headless)\n"
         "  --seed N             seed of the random source (the desktop draws one otherwise)\n"
         "  --descriptor FILE    the application descriptor text (headless)\n"
         "  --push-token TEXT    the token delivered after a push subscription (headless)\n"
         "  --scripted-http      never send: record requests and answer them from the script (headless)\n"
         "  --record-session FILE  write every input and outside event of this run to FILE\n"
         "  --replay FILE        play a session file back headless (then --script, if given, goes on)\n"
         "  --until N            with --replay: stop after frame N and read more commands (--script, default -)\n"
         "  --help, --version\n"
         "\n"
         "Files: $XDG_CONFIG_HOME/murko/settings with lines 'server = URL' and 'push_server = URL'.\n";
}

// Works from left to right, so a repeated option takes its last value, except --ad-network-root,
// which collects. An empty result means success. On an error it stops at once, and the options
// before the bad one are already stored in o.
std::string parseOptions(const std::vector<std::string>& args, Options& o) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next word as the value and steps over it, whatever it looks like: after --script,
    // the word --headless would be taken as the file name. At the end of the list it returns false
    // and leaves out as it was.
    auto value = [&](std::string& out) -> bool {
      if (i + 1 >= args.size()) return false;
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--headless") o.headless = true;
    else if (a == "--fullscreen") o.fullscreen = true;
    else if (a == "--windowed") o.fullscreen = false;
    else if (a == "--frame-stats") o.frameStats = true;
    else if (a == "--scripted-http") o.scriptedHttp = true;
    else if (a == "--help" || a == "-h") o.help = true;
    else if (a == "--version") o.version = true;
    else if (a == "--script") {
      if (!value(o.script)) return "--script needs a file";
    } else if (a == "--data-dir") {
      if (!value(o.dataDir)) return "--data-dir needs a folder";
    } else if (a == "--assets") {
      if (!value(o.assetsDir)) return "--assets needs a folder";
    } else if (a == "--font") {
      if (!value(o.fontFile)) return "--font needs a file";
    } else if (a == "--os") {
      if (!value(o.os)) return "--os needs a text";
    } else if (a == "--manufacturer") {
      if (!value(o.manufacturer)) return "--manufacturer needs a text";
    } else if (a == "--descriptor") {
      if (!value(o.descriptorFile)) return "--descriptor needs a file";
    } else if (a == "--push-token") {
      if (!value(o.pushToken)) return "--push-token needs a text";
    } else if (a == "--server") {
      if (!value(o.settings.server)) return "--server needs a URL";
    } else if (a == "--push-server") {
      if (!value(o.settings.pushServer)) return "--push-server needs a URL";
    } else if (a == "--ad-network-fragment") {
      if (!value(o.settings.adNetworkFragment)) return "--ad-network-fragment needs a text";
    } else if (a == "--ad-network-overlay-fragment") {
      if (!value(o.settings.adNetworkOverlayFragment)) return "--ad-network-overlay-fragment needs a text";
    } else if (a == "--ad-network-root") {
      if (!value(v)) return "--ad-network-root needs a URL";
      o.settings.adNetworkRoots.push_back(v);
    } else if (a == "--screen") {
      if (!value(v) || !parseScreen(v, o.screenWidth, o.screenHeight)) return "--screen needs WxH, e.g. 640x1136";
    } else if (a == "--render-scale") {
      // Exactly one digit is allowed, so 10 and 2.5 are refused by length alone, and taking '0'
      // away turns the character into its number: '3' gives 3.
      if (!value(v) || v.size() != 1 || v[0] < '1' || v[0] > '4') return "--render-scale needs 1, 2, 3 or 4";
      o.renderScale = v[0] - '0';
    } else if (a == "--clock-ms") {
      if (!value(v)) return "--clock-ms needs a number";
      char* end = nullptr;
      // Read as a double, so 1.5e12 is accepted as well as the number written out in full.
      double ms = std::strtod(v.c_str(), &end);
      if (*end != '\0' || ms < 0) return "--clock-ms needs a number of milliseconds";
      o.clockMs = ms;
    } else if (a == "--seed") {
      if (!value(v)) return "--seed needs a number";
      char* end = nullptr;
      o.seed = std::strtoull(v.c_str(), &end, 10);
      // strtoull accepts a minus sign and wraps around, turning -1 into the largest value, hence
      // the check for it. An empty word also ends at '\0' and needs a check of its own.
      if (*end != '\0' || v.empty() || v[0] == '-') return "--seed needs a whole number";
      // Any number, 0 included, can be a given seed, so the value alone cannot show whether the
      // option was used.
      o.seedGiven = true;
    } else if (a == "--record-session") {
      if (!value(o.recordSession)) return "--record-session needs a file";
    } else if (a == "--replay") {
      if (!value(o.replay)) return "--replay needs a session file";
      // A replay runs without a window, so --headless need not be given as well.
      o.headless = true;
    } else if (a == "--until") {
      if (!value(v)) return "--until needs a frame number";
      char* end = nullptr;
      long n = std::strtol(v.c_str(), &end, 10);
      // Zero is allowed and stops the replay before its first step.
      if (*end != '\0' || v.empty() || n < 0) return "--until needs a frame number (0 or more)";
      o.until = n;
    } else {
      return "unknown option " + a;
    }
  }
  return {};
}

// Looks in XDG_CONFIG_HOME first, then in .config under HOME. A variable that is set but empty
// counts as not set, and with neither the settings stay as they are.
void readSettingsFile(platform::Settings& settings) {
  std::filesystem::path dir;
  if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x) dir = x;
  else if (const char* home = std::getenv("HOME"); home && *home) dir = std::filesystem::path(home) / ".config";
  else return;
  const std::string path = (dir / "murko" / "settings").string();
  std::error_code ec;
  // A missing file is normal and passed over in silence. The link itself is looked at, not its
  // target, so a link to nowhere counts as present and is named by the message below.
  if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec)) || ec) return;
  std::string why;
  // A few lines at most: anything else in its place is named and passed over.
  auto text = readTextFile(path, 64 << 10, true, why);
  if (!text) {
    std::fprintf(stderr, "murko: %s is passed over: %s\n", path.c_str(), why.c_str());
    return;
  }
  std::istringstream in(*text);
  std::string line;
  // Blank lines, lines with '#' in the first column and lines without '=' are skipped, and keys
  // not named below have no effect.
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    auto eq = line.find('=');
    if (eq == std::string::npos) continue;
    // Splits at the first '=' only, so a value may hold more of them: server = a=b gives the value
    // a=b.
    std::string key = trim(line.substr(0, eq)), value = trim(line.substr(eq + 1));
    // Only an empty setting is filled, so an address given earlier stays, and of two server lines
    // in the file the first with a value counts.
    if (key == "server" && settings.server.empty()) settings.server = value;
    if (key == "push_server" && settings.pushServer.empty()) settings.pushServer = value;
  }
}

}  // namespace app
