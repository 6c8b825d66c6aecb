#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "TempDir.hpp"

namespace {

struct Ran {
  int code = -1;
  std::string out;
};

// The game with `args` through the shell, after `env` (assignments).
Ran run(const std::string& args, const std::string& env = "") {
  std::string cmd = env + "\"" + MURKO_BINARY + "\" " + args + " 2>&1";
  Ran r;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) r.out.append(buf, n);
  int status = pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

}  // namespace

// A mistake on the command line gets the one line that names it and where to
// look, as Linux programs do, not the whole usage.
TEST(CommandLine, AWrongOptionIsNamedInOneLineWithAPointerToHelp) {
  struct Case {
    const char* args;
    const char* first;
  };
  for (Case c : {Case{"--x", "murko: unknown option --x"}, Case{"--screen", "murko: --screen needs WxH, e.g. 640x1136"},
                 Case{"--seed -1", "murko: --seed needs a whole number"}}) {
    SCOPED_TRACE(c.args);
    Ran r = run(c.args);
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.out, std::string(c.first) + "\nTry 'murko --help'.\n");
  }
  Ran help = run("--help");
  EXPECT_EQ(help.code, 0);
  EXPECT_NE(help.out.find("--windowed"), std::string::npos);
}

namespace {

// Writes `bytes` into the fifo over and over until its reader goes away, or
// once when `once`; a thread of its own, since opening a fifo waits for the
// other end.
class FifoWriter {
 public:
  FifoWriter(std::string path, std::string bytes, bool once)
      : thread_([path = std::move(path), bytes = std::move(bytes), once] {
          // Without waiting in open(): a game that never opens it must not
          // hold the test.
          int fd = -1;
          for (int i = 0; i < 3000 && fd < 0; ++i) {
            fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd < 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
          }
          if (fd < 0) return;
          fcntl(fd, F_SETFL, 0);
          do {
            std::size_t at = 0;
            while (at < bytes.size()) {
              ssize_t n = ::write(fd, bytes.data() + at, bytes.size() - at);
              if (n <= 0) {
                ::close(fd);
                return;
              }
              at += std::size_t(n);
            }
          } while (!once);
          ::close(fd);
        }) {}
  ~FifoWriter() { thread_.join(); }
  FifoWriter(const FifoWriter&) = delete;
  FifoWriter& operator=(const FifoWriter&) = delete;

 private:
  std::thread thread_;
};

int lines(const std::string& text) { return int(std::count(text.begin(), text.end(), '\n')); }

}  // namespace

