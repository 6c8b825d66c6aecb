#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Bot.hpp"
#include "Driver.hpp"
#include "DriverOutput.hpp"
#include "Files.hpp"
#include "TempDir.hpp"
#include "platform/session/Session.hpp"
#include "scenes/area/GameScene.hpp"
#include "scenes/area/Target.hpp"
#include "shell/Main.hpp"
#include "shell/Scene.hpp"

namespace {

// The game as a script sees it at one point: its record and the whole stage,
// overlays and web views' rectangles included.
struct Seen {
  long frame = 0;
  std::string record, tree;
};

Seen look(app::Driver& d, std::ostringstream& out) {
  Seen s;
  s.frame = d.session()->frame();
  out.str("");
  d.run("print-record", 1);
  s.record = withoutOk(out.str());
  out.str("");
  d.run("print-tree /", 1);
  s.tree = withoutOk(out.str());
  out.str("");
  return s;
}

// A recorded game driven by commands, with a look taken at chosen points.
struct RecordedGame {
  TempDir dir;
  std::string file = dir.path() + "/session.txt";
  std::ostringstream out;
  std::unique_ptr<app::Driver> d;
  std::vector<Seen> seen;
  int line = 0;

  explicit RecordedGame(const std::vector<std::string>& options) {
    app::Options o;
    o.dataDir = dir.path() + "/data";
    o.recordSession = file;
    EXPECT_EQ(app::parseOptions(options, o), "");
    d = std::make_unique<app::Driver>(o, out);
  }
  // The first command that fails stops the game; the test then fails once.
  bool broken = false;
  bool run(const std::string& command) {
    if (broken) return false;
    bool ok = d->run(command, ++line);
    EXPECT_TRUE(ok) << command << "\n" << out.str();
    broken = !ok;
    return ok;
  }
  // A command whose output is wanted (webview-navigate's MOVED or KEPT).
  std::string said(const std::string& command) {
    out.str("");
    run(command);
    std::string s = withoutOk(out.str());
    out.str("");
    return s;
  }
  // A look, then a frame: a replay up to this frame plays every event of
  // it, so none may come after the look.
  void take() {
    seen.push_back(look(*d, out));
    run("frames 1");
  }
  murko::Main& game() { return *d->game(); }
  std::string scene() {
    auto* s = game().liveScene();
    return s ? s->sceneClass() : "none";
  }
  // The player chases the nearest human in the area scene for `frames`
  // frames, a tap every six.
  void hunt(int frames) {
    for (int f = 0; f < frames; f += 6) {
      auto* area = game().live<murko::GameScene>();
      if (area && area->zombie) {
        murko::Target* nearest = nullptr;
        double best = 1e18;
        for (auto* t : area->targetArray) {
          if (t->stat == 2 || t->x < 10 || t->x > 630 || !t->visible) continue;
          double dist = std::hypot(t->x - area->zombie->x, t->y - area->zombie->y);
          if (dist < best) best = dist, nearest = t;
        }
        if (nearest) {
          std::ostringstream tap;
          tap << "tap " << std::clamp(std::round(nearest->x), 20.0, 620.0) << " "
              << std::clamp(std::round(nearest->y - 30), 330.0, 740.0);
          run(tap.str());
        }
      }
      run("frames 6");
    }
  }
  void finish() {
    seen.push_back(look(*d, out));
    d.reset();
  }
};

// Replays a file up to a frame (or to its end) and looks.
Seen replayTo(const std::string& file, std::optional<long> until, std::string* diverged = nullptr) {
  std::ostringstream out;
  app::Options o;
  app::Driver d(o, out);
  std::string error;
  EXPECT_TRUE(d.replay(file, until, error)) << error;
  if (diverged && out.str().find("diverged") != std::string::npos) *diverged = out.str();
  return look(d, out);
}

// The replay, stopped at each look and at the end, is the game as it was.
void expectSameGameAtEveryLook(const RecordedGame& g) {
  for (const Seen& s : g.seen) {
    std::string diverged;
    Seen r = s.frame == g.seen.back().frame ? replayTo(g.file, std::nullopt, &diverged)
                                            : replayTo(g.file, s.frame, &diverged);
    EXPECT_EQ(diverged, "") << "up to frame " << s.frame;
    EXPECT_EQ(r.frame, s.frame);
    EXPECT_EQ(r.record, s.record) << "at frame " << s.frame;
    EXPECT_EQ(r.tree, s.tree) << "at frame " << s.frame;
  }
}

// Per web view, the kinds of report its lines hold.
std::map<std::string, std::set<std::string>> webReports(const std::string& text) {
  std::map<std::string, std::set<std::string>> views;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream w(line);
    std::string frame, kind, view, what;
    if (w >> frame >> kind >> view >> what && kind == "web") views[view].insert(what);
  }
  return views;
}

