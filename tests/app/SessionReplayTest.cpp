#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Bot.hpp"
#include "Driver.hpp"
#include "TempDir.hpp"
#include "platform/session/SessionFile.hpp"
#include "shell/Main.hpp"
#include "shell/Scene.hpp"

namespace {

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void writeFile(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

std::string withoutOk(const std::string& text) {
  std::istringstream in(text);
  std::string line, out;
  while (std::getline(in, line))
    if (line != "ok" && line.rfind("replayed to frame", 0) != 0) out += line + "\n";
  return out;
}

// A session that touches every kind of event the headless driver can make:
// taps, moves, a key, a sleep, the background and back, a web page's
// completion, error and link, and answered requests.
const std::vector<std::string> kPlay = {
    "frames 20",       "tap-on start_btn", "frames 150", "tap 320 480",  "frames 30",
    "tap 320 480",     "frames 200",       "move 100 500", "move 200 520", "key Escape",
    "frames 40",       "sleep-ms 5000",    "deactivate", "sleep-ms 2000", "activate",
    "frames 60",       "tap 320 480",      "frames 300",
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
  for (const char* kind : {" press ", " release ", " move ", " key Escape", " sleep 5000", " deactivate", " activate",
                           " steps "})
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
                                   "answer http://ads.test/install 200",
                                   "frames 50",
                                   "tap-on start_btn",
                                   "frames 100"};
  Recorded rec(play, {"--server", "http://ads.test", "--scripted-http"});
  std::string text = readFile(rec.file);
  EXPECT_NE(text.find(" web "), std::string::npos) << text;
  EXPECT_NE(text.find(" http "), std::string::npos) << text;
  EXPECT_NE(text.find("server http://ads.test"), std::string::npos);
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
      {"cut short", good.substr(0, good.size() / 2), "damaged"},
      {"end line gone", good.substr(0, good.rfind("end ")), "without its end line"},
      {"a tap moved", replace(" press 320 807", " press 320 808"), "checksum"},
      {"a line dropped", replace("20 release 320 807\n", ""), "lines are missing"},
      {"another format", replace("murko-session 1 ", "murko-session 2 "), "format 2"},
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
  writeFile(path, sealed(head + "1 steps 30\n30 press 320 807\n30 release 320 807\n31 step 41.5\n"));
  Replayed ok(path);
  EXPECT_TRUE(ok.ok) << ok.error;
}

// The executable: a refused file is an error exit with the reason, nothing played.
TEST(SessionReplay, TheExecutableRefusesADamagedFileWithItsReason) {
  Recorded rec;
  std::string bad = rec.dir.path() + "/cut.txt";
  std::string good = readFile(rec.file);
  writeFile(bad, good.substr(0, good.size() - 10));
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
