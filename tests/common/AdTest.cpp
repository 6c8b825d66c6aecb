/*
 * Takes ad slots through placement, start, page completion or failure, ticks, pauses and link
 * taps, and checks what shows and what gets loaded. Most tests begin with startedIcon, then play
 * the web page's part through g.view(ad) and the clock's through g.ticks, and read the outcome
 * from the view's rectangle, the slot's flags and the frame on the home scene. Loads pile up in
 * AdGame, so a test drains them with loadsOf("") before the step whose loads it counts.
 */
#include <gtest/gtest.h>

#include "overlays/AdGame.hpp"
#include "scenes/side/HomeScene.hpp"
#include "shell/Main.hpp"

namespace {

// Only y tells a parked view: its x stays that of the placement, as the 500 in the test of a
// second placement shows.
bool parked(murko::Ad& ad) { return ad.webView->viewport().y == -1000; }
// The size is held against the slot's own adW and adH, so a view at the right spot with a stale
// size does not pass.
bool shownAt(murko::Ad& ad, double x, double y) {
  auto r = ad.webView->viewport();
  return r.x == x && r.y == y && r.width == ad.adW && r.height == ad.adH;
}
// The frame the shell shows while icon slot 1 reports its ad shown.
bool frameShown(AdGame& g) { return g.main().live<murko::HomeScene>()->find("waku1")->visible; }

// Icon slot 1 placed at (20, 24) and started, its first page under way.
murko::Ad& startedIcon(AdGame& g) {
  murko::Ad& ad = *g.main().ads().ad_icon1;
  // Drops the loads made so far, so that a later count starts from this slot's first page.
  g.loadsOf("");
  // The last argument is the number of ticks before a good page is reloaded. The tests below lean
  // on this 40, as in 9 + 1 + 30 or 30 + 10 ticks.
  ad._set(20, 24, 120, 120, 40);
  ad._start();
  return ad;
}

}  // namespace

TEST(Ad, ASlotNeverPlacedLoadsNothing) {
  AdGame g;  // the title places icons 1 and 2 only
  g.frames(60);
  g.ticks(50);
  for (auto& load : g.views().loads) {
    EXPECT_EQ(load.find("icon_no=3"), std::string::npos) << load;
    EXPECT_EQ(load.find("icon_no=4"), std::string::npos) << load;
  }
  // 99 is what ngFlg holds before a first placement. After one it is 0 while a page loads or is
  // good, and 1 once the page has failed.
  for (auto* ad : {g.main().ads().ad_icon3.get(), g.main().ads().ad_icon4.get()}) {
    EXPECT_EQ(ad->ngFlg, 99);
    EXPECT_TRUE(parked(*ad));
  }
}

TEST(Ad, WithoutAServerASlotLoadsNothingAndNeverShows) {
  AdGame g({}, {});
  murko::Ad& ad = *g.main().ads().ad_icon1;
  ad._set(20, 24, 120, 120, 40);
  ad._start();
  // 45 ticks go past the 40 of the placement, and _onActive then tries the resume path, so neither
  // a due reload nor a resume may load without a server.
  g.ticks(45);
  ad._onActive();
  EXPECT_TRUE(g.views().loads.empty());
  EXPECT_TRUE(parked(ad));
  EXPECT_FALSE(frameShown(g));
}

TEST(Ad, TheAddressesCarryTheAppTheIconAndAFreshRandomNumber) {
  AdGame g;
  EXPECT_EQ(g.main().ads().ad_fotter->adUrl, "http://ads.test/ad/murko/murko_fotter.php?app_id=49&v_no=1.1.0");
  EXPECT_EQ(g.main().ads().ad_icon3->adUrl, "http://ads.test/ad/murko/murko_icon.php?app_id=49&icon_no=3&v_no=1.1.0");
  murko::Ad& ad = startedIcon(g);
  const std::string prefix = ad.adUrl + "&xram=";
  // rfind from position 0 can match only at the very start. It is asserted because the stoi below
  // reads whatever follows the prefix.
  ASSERT_EQ(ad.adUrl_ram.rfind(prefix, 0), 0u);
  int xram = std::stoi(ad.adUrl_ram.substr(prefix.size()));
  EXPECT_GE(xram, 1);
  EXPECT_LE(xram, 1000);
  EXPECT_EQ(g.views().loads.back(), "WEBVIEW " + ad.adUrl_ram);
}