const std::string kFooter = "http://ads.test/ad/murko/murko_fotter.php";
std::string icon(int n) { return "http://ads.test/ad/murko/murko_icon.php?app_id=49&icon_no=" + std::to_string(n); }
const std::string kFullScreen = "http://ads.test/app_cm/";
const std::string kOwnApps = "http://ads.test/prof/";

}  // namespace

// Every kind of event a session file holds, in one game: pages of every ad
// slot and both overlays completing, failing and asking to move, before and
// after the scenes start; answered requests; the push token; sounds ending;
// addresses opened and asked about; sleeps, the background and a long
// absence; keys; and a hunt with catches. The replay is the same game at
// every look and at the end.
TEST(ExactReplay, EveryKindOfEventReplaysToTheSameGameAtEveryLook) {
  TempDir etc;
  std::string descriptor = etc.path() + "/descriptor.xml";
  std::ofstream(descriptor) << "<plist><key>aps-environment</key><string>production</string></plist>\n";
  RecordedGame g({"--server", "http://ads.test", "--push-server", "http://push.test", "--scripted-http",
                  "--manufacturer", "iOS", "--push-token", "device-token-1", "--descriptor", descriptor, "--screen",
                  "640x1136"});
  g.run("record storyView 1");
  g.run("launch");
  g.run("answer http://ads.test/install 200");
  g.run("answer http://push.test/APN 200");
  // Before the title's gate: the footer fails, the full-screen ad's page comes.
  g.run("frames 4");
  g.run("webview-error " + kFooter);
  g.run("webview-complete " + kFullScreen + " \"CM\"");
  g.run("frames 6");
  // Right after the frame in which the title starts and its icons load, one
  // fails and one comes: replayed any earlier, before the title's start,
  // the failed one would load again at once. Then the push registration and
  // the install report are answered in the frames' own pumps.
  g.run("webview-error " + icon(2));
  g.run("webview-complete " + icon(1) + " \"Ad\"");
  g.run("frames 30");
  g.take();
  g.said("webview-navigate " + icon(1) + " http://elsewhere.test/icon1");
  g.run("key M");
  g.run("key M");
  g.run("frames 250");  // the footer's retry after its failure
  g.run("webview-complete " + kFooter + " \"Footer\"");
  g.said("webview-navigate " + kFooter + " http://elsewhere.test/footer");
  g.run("frames 2");
  g.run("tap-on start_btn");
  g.run("frames 40");
  EXPECT_EQ(g.scene(), "Japan");
  g.take();
  g.run("tap-on notice_pop");
  g.run("frames 12");
  g.run("tap-on review_btn");
  g.run("frames 3");
  g.run("activate");
  g.run("tap-on tw_btn");
  g.run("tap-on line_btn");
  g.run("frames 3");
  // The own-apps page comes, a link in it is opened outside, and it closes.
  g.run("tap-on osusume_btn");
  g.run("frames 2");
  g.run("webview-complete " + kOwnApps + " \"Apps\"");
  g.run("frames 2");
  g.said("webview-navigate " + kOwnApps + " http://elsewhere.test/app");
  g.run("frames 2");
  g.take();
  g.run("tap-on /Main.Appjisha.close_btn");
  g.run("frames 5");
  // The news viewer holds icons 3 and 4.
  g.run("tap-on menu_box.news_btn");
  g.run("frames 30");
  g.run("webview-complete " + icon(3) + " \"Ad\"");
  g.run("webview-error " + icon(4));
  g.run("frames 10");
  g.said("webview-navigate " + icon(3) + " http://elsewhere.test/icon3");
  g.take();
  g.run("key Escape");
  g.run("frames 20");
  g.run("sleep-ms 3000");
  g.run("deactivate");
  g.run("sleep-ms 60000");
  g.run("activate");
  g.run("frames 24");
  // Into area 1 for a hunt.
  g.run("tap-on t1");
  g.run("frames 2");
  g.run("tap-on t1");
  g.run("frames 30");
  EXPECT_EQ(g.scene(), "GameScene");
  g.take();
  g.run("move 300 500");
  g.run("webview-complete " + icon(2) + " \"Ad\"");
  g.said("webview-navigate " + icon(2) + " http://elsewhere.test/icon2");
  g.hunt(600);
  EXPECT_GT(g.game().so->number("Area_Norma1"), 0) << "no catches";
  g.take();
  // A long absence: back at the title, whose start brings the full-screen ad.
  g.run("deactivate");
  g.run("sleep-ms 901000");
  g.run("activate");
  g.run("frames 20");
  EXPECT_EQ(g.scene(), "HomeScene");
  g.run("frames 4");
  g.said("webview-navigate " + kFullScreen + " http://elsewhere.test/cm");
  g.run("webview-error " + icon(1));
  g.run("frames 4");
  g.run("tap-on /Main.Zengamen.haikei.close_btn");
  g.run("frames 4");
  g.said("webview-navigate " + icon(4) + " http://elsewhere.test/icon4");
  g.said("webview-navigate " + kOwnApps + " http://elsewhere.test/app2");
  g.take();
  g.run("tap-on start_btn");
  g.run("frames 40");
  g.run("tap-on t1");
  g.run("frames 2");
  g.run("tap-on t1");
  g.run("frames 30");
  g.hunt(300);
  g.finish();
  ASSERT_FALSE(g.broken);
  expectSameGameAtEveryLook(g);
  const std::string text = readFile(g.file);
  for (const char* kind : {" step", " steps ", " sleep ", " press ", " release ", " move ", " key ", " deactivate",
                           " activate", " sound ", " http ", " web ", " can-open ", " open ", " token", " between"})
    EXPECT_NE(text.find(kind), std::string::npos) << kind << " missing";
  EXPECT_NE(text.find(" navigate 0 "), std::string::npos) << "no link opened outside";
  EXPECT_NE(text.find(" navigate 1 "), std::string::npos) << "no move inside a view";

  // A second launch on another system, whose overlays' pages fail: the
  // own-apps page before it is ever opened, the full-screen ad over the title.
  RecordedGame h({"--server", "http://ads.test", "--scripted-http"});
  h.run("record storyView 1");
  h.run("record pushFlg 1");
  h.run("record stock 777");
  h.run("launch");
  h.run("frames 13");
  h.take();
  h.run("webview-error " + kFullScreen);
  h.run("frames 2");
  h.run("tap-on start_btn");
  h.run("frames 40");
  h.run("tap-on notice_pop");
  h.run("frames 12");
  h.run("tap-on osusume_btn");
  h.run("frames 2");
  h.run("webview-error " + kOwnApps);
  h.run("frames 2");
  h.run("tap-on osusume_btn");
  h.run("frames 2");
  h.run("tap-on menu_box.news_btn");
  h.run("frames 30");
  h.run("webview-error " + icon(3));
  h.run("webview-complete " + icon(4) + " \"Ad\"");
  h.run("frames 10");
  h.take();
  h.run("key Escape");
  h.run("frames 20");
  h.run("tap-on t1");
  h.run("frames 2");
  h.run("tap-on t1");
  h.run("frames 30");
  h.run("move 300 500");
  h.hunt(240);
  EXPECT_GT(h.game().so->number("Area_Norma1"), 0) << "no catches";
  h.finish();
  ASSERT_FALSE(h.broken);
  expectSameGameAtEveryLook(h);

  // Between them, every web view had each of its three kinds of report.
  auto views = webReports(readFile(g.file));
  for (auto& [view, kinds] : webReports(readFile(h.file))) views[view].insert(kinds.begin(), kinds.end());
  EXPECT_EQ(views.size(), 7u) << "the full-screen ad, the footer, four icons, the own-apps page";
  for (auto& [view, kinds] : views)
    EXPECT_EQ(kinds, (std::set<std::string>{"complete", "error", "navigate"})) << "web view " << view;
}

