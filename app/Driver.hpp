#pragma once
#include <iosfwd>
#include <limits>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "Options.hpp"
#include "backends/headless/HeadlessApp.hpp"
#include "shell/Main.hpp"

namespace app {

// The scripted driver: runs the real game on the headless backend, one
// command a line (see docs/driver.md). Every command's output ends with a
// line "ok"; the first failed expectation ends the run with exit code 1, a
// command that cannot be carried out with exit code 2.
class Driver {
 public:
  // The longest script line read, and the largest descriptor file.
  static constexpr std::size_t kMaxScriptLineBytes = 1 << 20;
  static constexpr std::size_t kMaxDescriptorBytes = 1 << 20;

  Driver(Options options, std::ostream& out);
  ~Driver();
  Driver(const Driver&) = delete;
  Driver& operator=(const Driver&) = delete;

  // Runs one line of a script; false once the run is over (failure or exit).
  bool run(const std::string& line, int lineNo);
  // Runs a whole script.
  int runScript(std::istream& in);
  // Launches the game of a session file and plays it back, to its end or up
  // to frame `until`; the driver then takes commands as after a launch. False,
  // with the reason, for a file that cannot be played: nothing is played then.
  bool replay(const std::string& path, std::optional<long> until, std::string& error);
  int exitCode() const { return exitCode_; }

  headless::HeadlessApp* app() { return app_.get(); }
  platform::session::Session* session() { return session_.get(); }
  murko::Main* game() { return game_; }
  // A clip by path: from the live scene, or from the stage when it starts with '/'.
  platform::Clip* clip(const std::string& path) const;
  // What print-tree prints for a clip and all below it.
  std::string tree(const platform::Clip& c, int depth = 0) const;

 private:
  // One line being run: its words, and the checks every command shares.
  struct Call;
  // Where a command may run.
  enum class When { beforeLaunch, launched, always };
  // One command of the script language. A new command is one more line in
  // commands() (Driver.cpp).
  struct Command {
    const char* name;
    When when;
    int minArgs;
    int maxArgs;        // kAnyArgs: no limit
    const char* usage;  // the arguments, for "usage: NAME ARGS"
    bool (*run)(Driver&, Call&);
  };
  static constexpr int kAnyArgs = std::numeric_limits<int>::max();
  static const std::vector<Command>& commands();

  bool fail(int lineNo, const std::string& expected, const std::string& got);
  bool error(int lineNo, const std::string& message);
  bool needGame(int lineNo);
  bool launch(std::string& error);
  bool startGame(headless::HeadlessOptions h);
  void replayEvent(const platform::session::Event& e);
  void frames(int n);

  Options options_;
  std::ostream& out_;
  std::map<std::string, double> seeds_;
  std::unique_ptr<platform::HttpClient> realHttp_;
  // Before the app, whose services write to it: it ends its file last.
  std::unique_ptr<platform::session::Session> session_;
  std::unique_ptr<headless::HeadlessApp> app_;
  murko::Main* game_ = nullptr;
  int exitCode_ = 0;
  bool over_ = false;
};

}  // namespace app
