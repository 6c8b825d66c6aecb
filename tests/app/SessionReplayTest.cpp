#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Bot.hpp"
#include "Driver.hpp"
#include "DriverOutput.hpp"
#include "Files.hpp"
#include "TempDir.hpp"
#include "platform/session/Session.hpp"
#include "platform/session/SessionFile.hpp"
#include "shell/Main.hpp"
#include "shell/Scene.hpp"

namespace {

// A session that touches every kind of event the headless driver can make:
// taps, moves, a key, a sleep, the background and back, a web page's
// completion, error and link, and answered requests.
const std::vector<std::string> kPlay = {
    "frames 20",  "tap-on start_btn", "frames 150",   "tap 320 480", "frames 30",   "tap 320 480",
    "frames 200", "move 100 500",     "move 200 520", "key Escape",  "frames 40",   "sleep-ms 5000",
    "deactivate", "sleep-ms 2000",    "activate",     "frames 60",   "tap 320 480", "frames 300",
};

struct Recorded {
  TempDir dir;
  std::string file = dir.path() + "/session.txt";
  std::ostringstream out;
  std::string record, tree;
  explicit Recorded(const std::vector<std::string>& play = kPlay, const std::vector<std::string>& options = {}) {
    app::Options o;
    o.dataDir = dir.path() + "/data";
    o.recordSession = file;
    std::string err = app::parseOptions(options, o);
    EXPECT_EQ(err, "");
    {
      app::Driver d(o, out);
      int n = 0;
      EXPECT_TRUE(d.run("launch", ++n)) << out.str();
      for (auto& line : play) EXPECT_TRUE(d.run(line, ++n)) << line << "\n" << out.str();
      out.str("");
      d.run("print-record", ++n);
      record = withoutOk(out.str());
      out.str("");
      d.run("print-tree", ++n);
      tree = withoutOk(out.str());
    }
  }
};

struct Replayed {
  std::ostringstream out;
  app::Options o;
  std::unique_ptr<app::Driver> d;
  bool ok = false;
  std::string error;
  explicit Replayed(const std::string& file, std::optional<long> until = std::nullopt) {
    d = std::make_unique<app::Driver>(o, out);
    ok = d->replay(file, until, error);
  }
  std::string print(const std::string& command) {
    out.str("");
    d->run(command, 1);
    return withoutOk(out.str());
  }
};

}  // namespace

TEST(SessionReplay, AScriptedSessionReplaysToTheSameRecordAndTree) {
  Recorded rec;
  Replayed rep(rec.file);
  ASSERT_TRUE(rep.ok) << rep.error;
  EXPECT_EQ(rep.out.str().find("diverged"), std::string::npos) << rep.out.str();
  EXPECT_EQ(rep.print("print-record"), rec.record);
  EXPECT_EQ(rep.print("print-tree"), rec.tree);
  EXPECT_FALSE(rec.tree.empty());
  // The file is small and line-based: runs of plain frames are one line.
  std::string text = readFile(rec.file);
  EXPECT_LT(text.size(), 4000u);
  for (const char* kind :
       {" press ", " release ", " move ", " key Escape", " sleep 5000", " deactivate", " activate", " steps "})
    EXPECT_NE(text.find(kind), std::string::npos) << kind << " missing from\n" << text;
}

// Web pages and answers come from outside too: a page that finishes, one that
// fails, a link tapped in an ad, and the server's answers, all replayed.
TEST(SessionReplay, WebViewEventsAndHttpAnswersReplay) {
  std::vector<std::string> play = {"frames 30",
                                   "webview-complete http://ads.test/ad/murko/murko_fotter.php \"footer\"",
                                   "frames 5",
                                   "webview-error http://ads.test/ad/murko/murko_icon.php",
                                   "frames 5",
                                   "webview-navigate http://ads.test/ad/murko/murko_fotter.php http://elsewhere.test/",
                                   "webview-navigate http://ads.test/ad/murko/murko_icon.php http://moved.test/ script",
                                   "answer http://ads.test/install 200",
                                   "frames 50",
                                   "tap-on start_btn",
                                   "frames 100"};
  Recorded rec(play, {"--server", "http://ads.test", "--scripted-http"});
  std::string text = readFile(rec.file);
  EXPECT_NE(text.find(" web "), std::string::npos) << text;
  EXPECT_NE(text.find(" http "), std::string::npos) << text;
  EXPECT_NE(text.find("server http://ads.test"), std::string::npos);
  // A tap's line is as it always was; a move the page made says so.
  EXPECT_NE(text.find(" navigate 0 http://elsewhere.test/\n"), std::string::npos) << text;
  EXPECT_NE(text.find(" navigate 1 http://moved.test/ script\n"), std::string::npos) << text;
  Replayed rep(rec.file);
  ASSERT_TRUE(rep.ok) << rep.error;
  EXPECT_EQ(rep.out.str().find("diverged"), std::string::npos) << rep.out.str();
  EXPECT_EQ(rep.print("print-record"), rec.record);
  EXPECT_EQ(rep.print("print-tree"), rec.tree);
}