// The bot's whole game, tens of thousands of taps, dozens of sleeps over the
// rush cool time, battles, purchases and the news: recorded, then replayed,
// it ends in the same record and on the same stage, for two seeds.
TEST(ExactReplay, TheBotsWholeGameReplaysToTheSameRecordAndStage) {
  for (std::uint64_t seed : {1u, 7u}) {
    TempDir dir;
    bot::BotOptions o;
    o.seed = seed;
    o.dataDir = dir.path();
    o.recordSession = dir.path() + "/bot.txt";
    std::map<std::string, double> record;
    std::string tree;
    long frames = 0;
    {
      bot::Bot b(o);
      ASSERT_TRUE(b.play()) << "seed " << seed;
      ASSERT_TRUE(b.recordAgrees()) << "seed " << seed;
      record = b.game().so->entries();
      tree = b.driver().tree(b.driver().app()->stage);
      frames = b.driver().session()->frame();
    }
    std::ostringstream out;
    app::Options none;
    app::Driver d(none, out);
    std::string error;
    ASSERT_TRUE(d.replay(o.recordSession, std::nullopt, error)) << error;
    EXPECT_EQ(out.str().find("diverged"), std::string::npos) << out.str();
    EXPECT_EQ(d.session()->frame(), frames) << "seed " << seed;
    EXPECT_EQ(d.game()->so->entries(), record) << "seed " << seed;
    EXPECT_EQ(d.tree(d.app()->stage), tree) << "seed " << seed;
  }
}
