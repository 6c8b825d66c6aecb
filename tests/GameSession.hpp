#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "Driver.hpp"
#include "TempDir.hpp"
#include "shell/Main.hpp"

using Seeds = std::vector<std::pair<std::string, double>>;

// The real game launched by the driver in a data folder of its own, on a
// record seeded with `seeds` and the given command-line options.
class GameSession {
  TempDir dir_;  // first in, last out: the record closes before its folder goes

 public:
  explicit GameSession(const Seeds& seeds = {}, const std::vector<std::string>& options = {}) {
    app::Options o;
    o.dataDir = dir_.path();
    driver = std::make_unique<app::Driver>(o, out);
    if (!options.empty()) {
      std::string line = "options";
      for (auto& opt : options) line += " \"" + opt + "\"";
      run(line);
    }
    for (auto& [key, value] : seeds) {
      std::ostringstream line;
      line.precision(17);
      line << "record " << key << " " << value;
      run(line.str());
    }
    run("launch");
  }
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

  // Runs a driver command; a failure fails the test with the driver's output.
  bool run(const std::string& command) {
    bool ok = driver->run(command, ++line_);
    EXPECT_TRUE(ok) << command << "\n" << out.str();
    return ok;
  }
  murko::Main& main() { return *driver->game(); }
  const std::string& dataDir() const { return dir_.path(); }
  void frames(int n) { run("frames " + std::to_string(n)); }
  void tap(double x, double y) { run("tap " + std::to_string(x) + " " + std::to_string(y)); }
  void tapOn(const std::string& path) { run("tap-on " + path); }
  platform::Clip* clip(const std::string& path) { return driver->clip(path); }
  std::string text(const std::string& path) {
    auto* c = clip(path);
    return c ? c->text() : "<no " + path + ">";
  }
  double record(const std::string& key) { return main().so->number(key); }
  // Names of the sounds started since the last call, in order.
  std::vector<std::string> sounds() {
    std::vector<std::string> names;
    for (auto& s : driver->app()->sound.takeStarted()) names.push_back(s.name);
    return names;
  }

  std::ostringstream out;
  std::unique_ptr<app::Driver> driver;

 private:
  int line_ = 0;
};