// A bot's game of the Japan phase, thousands of taps, nearly thirty sleeps
// over the rush cool time, replayed frame for frame.
TEST(SessionReplay, ABotsJapanPhaseReplaysToTheSameRecord) {
  TempDir dir;
  bot::BotOptions o;
  o.dataDir = dir.path();
  o.untilJapan = true;
  o.recordSession = dir.path() + "/bot.txt";
  std::map<std::string, double> record;
  {
    bot::Bot b(o);
    ASSERT_TRUE(b.play());
    record = b.game().so->entries();
  }
  Replayed rep(o.recordSession);
  ASSERT_TRUE(rep.ok) << rep.error;
  EXPECT_EQ(rep.d->game()->so->entries(), record);
}

// Stopped at a frame, the driver takes more commands there, as a person
// stepping to a bug would.
TEST(SessionReplay, UntilStopsAtTheFrameAndTheDriverGoesOn) {
  Recorded rec;
  // The same game run only up to frame 170, with the tap of that frame.
  std::vector<std::string> upTo170(kPlay.begin(), kPlay.begin() + 4);
  Recorded part(upTo170);
  Replayed rep(rec.file, 170);
  ASSERT_TRUE(rep.ok) << rep.error;
  EXPECT_NE(rep.out.str().find("replayed to frame 170"), std::string::npos) << rep.out.str();
  EXPECT_EQ(rep.print("print-tree"), part.tree);
  EXPECT_EQ(rep.print("print-record"), part.record);
  // The driver goes on from there.
  EXPECT_TRUE(rep.d->run("frames 10", 2)) << rep.out.str();
  EXPECT_TRUE(rep.d->run("tap 320 480", 3)) << rep.out.str();
  EXPECT_EQ(rep.d->exitCode(), 0);
}

TEST(SessionReplay, ADamagedOrForeignFileIsRefusedBeforeAnythingIsPlayed) {
  Recorded rec;
  const std::string good = readFile(rec.file);
  auto replace = [&](const std::string& from, const std::string& to) {
    std::string t = good;
    auto at = t.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return t.replace(at, from.size(), to);
  };
  struct Case {
    const char* what;
    std::string text;
    const char* says;
  };
  const std::vector<Case> cases = {
      {"a tap moved", replace(" press 320 777", " press 320 778"), "checksum"},
      {"a line dropped", replace("20 release 320 777\n", ""), "lines are missing"},
      {"another format", replace("murko-session 2 ", "murko-session 9 "), "format 9"},
      {"another game version", replace("murko 1.1.0", "murko 0.9.0"), "recorded by murko 0.9.0"},
      {"not a session", "hello\nworld\n", "not a murko session file"},
      {"empty", "", "empty"},
  };
  for (auto& c : cases) {
    std::string path = rec.dir.path() + "/bad.txt";
    writeFile(path, c.text);
    Replayed rep(path);
    EXPECT_FALSE(rep.ok) << c.what;
    EXPECT_NE(rep.error.find(c.says), std::string::npos) << c.what << ": " << rep.error;
    EXPECT_EQ(rep.d->game(), nullptr) << c.what << ": the game was launched";
  }
}