TEST(Ad, ErrorTitlesFailThePageAndTheNextTryComesTenTicksLater) {
  struct Case {
    std::string title;
    bool good;
  };
  // A title decides whether a completed page counts as good. "note" has to pass although "Not
  // available" fails, so a search for "not" that ignores case would break this table.
  for (const Case& c : std::vector<Case>{{"Ad", true},
                                         {"", false},
                                         {"404 Not Found", false},
                                         {"Error 404", false},
                                         {"Not available", false},
                                         {"ページが見つかりません", false},
                                         {"note", true}}) {
    SCOPED_TRACE(c.title);
    AdGame g;
    murko::Ad& ad = startedIcon(g);
    // startedIcon's own load is still in the list. Without this drain the count after nine ticks
    // would be 1 instead of 0.
    g.loadsOf("");
    g.view(ad).complete(c.title);
    EXPECT_EQ(ad.ngFlg, c.good ? 0 : 1);
    EXPECT_EQ(shownAt(ad, 20, 24), c.good);
    EXPECT_EQ(frameShown(g), c.good);
    // Nine ticks are one too few for a failed page and the tenth retries it. A good page stays
    // silent at ten and is loaded again at 10 + 30 = 40.
    g.ticks(9);
    EXPECT_EQ(g.loadsOf("murko_icon.php"), 0);
    g.ticks(1);
    EXPECT_EQ(g.loadsOf("murko_icon.php"), c.good ? 0 : 1);
    if (c.good) {
      g.ticks(30);
      EXPECT_EQ(g.loadsOf("murko_icon.php"), 1) << "a good page is reloaded after 40 ticks";
      EXPECT_TRUE(shownAt(ad, 20, 24)) << "in place while the new page loads";
    }
  }
}

TEST(Ad, ALoadErrorOrALateCompletionLeavesTheSlotParked) {
  AdGame g;
  murko::Ad& ad = startedIcon(g);
  g.view(ad).complete("Ad");
  ASSERT_TRUE(frameShown(g));
  // The failure takes down a page that was already on show, the view and the icon's frame
  // together, and leaves ngFlg at 1, which the late completion must not clear.
  g.view(ad).fail("offline");
  EXPECT_EQ(ad.ngFlg, 1);
  EXPECT_TRUE(parked(ad));
  EXPECT_FALSE(frameShown(g));
  // A completion after the failure does not bring it back.
  g.view(ad).complete("Ad");
  EXPECT_TRUE(parked(ad));
  EXPECT_EQ(ad.ngFlg, 1);
}

TEST(Ad, APageCompletedWhilePausedOrStoppedShowsAtTheNextStartWithoutReloading) {
  for (bool paused : {true, false}) {
    SCOPED_TRACE(paused ? "paused" : "stopped");
    AdGame g;
    murko::Ad& ad = startedIcon(g);
    // Two pairs are tried: _chudan is undone by _onActive, _stop by _start. In both, compFlg keeps
    // the news that the page came in while hidden, so the way back can show it with no new load.
    if (paused) ad._chudan();
    else ad._stop();
    g.view(ad).complete("Ad");
    EXPECT_TRUE(parked(ad));
    EXPECT_FALSE(frameShown(g));
    EXPECT_EQ(ad.compFlg, 1);
    g.loadsOf("");
    if (paused) ad._onActive();
    else ad._start();
    EXPECT_TRUE(shownAt(ad, 20, 24));
    EXPECT_TRUE(frameShown(g));
    EXPECT_EQ(g.loadsOf("murko_icon.php"), 0);
  }
}

TEST(Ad, APausedSlotDoesNotCountTicksAndResumesItsCount) {
  AdGame g;
  murko::Ad& ad = startedIcon(g);
  g.view(ad).complete("Ad");
  g.ticks(30);
  ad._chudan();
  EXPECT_EQ(ad.timerFlg, 0);
  // The 20 paused ticks must leave the count at 30. After the resume 10 more make 40 and bring the
  // reload; a count begun afresh would still be 30 short.
  g.ticks(20);
  EXPECT_EQ(ad.timerCnt, 30);
  ad._onActive();
  g.loadsOf("");
  g.ticks(10);
  EXPECT_EQ(g.loadsOf("murko_icon.php"), 1);
}