// A script is read a line at a time as it comes, from a file, a pipe or a
// fifo; but no line may grow without end: /dev/zero, or a fifo that never
// sends a newline, ends the run with one line and exit code 2 instead of
// filling the memory.
TEST(CommandLine, AScriptLineWithoutEndIsRefusedAndAFifoStillDrives) {
  // A reader gone makes the fifo's writer see EPIPE rather than end the test.
  std::signal(SIGPIPE, SIG_IGN);
  TempDir dir;
  const std::string data = " --data-dir '" + dir.path() + "/data'";
  const std::string fifo = dir.path() + "/fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string tooLong = "line 1: error: a line longer than 1048576 bytes: not a script\n";
  struct Case {
    const char* what;
    std::string args;
    std::string fifoBytes;  // fed to the fifo while the game runs, if any
    bool fifoOnce;
    int code;
    std::string says;
  };
  const std::vector<Case> cases = {
      {"/dev/zero", "--headless --script /dev/zero", "", false, 2, tooLong},
      {"/dev/zero on standard input", "--headless --script - < /dev/zero", "", false, 2, tooLong},
      {"a fifo that never sends a newline", "--headless --script '" + fifo + "'", std::string(65536, 'x'), false, 2,
       tooLong},
      {"a long line after good ones", "--headless --script '" + fifo + "'",
       "# a comment\n\nrecord stock 5\n" + std::string((1 << 20) + 1, 'y') + "\n", true, 2,
       "ok\nline 4: error: a line longer than 1048576 bytes: not a script\n"},
      {"a fifo with a script", "--headless --script '" + fifo + "'" + data, "launch\nframes 2\nexit\n", true, 0,
       "ok\nok\nok\n"},
      {"a folder", "--headless --script '" + dir.path() + "'", "", false, 2,
       "murko: cannot read script " + dir.path() + ": a folder\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::optional<FifoWriter> writer;
    if (!c.fifoBytes.empty()) writer.emplace(fifo, c.fifoBytes, c.fifoOnce);
    Ran r = run(c.args);
    EXPECT_EQ(r.code, c.code) << r.out.substr(0, 400);
    EXPECT_EQ(r.out.substr(0, 400), c.says);
  }
  // A line just within the bound is a line like any other.
  std::string longComment = dir.path() + "/long.murko";
  std::ofstream(longComment) << "#" << std::string((1 << 20) - 1, 'z') << "\nexit\n";
  Ran r = run("--headless --script '" + longComment + "'");
  EXPECT_EQ(r.code, 2);
  EXPECT_EQ(r.out, "line 2: error: the game is not launched yet (use launch)\n");
}

// The descriptor is read whole, so it too is bounded; one that cannot be
// read stops the launch rather than pass for an empty one.
TEST(CommandLine, ADescriptorThatCannotBeReadStopsTheLaunchWithOneLine) {
  std::signal(SIGPIPE, SIG_IGN);
  TempDir dir;
  const std::string fifo = dir.path() + "/fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    const char* what;
    std::string file;
    std::string fifoBytes;
    int code;
    std::string says;
  };
  const std::string script = dir.path() + "/launch.murko";
  std::ofstream(script) << "launch\n";
  const std::string plist = "<plist><key>aps-environment</key><string>production</string></plist>\n";
  const std::vector<Case> cases = {
      {"/dev/zero", "/dev/zero", "", 2,
       "line 1: error: cannot read the descriptor /dev/zero: larger than 1048576 bytes\n"},
      {"a missing file", dir.path() + "/none.xml", "", 2,
       "line 1: error: cannot read the descriptor " + dir.path() + "/none.xml: No such file or directory\n"},
      {"a folder", dir.path(), "", 2, "line 1: error: cannot read the descriptor " + dir.path() + ": a folder\n"},
      {"a fifo without end", fifo, std::string(65536, '<'), 2,
       "line 1: error: cannot read the descriptor " + fifo + ": larger than 1048576 bytes\n"},
      {"a fifo with a descriptor", fifo, plist, 0, "ok\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::optional<FifoWriter> writer;
    if (!c.fifoBytes.empty()) writer.emplace(fifo, c.fifoBytes, c.fifoBytes == plist);
    Ran r =
        run("--headless --data-dir '" + dir.path() + "/data' --descriptor '" + c.file + "' --script '" + script + "'");
    EXPECT_EQ(r.code, c.code);
    EXPECT_EQ(r.out, c.says);
    EXPECT_LE(lines(r.out), 1);
  }
}

// The settings file is a few lines the player wrote: anything else in its
// place (a device, a fifo nobody writes to) is named once and passed over,
// and the game starts without a server.
TEST(CommandLine, ASettingsFileThatIsNoFileIsPassedOverWithOneLine) {
  TempDir dir;
  std::filesystem::create_directories(dir.path() + "/config/murko");
  const std::string settings = dir.path() + "/config/murko/settings";
  const std::string script = dir.path() + "/play.murko";
  std::ofstream(script) << "launch\nframes 30\nprint-requests\n";
  struct Case {
    const char* what;
    std::function<void()> make;
    std::string says;
  };
  const std::vector<Case> cases = {
      {"a link to /dev/zero", [&] { std::filesystem::create_symlink("/dev/zero", settings); }, "not a regular file"},
      {"a fifo", [&] { ASSERT_EQ(mkfifo(settings.c_str(), 0600), 0); }, "not a regular file"},
      {"a folder", [&] { std::filesystem::create_directory(settings); }, "a folder"},
      {"too long a file",
       [&] { std::ofstream(settings) << "server = http://127.0.0.1:9\n"
                                     << std::string(70000, '#') << "\n"; },
       "larger than 65536 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(settings);
    c.make();
    Ran r = run("--headless --data-dir '" + dir.path() + "/data' --script '" + script + "'",
                "XDG_CONFIG_HOME='" + dir.path() + "/config' ");
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(r.out, "murko: " + settings + " is passed over: " + c.says + "\nok\nok\nok\n");
  }
}