// The checks of the lines themselves, with the checksum made right again, as
// a careless hand edit or a broken writer would leave them.
TEST(SessionReplay, MalformedLinesAreRefusedWithTheirLineNumber) {
  TempDir dir;
  auto sealed = [](const std::string& body) {
    // The writer's own checksum over the lines.
    std::uint64_t h = 1469598103934665603ull;
    long lines = 0;
    std::istringstream in(body);
    std::string line;
    while (std::getline(in, line)) {
      for (unsigned char c : line + "\n") {
        h ^= c;
        h *= 1099511628211ull;
      }
      ++lines;
    }
    char b[40];
    std::snprintf(b, sizeof b, "%016llx", static_cast<unsigned long long>(h));
    return body + "end " + std::to_string(lines) + " " + b + "\n";
  };
  const std::string head = std::string("murko-session 1 murko ") + MURKO_VERSION + "\nseed 1\nbegin\n";
  struct Case {
    std::string body;
    const char* says;
  };
  const std::vector<Case> cases = {
      {head + "1 step\n3 step\n", "out of order"},
      {head + "0 press 320\n", "x and y"},
      {head + "0 fly 1 2\n", "unknown event fly"},
      {head + "1 step -5\n", "back in time"},
      {head + "0 http 1 9999\n", "status"},
      {head + "0 key\n", "key name"},
      {head + "0 press 1%ZZ 2\n", "bad escape"},
      {std::string("murko-session 1 murko ") + MURKO_VERSION + "\nweather fine\nbegin\n1 step\n", "unknown setting"},
  };
  for (auto& c : cases) {
    std::string path = dir.path() + "/bad.txt";
    writeFile(path, sealed(c.body));
    Replayed rep(path);
    EXPECT_FALSE(rep.ok) << c.body;
    EXPECT_NE(rep.error.find(c.says), std::string::npos) << c.body << "\n-> " << rep.error;
  }
  // And the same framing with good lines plays.
  std::string path = dir.path() + "/good.txt";
  writeFile(path, sealed(head + "1 steps 30\n30 tap-is-not-here 1 2\n"));
  EXPECT_FALSE(Replayed(path).ok);
  writeFile(path, sealed(head + "1 steps 30\n30 press 320 777\n30 release 320 777\n31 step 41.5\n"));
  Replayed ok(path);
  EXPECT_TRUE(ok.ok) << ok.error;
}

// The executable: a refused file is an error exit with the reason, nothing played.
TEST(SessionReplay, TheExecutableRefusesADamagedFileWithItsReason) {
  Recorded rec;
  std::string bad = rec.dir.path() + "/altered.txt";
  std::string good = readFile(rec.file);
  good.replace(good.find(" press 320 777"), 14, " press 320 778");
  writeFile(bad, good);
  std::string cmd = std::string("\"") + MURKO_BINARY + "\" --replay \"" + bad + "\" 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string out;
  char buf[512];
  while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
  int status = pclose(p);
  EXPECT_EQ(WEXITSTATUS(status), 2) << out;
  EXPECT_NE(out.find("damaged"), std::string::npos) << out;
  EXPECT_EQ(out.find("replayed"), std::string::npos) << out;

  // A good one plays, and a script after it prints the record.
  std::string script = rec.dir.path() + "/after.murko";
  writeFile(script, "print-record\n");
  cmd = std::string("\"") + MURKO_BINARY + "\" --replay \"" + rec.file + "\" --script \"" + script + "\" 2>&1";
  p = popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  out.clear();
  while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
  status = pclose(p);
  EXPECT_EQ(WEXITSTATUS(status), 0) << out;
  EXPECT_EQ(withoutOk(out), rec.record);
}

namespace {

std::string withoutEndLine(const std::string& text) { return text.substr(0, text.rfind("end ")); }

}  // namespace