TEST(Ad, PlacingAShownIconAgainParksItWithoutReloading) {
  AdGame g;
  murko::Ad& ad = startedIcon(g);
  g.view(ad).complete("Ad");
  ASSERT_TRUE(shownAt(ad, 20, 24));
  g.loadsOf("");
  // A new placement takes over x at once but leaves the view parked until _start. The good page is
  // kept, so moving an icon costs no load.
  ad._set(500, 24, 120, 120, 40);
  EXPECT_TRUE(parked(ad));
  EXPECT_EQ(ad.webView->viewport().x, 500);
  EXPECT_EQ(g.loadsOf("murko_icon.php"), 0);
  ad._start();
  EXPECT_TRUE(shownAt(ad, 500, 24));
}

TEST(Ad, PlacingAFailedIconAgainRetriesAtOnce) {
  AdGame g;
  murko::Ad& ad = startedIcon(g);
  g.view(ad).fail("offline");
  g.loadsOf("");
  // Unlike a good page, a failed one is loaded again by the placement itself, without waiting out
  // the ten ticks, and ngFlg goes back to 0.
  ad._set(20, 24, 120, 120, 40);
  EXPECT_EQ(g.loadsOf("murko_icon.php"), 1);
  EXPECT_EQ(ad.ngFlg, 0);
}

TEST(Ad, ASlotStoppedFortyTicksShowsItsOldPageAtOnceAndReloadsOnTheNextTick) {
  AdGame g;
  murko::Ad& ad = startedIcon(g);
  g.view(ad).complete("Ad");
  ad._stop();
  EXPECT_FALSE(frameShown(g));
  g.loadsOf("");
  // A stopped slot goes on counting, unlike a paused one, but does not load. The count is past 40
  // when _start comes, so the old page shows first and the very next tick reloads.
  g.ticks(45);
  EXPECT_EQ(g.loadsOf("murko_icon.php"), 0);
  ad._start();
  EXPECT_TRUE(shownAt(ad, 20, 24));
  EXPECT_TRUE(frameShown(g));
  EXPECT_EQ(g.loadsOf("murko_icon.php"), 0);
  g.ticks(1);
  EXPECT_EQ(g.loadsOf("murko_icon.php"), 1);
}

TEST(Ad, TicksInTheBackgroundDoNotCount) {
  AdGame g;
  murko::Ad& ad = startedIcon(g);
  // The flag is the game's, not the slot's: the slot itself was never paused, and still 50 ticks
  // leave its count at 0.
  g.main().play().chudanFlg = 1;
  g.ticks(50);
  EXPECT_EQ(ad.timerCnt, 0);
}

TEST(Ad, LinkTapsInsideTheAdNetworkStayAndOthersOpenOutside) {
  // Both adnet hosts contain the fragment "adnet", which keeps a move inside the view. The root
  // addresses make the exception: a tap to the network's own site opens outside, while
  // click.adnet.example stays.
  const std::vector<std::string> network = {"--scripted-http",
                                            "--server",
                                            "http://ads.test",
                                            "--ad-network-fragment",
                                            "adnet",
                                            "--ad-network-root",
                                            "http://www.adnet.example/",
                                            "--ad-network-root",
                                            "https://www.adnet.example/"};
  struct Case {
    const char* what;
    bool completed;
    std::string target;
    bool outside;
    bool byUser = true;
  };
  // A move goes outside only when the page has completed, the user made it, and the target is a
  // network root or lacks the fragment. The rows break these conditions in turn.
  for (const Case& c : std::vector<Case>{
           {"a redirect of the network", true, "http://click.adnet.example/r?id=5", false},
           {"a link on the page", true, "http://shop.example/app/1", true},
           {"the network's own site", true, "https://www.adnet.example/about", true},
           {"a move before the page completed", false, "http://shop.example/app/1", false},
           {"a move the page's script made", true, "http://shop.example/app/1", false, false},
           {"the network's own site, by a script", true, "https://www.adnet.example/about", false, false},
       }) {
    SCOPED_TRACE(c.what);
    AdGame g({}, network);
    murko::Ad& ad = startedIcon(g);
    if (c.completed) g.view(ad).complete("Ad");
    g.opened();
    bool moved = g.view(ad).navigate(c.target, c.byUser);
    // navigate answers whether the view makes the move itself, so it is false just where the
    // address went to the browser instead.
    EXPECT_EQ(moved, !c.outside);
    auto opened = g.opened();
    EXPECT_EQ(opened, c.outside ? std::vector<std::string>{"OPEN " + c.target} : std::vector<std::string>{});
  }
}

