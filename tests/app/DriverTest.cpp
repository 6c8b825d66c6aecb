/*
 * Feeds whole command scripts to a headless driver and checks the exit code and the printed text.
 * Each script gets its own data folder and driver, so no record or game state passes from one to
 * the next. The tests cover commands that cannot be carried out (code 2), an expectation that does
 * not hold (code 1), and web view moves made by the player or by the page.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "Driver.hpp"
#include "TempDir.hpp"

namespace {

struct Outcome {
  int code;
  std::string out;
};

// The inner block destroys the driver before the output is read, so text printed during its
// teardown is included, and before the folder object declared ahead of it goes away.
Outcome runScript(const std::string& script) {
  TempDir dir;
  app::Options o;
  o.dataDir = dir.path();
  std::ostringstream out;
  int code;
  {
    app::Driver driver(o, out);
    std::istringstream in(script);
    code = driver.runScript(in);
  }
  return {code, out.str()};
}

struct ErrorCase {
  const char* script;
  const char* message;  // the last line of output
};

TEST(Driver, ACommandThatCannotBeCarriedOutNamesItsLineAndExits2) {
  const std::vector<ErrorCase> cases = {
      {"launch\nframes 1e37", "line 2: error: frames: 1e37 is not a whole number from 0 to 2147483647"},
      {"launch\nframes -1", "line 2: error: frames: -1 is not a whole number from 0 to 2147483647"},
      {"launch\nframes 2.5", "line 2: error: frames: 2.5 is not a whole number from 0 to 2147483647"},
      {"launch\nframes nan", "line 2: error: frames: nan is not a whole number from 0 to 2147483647"},
      {"launch\nframes", "line 2: error: usage: frames N"},
      {"launch\nframes ten", "line 2: error: usage: frames N"},
      {"launch\nframes 1 2", "line 2: error: usage: frames N"},
      {"launch\nsleep-ms -5", "line 2: error: sleep-ms: -5 is out of range (0 to 10000000000000)"},
      {"launch\nsleep-ms inf", "line 2: error: sleep-ms: inf is out of range (0 to 10000000000000)"},
      {"launch\n\n# a comment\ntap 1e300 5", "line 4: error: tap: 1e300 is out of range (-1000000 to 1000000)"},
      {"launch\nmove 5 -nan", "line 2: error: move: -nan is out of range (-1000000 to 1000000)"},
      {"launch\nanswer http:// 1000", "line 2: error: answer: 1000 is not a whole number from 0 to 999"},
      {"launch\ntap-on nowhere", "line 2: error: no clip at nowhere"},
      {"launch\nprint-field noSuchField", "line 2: error: no field noSuchField"},
      {"frames 1", "line 1: error: the game is not launched yet (use launch)"},
      {"launch\nlaunch", "line 2: error: already launched"},
      {"launch\nrecord stock 1", "line 2: error: record must come before launch"},
      {"record stock many", "line 1: error: usage: record KEY VALUE"},
      {"jump 3", "line 1: error: unknown command jump"},
      {"launch\nexpect-text \"open", "line 2: error: unclosed quote"},
      {"launch\nwebview-navigate http:// http://x/ sideways",
       "line 2: error: a move is by the user or by a script, not sideways"},
  };
  for (auto& c : cases) {
    Outcome r = runScript(c.script);
    EXPECT_EQ(r.code, 2) << c.script;
    // Drops the final newline, then keeps what follows the last one left. With a single line of
    // output rfind gives npos, and npos + 1 wraps to 0, so the whole line is kept.
    std::string last = r.out.substr(0, r.out.size() - 1);
    last = last.substr(last.rfind('\n') + 1);
    EXPECT_EQ(last, c.message) << c.script;
  }
}

TEST(Driver, EveryCommandEndsWithOkAndAFailedExpectationExits1) {
  Outcome r = runScript(
      "record stock 7\nlaunch\nframes 0\nsleep-ms 0.5\nexpect-record stock 7\nexpect-scene Nothing\nframes 1");
  // Five commands print ok, the sixth fails its expectation, and the exact output shows that
  // "frames 1" after it printed nothing.
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.out, "ok\nok\nok\nok\nok\nline 6: expected Nothing, got HomeScene\n");
}

// A move is the player's tap unless the script says the page made it: then
// it goes on inside the view and nothing opens outside.
TEST(Driver, AWebViewMoveIsATapUnlessAScriptMadeIt) {
  // The last line has no newline, so the suffix of each case becomes the final argument of
  // webview-navigate.
  const std::string start =
      "options --scripted-http --server http://ads.test\nlaunch\nframes 30\n"
      "webview-complete http://ads.test/ad/murko/murko_fotter.php \"Footer\"\n"
      "webview-navigate http://ads.test/ad/murko/murko_fotter.php http://127.0.0.1:9/a";
  struct Case {
    const char* by;
    const char* printed;
    bool opened;
  };
  for (const Case& c : {Case{"", "KEPT http://ads.test/", true}, Case{" user", "KEPT http://ads.test/", true},
                        Case{" script", "MOVED http://127.0.0.1:9/a\n", false}}) {
    SCOPED_TRACE(c.by);
    Outcome r = runScript(start + c.by + "\nprint-requests\n");
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find(c.printed), std::string::npos) << r.out;
    // Compares both ways: the address must be opened outside for a tap and must not be for a
    // script's move.
    EXPECT_EQ(r.out.find("OPEN http://127.0.0.1:9/a") != std::string::npos, c.opened) << r.out;
  }
}

}  // namespace
