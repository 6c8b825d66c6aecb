/*
 * Hands web addresses and the app's own schemes to xdg-open as a child process. open() filters
 * each address through canOpen() before the spawn function sees it; that function is the caller's
 * or, by default, spawnChild(). Ended children are collected at the next spawn and at destruction,
 * without waiting for those still running.
 */
#include "backends/desktop/XdgOpener.hpp"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <sstream>

extern char** environ;

namespace desktop {

namespace {

std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

// The scheme as a URL spells it: a letter, then letters, digits, + - .; empty when malformed.
std::string schemeOf(const std::string& url) {
  auto colon = url.find(':');
  if (colon == std::string::npos || colon == 0) return {};
  if (!std::isalpha(static_cast<unsigned char>(url[0]))) return {};
  for (std::size_t i = 1; i < colon; ++i) {
    unsigned char c = url[i];
    if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return {};
  }
  return lower(url.substr(0, colon));
}

}  // namespace

XdgOpener::XdgOpener(const std::vector<std::string>& appSchemes, Spawn spawn) : spawn_(std::move(spawn)) {
  if (!spawn_) {
    ownSpawn_ = true;
    // The lambda holds `this`, so the object must stay at its address.
    spawn_ = [this](const std::vector<std::string>& argv) { return spawnChild(argv); };
  }
  for (auto& s : appSchemes) appSchemes_.push_back(lower(s));
}

XdgOpener::~XdgOpener() { reapChildren(); }

bool XdgOpener::available() const {
  if (!ownSpawn_) return true;
  const char* path = std::getenv("PATH");
  std::istringstream dirs(path ? path : "");
  for (std::string dir; std::getline(dirs, dir, ':');)
    if (!dir.empty() && ::access((dir + "/xdg-open").c_str(), X_OK) == 0) return true;
  return false;
}

bool XdgOpener::canOpen(const std::string& url) const {
  // Spaces and control characters never belong in an address.
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7f) return false;
  std::string scheme = schemeOf(url);
  if (scheme == "http" || scheme == "https") {
    std::size_t rest = scheme.size() + 1;
    return url.compare(rest, 2, "//") == 0 && url.size() > rest + 2 && url[rest + 2] != '/';
  }
  return !scheme.empty() && std::find(appSchemes_.begin(), appSchemes_.end(), scheme) != appSchemes_.end();
}

bool XdgOpener::open(const std::string& url) {
  if (!canOpen(url)) {
    std::string shown = url;
    for (char& c : shown)
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    std::fprintf(stderr, "murko: refused to open %s\n", shown.c_str());
    return false;
  }
  // The address is an argument of its own with no shell between, and having passed canOpen() it
  // starts with a letter, so it cannot read as an option.
  return spawn_({"xdg-open", url});
}

void XdgOpener::reapChildren() {
  // waitpid gives 0 while a child runs; its pid once ended, or -1 on an error, both take it off
  // the list.
  std::erase_if(children_, [](int pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

bool XdgOpener::spawnChild(const std::vector<std::string>& argv) {
  reapChildren();
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  // Returns an error number directly instead of setting errno. Success means that the child
  // started, not that the address was opened.
  int rc = posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
  if (rc != 0) {
    std::fprintf(stderr, "murko: cannot run %s\n", args[0]);
    return false;
  }
  children_.push_back(pid);
  return true;
}

}  // namespace desktop