// A run that is killed or crashes leaves no end line, and maybe a line cut
// off as it was written: such a file plays up to its last whole line.
TEST(SessionReplay, AFileWithoutItsEndLinePlaysUpToItsLastWholeLine) {
  Recorded rec;
  const std::string body = withoutEndLine(readFile(rec.file));
  std::string path = rec.dir.path() + "/unended.txt";

  // Only the end line gone: the whole game.
  writeFile(path, body);
  {
    Replayed rep(path);
    ASSERT_TRUE(rep.ok) << rep.error;
    EXPECT_EQ(rep.out.str().find("diverged"), std::string::npos) << rep.out.str();
    EXPECT_EQ(rep.print("print-record"), rec.record);
    EXPECT_EQ(rep.print("print-tree"), rec.tree);
  }

  // Cut inside a line: the game up to the line before. The game that stopped
  // after the tap at frame 170 wrote exactly the start of this one's file.
  Recorded upTo(std::vector<std::string>(kPlay.begin(), kPlay.begin() + 4));
  const std::string prefix = withoutEndLine(readFile(upTo.file));
  ASSERT_EQ(body.compare(0, prefix.size(), prefix), 0);
  const std::string next = body.substr(prefix.size(), body.find('\n', prefix.size()) - prefix.size());
  ASSERT_EQ(next, "171 steps 30");
  writeFile(path, prefix + "171 ste");
  {
    testing::internal::CaptureStderr();
    Replayed rep(path);
    std::string said = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(rep.ok) << rep.error;
    EXPECT_NE(rep.out.str().find("replayed to frame 170"), std::string::npos) << rep.out.str();
    EXPECT_EQ(rep.print("print-record"), upTo.record);
    EXPECT_EQ(rep.print("print-tree"), upTo.tree);
    EXPECT_NE(said.find("ended without an end line"), std::string::npos) << said;
    EXPECT_NE(said.find("cut-off last line"), std::string::npos) << said;
  }

  // At every byte of the events, the file holds what its whole lines hold.
  namespace ps = platform::session;
  std::string error;
  size_t events = body.find("begin\n") + 6;
  size_t lastWhole = events;
  auto atWhole = ps::load((writeFile(path, body.substr(0, events)), path), error);
  ASSERT_TRUE(atWhole) << error;
  for (size_t cut = events + 1; cut <= body.size(); ++cut) {
    writeFile(path, body.substr(0, cut));
    auto f = ps::load(path, error);
    ASSERT_TRUE(f) << "cut at " << cut << ": " << error;
    bool whole = body[cut - 1] == '\n';
    EXPECT_FALSE(f->ended);
    EXPECT_EQ(f->tornLine, !whole) << "cut at " << cut;
    if (whole) {
      EXPECT_GE(f->events.size(), atWhole->events.size());
      atWhole = std::move(f);
      lastWhole = cut;
      continue;
    }
    ASSERT_EQ(f->events.size(), atWhole->events.size()) << "cut at " << cut << " after " << lastWhole;
    EXPECT_EQ(f->frames, atWhole->frames);
  }
}

// Without an end line nothing vouches for the lines, but each is still
// checked: a file damaged before its end is refused as before.
TEST(SessionReplay, AnUnendedFileDamagedBeforeItsEndIsRefused) {
  TempDir dir;
  const std::string magic = std::string("murko-session 1 murko ") + MURKO_VERSION + "\n";
  const std::string head = magic + "seed 1\nbegin\n";
  struct Case {
    const char* what;
    std::string text;
    const char* says;
  };
  const std::vector<Case> cases = {
      {"cut in its header", magic + "seed 1\nscreen 640 9", "before its events begin"},
      {"a line cut, then more", head + "1 steps 30\n30 press 320\n31 step\n", "x and y"},
      {"a torn word, then more", head + "1 steps 30\n30 pre\n31 step\n", "unknown event pre"},
      {"frames out of order", head + "1 step\n3 step\n", "out of order"},
      {"a bad escape", head + "1 step\n1 key %Z\n", "bad escape"},
      {"a wrong end line", head + "1 step\nend 9 0000000000000000\n", "lines are missing"},
      {"a stray end line", head + "1 step\nend 9 0000000000000000\n2 step\n", "lines are missing"},
      {"cut in its first line", "murko-sess", "before its events begin"},
      {"not a session at all", "\x89PNG\r", "not a murko session file"},
  };
  for (auto& c : cases) {
    std::string path = dir.path() + "/bad.txt";
    writeFile(path, c.text);
    Replayed rep(path);
    EXPECT_FALSE(rep.ok) << c.what;
    EXPECT_NE(rep.error.find(c.says), std::string::npos) << c.what << ": " << rep.error;
    EXPECT_EQ(rep.d->game(), nullptr) << c.what << ": the game was launched";
  }
}