// A page that keeps moving itself (every 100 ms, say) never opens the
// browser: its moves go on inside the view, and a tap after them, away from
// the ad's own page, stays there too.
TEST(Ad, APageThatMovesByItselfNeverOpensTheBrowser) {
  AdGame g({}, {"--scripted-http", "--server", "http://ads.test"});
  murko::Ad& ad = startedIcon(g);
  g.view(ad).complete("Ad");
  g.opened();
  for (int i = 0; i < 200; ++i) EXPECT_TRUE(g.view(ad).navigate("http://127.0.0.1:9/" + std::to_string(i), false));
  EXPECT_TRUE(g.opened().empty());
}

TEST(Ad, OnceAwayFromItsPageTheViewFollowsLinksItself) {
  AdGame g({}, {"--scripted-http", "--server", "http://ads.test", "--ad-network-fragment", "adnet"});
  murko::Ad& ad = startedIcon(g);
  g.view(ad).complete("Ad");
  ASSERT_TRUE(g.view(ad).navigate("http://click.adnet.example/r"));
  // The same address opens outside when tapped on the ad's own page. Here the redirect has already
  // left that page, so the view keeps it.
  EXPECT_TRUE(g.view(ad).navigate("http://shop.example/app/1"));
  EXPECT_TRUE(g.opened().empty());
}

TEST(Ad, PlacementsFollowTheScreenShape) {
  struct Case {
    int w, h;
    platform::Rect stageHeader, stageFotter, displayHeader, displayFotter, banner300;
  };
  // The stage is 640 by 960. At 640x1136 the 176 spare units split into 88 above and below, so the
  // display header sits at -88 and the footer at 960 + 88 - 100 = 948. At 768x1024 the scale is
  // 1024 / 960, the screen is 720 units wide, and x starts at (640 - 720) / 2 = -40.
  for (const Case& c : std::vector<Case>{
           {640, 960, {0, 0, 640, 100}, {0, 860, 640, 100}, {0, 0, 640, 100}, {0, 860, 640, 100}, {0, 300, 640, 100}},
           {640,
            1136,
            {0, 1, 640, 100},
            {0, 859, 640, 100},
            {0, -88, 640, 100},
            {0, 948, 640, 100},
            {0, 300, 640, 100}},
           {768,
            1024,
            {-40, 0, 720, 100},
            {-40, 860, 720, 100},
            {-40, 0, 720, 100},
            {-40, 860, 720, 100},
            {-40, 300, 720, 100}},
       }) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    AdGame g({}, {"--scripted-http", "--server", "http://ads.test", "--screen",
                  std::to_string(c.w) + "x" + std::to_string(c.h)});
    murko::Ad& ad = *g.main().ads().ad_icon1;
    // One slot goes through the placements in turn, so each has to overwrite what the one before
    // left in adX, adY, adW and adH.
    auto expectPlaced = [&](auto place, const platform::Rect& r) {
      place();
      EXPECT_EQ(ad.adX, r.x);
      EXPECT_EQ(ad.adY, r.y);
      EXPECT_EQ(ad.adW, r.width);
      EXPECT_EQ(ad.adH, r.height);
    };
    expectPlaced([&] { ad._setOnlyStageHeader(40); }, c.stageHeader);
    expectPlaced([&] { ad._setOnlyStageFotter(40); }, c.stageFotter);
    expectPlaced([&] { ad._setOnlyDisplayHeader(40); }, c.displayHeader);
    expectPlaced([&] { ad._setOnlyDisplayFotter(40); }, c.displayFotter);
    expectPlaced([&] { ad._setOnlyDisplayBanner(300, 40); }, c.banner300);
    EXPECT_EQ(g.loadsOf("murko_icon.php"), 0) << "the Only placements never load";
    // The shell's footer sits on the display's bottom edge.
    EXPECT_EQ(g.main().ads().ad_fotter->adY, c.displayFotter.y);
    // The same rectangle without Only loads a page straight away, with no _start.
    expectPlaced([&] { ad._setDisplayBanner(300, 40); }, c.banner300);
    EXPECT_EQ(g.loadsOf("murko_icon.php"), 1);
  }
}