namespace {

// The real executable as a driver fed through a pipe, as a person or a tool
// at its standard input would run it.
class PipedDriver {
 public:
  explicit PipedDriver(const std::vector<std::string>& args) {
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(in[0], 0);
      dup2(out[1], 1);
      close(in[1]);
      close(out[0]);
      std::vector<char*> argv{const_cast<char*>(MURKO_BINARY)};
      for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      execv(MURKO_BINARY, argv.data());
      _exit(127);
    }
    close(in[0]);
    close(out[1]);
    to_ = fdopen(in[1], "w");
    from_ = fdopen(out[0], "r");
  }
  ~PipedDriver() {
    if (to_) fclose(to_);
    if (from_) fclose(from_);
    if (pid_ > 0 && !reaped_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  // Sends one command and reads its output up to its "ok".
  std::string command(const std::string& line) {
    std::fprintf(to_, "%s\n", line.c_str());
    std::fflush(to_);
    std::string said;
    char buf[4096];
    while (std::fgets(buf, sizeof buf, from_)) {
      if (std::string(buf) == "ok\n") return said;
      said += buf;
    }
    return said + "(no ok)";
  }
  // As the system ends a process that hangs: nothing of it runs any more.
  int kill9() {
    kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
    reaped_ = true;
    return status;
  }

 private:
  pid_t pid_ = -1;
  FILE* to_ = nullptr;
  FILE* from_ = nullptr;
  bool reaped_ = false;
};

}  // namespace

// The real game, killed while it waits for its next command: its file plays
// back to exactly where it was.
TEST(SessionReplay, AKilledRunReplaysToWhereItWasKilled) {
  TempDir dir;
  std::string file = dir.path() + "/killed.txt";
  PipedDriver game({"--headless", "--data-dir", dir.path() + "/data", "--record-session", file, "--script", "-"});
  ASSERT_EQ(game.command("launch"), "");
  for (auto& line : kPlay) ASSERT_EQ(game.command(line).find("(no ok)"), std::string::npos) << line;
  std::string record = game.command("print-record");
  std::string tree = game.command("print-tree");
  int status = game.kill9();
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  ASSERT_FALSE(record.empty());

  std::string text = readFile(file);
  EXPECT_EQ(text.find("\nend "), std::string::npos);
  std::string script = dir.path() + "/after.murko";
  writeFile(script, "print-record\nprint-tree\n");
  std::string cmd = std::string("\"") + MURKO_BINARY + "\" --replay \"" + file + "\" --script \"" + script + "\" 2>\"" +
                    dir.path() + "/stderr\"";
  FILE* p = popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string out;
  char buf[4096];
  while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
  int code = pclose(p);
  EXPECT_EQ(WEXITSTATUS(code), 0) << out;
  EXPECT_EQ(out.find("diverged"), std::string::npos) << out;
  EXPECT_EQ(withoutOk(out), record + tree);
  std::string said = readFile(dir.path() + "/stderr");
  EXPECT_NE(said.find("the session ended without an end line"), std::string::npos) << said;
  EXPECT_EQ(said.find("cut-off"), std::string::npos) << said;
}

namespace {

// The executable's exit code and what it said on stderr, for a --replay.
struct Refusal {
  int code = -1;
  std::string said;
};

Refusal replayExecutable(const std::string& path, const std::string& dir) {
  std::string cmd =
      std::string("\"") + MURKO_BINARY + "\" --replay \"" + path + "\" </dev/null >/dev/null 2>\"" + dir + "/stderr\"";
  int status = std::system(cmd.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, readFile(dir + "/stderr")};
}

std::string sealedFile(const std::string& body) {
  std::uint64_t h = 1469598103934665603ull;
  long lines = 0;
  std::istringstream in(body);
  std::string line;
  while (std::getline(in, line)) {
    for (unsigned char c : line + "\n") {
      h ^= c;
      h *= 1099511628211ull;
    }
    ++lines;
  }
  char b[40];
  std::snprintf(b, sizeof b, "%016llx", static_cast<unsigned long long>(h));
  return body + "end " + std::to_string(lines) + " " + b + "\n";
}

}  // namespace

// Only a regular file is read, never a folder, a device or a fifo (which
// would wait for a writer): each is refused with one line and exit code 2.
TEST(SessionReplay, AnythingButARegularFileIsRefusedWithOneLine) {
  TempDir dir;
  std::string fifo = dir.path() + "/fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::string big = dir.path() + "/big.txt";
  // Larger than any session file may be; sparse, so nothing is written.
  ASSERT_EQ(truncate((writeFile(big, "murko-session 2 murko 1.1.0\n"), big).c_str(), platform::session::kMaxBytes + 1),
            0);
  struct Case {
    std::string path;
    const char* says;
  };
  const std::vector<Case> cases = {
      {dir.path(), "a folder"}, {"/dev/zero", "not a regular file"},          {fifo, "not a regular file"},
      {big, "larger than"},     {dir.path() + "/missing.txt", "cannot read"},
  };
  for (auto& c : cases) {
    Refusal r = replayExecutable(c.path, dir.path());
    EXPECT_EQ(r.code, 2) << c.path << ": " << r.said;
    EXPECT_NE(r.said.find(c.says), std::string::npos) << c.path << ": " << r.said;
    EXPECT_EQ(std::count(r.said.begin(), r.said.end(), '\n'), 1) << c.path << ": " << r.said;
  }
}

// A run of steps is one event however long it is, and a file holds at most
// so many frames and lines: a few hundred bytes cannot ask for a replay of
// years, nor for gigabytes of memory.
TEST(SessionReplay, ASessionFileIsBoundedInFramesLinesAndBytes) {
  namespace ps = platform::session;
  TempDir dir;
  const std::string head = std::string("murko-session 2 murko ") + MURKO_VERSION + "\nseed 1\nbegin\n";
  std::string path = dir.path() + "/s.txt";
  std::string error;

  // Ten million frames in one line: one event.
  writeFile(path, sealedFile(head + "1 steps 10000000\n"));
  auto f = ps::load(path, error);
  ASSERT_TRUE(f) << error;
  EXPECT_EQ(f->frames, 10'000'000);
  EXPECT_EQ(f->events.size(), 1u);

  std::string manyLines = head;
  for (int i = 0; i < 20; ++i) manyLines += "0 key Space\n";
  struct Case {
    const char* what;
    std::string text;
    ps::Limits limits;
    const char* says;
  };
  const std::vector<Case> cases = {
      {"one run too long", head + "1 steps 10000001\n", {}, "more than the frames"},
      {"runs adding up", head + "1 steps 6000000\n6000001 steps 4000001\n", {}, "more than the 10000000 frames"},
      {"a hundred million", head + "1 steps 100000000\n", {}, "more than the frames"},
      {"too many lines", sealedFile(manyLines), {.lines = 20}, "more than the 20 lines"},
      {"too many bytes", sealedFile(manyLines), {.bytes = 200}, "larger than the 200 bytes"},
  };
  for (auto& c : cases) {
    writeFile(path, c.text);
    auto g = ps::load(path, error, c.limits);
    EXPECT_FALSE(g) << c.what;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.what << ": " << error;
  }
}

// The writer ends its file before the limits, so what it wrote always plays:
// up to the frame where it stopped, and it says so once.
TEST(SessionReplay, TheWriterEndsAFullFileInsideTheLimitsAndItPlays) {
  namespace ps = platform::session;
  struct Case {
    const char* what;
    ps::Limits limits;
  };
  const std::vector<Case> cases = {
      {"frames", {.frames = 500}},
      {"lines", {.lines = 40}},
      {"bytes", {.bytes = 900}},
  };
  for (auto& c : cases) {
    TempDir dir;
    std::string path = dir.path() + "/s.txt";
    std::string error;
    ps::Header h;
    h.gameVersion = MURKO_VERSION;
    testing::internal::CaptureStderr();
    {
      ps::Session session(ps::SessionWriter::open(path, h, error, c.limits));
      for (int f = 0; f < 2000; ++f) {
        session.stepped(1000.0 / 24, 1000.0 / 24, 1000.0 / 24);
        session.stepEnded();
        if (f % 7 == 0) session.write("press", {"320", std::to_string(f)});
        if (f % 7 == 0) session.write("release", {"320", std::to_string(f)});
      }
    }
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << c.what << ": " << said;
    EXPECT_NE(said.find("the session file is full"), std::string::npos) << c.what << ": " << said;
    auto f = ps::load(path, error, c.limits);
    ASSERT_TRUE(f) << c.what << ": " << error;
    EXPECT_TRUE(f->ended) << c.what;
    EXPECT_GT(f->frames, 0) << c.what;
    EXPECT_LE(f->frames, c.limits.frames) << c.what;
    std::string text = readFile(path);
    EXPECT_LE(long(text.size()), c.limits.bytes) << c.what;
    EXPECT_LE(std::count(text.begin(), text.end(), '\n'), c.limits.lines) << c.what;
  }
}

// A file that went through a system ending its lines with CR LF plays as
// it was written, checksum and all.
TEST(SessionReplay, CrLfLineEndsReadAsLineFeeds) {
  Recorded rec;
  std::string text = readFile(rec.file), crlf;
  for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  std::string path = rec.dir.path() + "/crlf.txt";
  writeFile(path, crlf);
  Replayed rep(path);
  ASSERT_TRUE(rep.ok) << rep.error;
  EXPECT_EQ(rep.out.str().find("diverged"), std::string::npos) << rep.out.str();
  EXPECT_EQ(rep.print("print-record"), rec.record);
  EXPECT_EQ(rep.print("print-tree"), rec.tree);
  // Without its end line, too.
  writeFile(path, crlf.substr(0, crlf.rfind("end ")));
  Replayed unended(path);
  ASSERT_TRUE(unended.ok) << unended.error;
  EXPECT_EQ(unended.print("print-record"), rec.record);
}
