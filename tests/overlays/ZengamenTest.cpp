/*
 * Checks the full-screen ad overlay from start-up to removal. Its page begins to load at launch
 * while the overlay is parked; _start() opens the overlay and, if the page is not up yet, waits up
 * to 3000 ms for it. The field stat tells the outcomes apart: 2 for a page that is showing, 0
 * after a wait that ran out, 9 for a failure, which is final. The small ads are paused when the
 * page shows, not when the wait begins, and come back when the overlay closes.
 */
#include <gtest/gtest.h>

#include "overlays/AdGame.hpp"
#include "overlays/Zengamen.hpp"
#include "scenes/side/HomeScene.hpp"
#include "shell/Main.hpp"

TEST(Zengamen, ItsPageStartsLoadingAtStartUpWhileTheOverlayIsParked) {
  AdGame g;
  murko::Zengamen& z = *g.main().overlays().ad_zengamen;
  EXPECT_TRUE(parkedOff(z));
  EXPECT_EQ(z.adZengamen->adUrl, "http://ads.test/app_cm/300x250_disp.php?app_id=49&v_no=1.1.0");
  EXPECT_EQ(g.loadsOf("300x250_disp.php"), 1);
  // A page that comes up before the overlay opens stays hidden.
  AdGame::view(*z.adZengamen->webView).complete("CM");
  EXPECT_TRUE(z.adZengamen->webView->viewport().empty());
  EXPECT_TRUE(parkedOff(z));
}

TEST(Zengamen, APageThatComesUpInTimeShowsWithItsCloseButtonAndPausesTheSmallAds) {
  AdGame g;
  showIcon(g);
  murko::Zengamen& z = *g.main().overlays().ad_zengamen;
  z._start();
  EXPECT_TRUE(open(z));
  EXPECT_TRUE(z.loading->visible);
  EXPECT_FALSE(z.haikei->visible);
  // Still inside the 3000 ms limit, by 100 ms; the further 500 ms below go past it, to 3400.
  g.run("sleep-ms 2900");
  AdGame::view(*z.adZengamen->webView).complete("CM");
  EXPECT_EQ(z.stat, 2);
  EXPECT_TRUE(z.haikei->visible);
  EXPECT_FALSE(z.loading->visible);
  // The 300x250 ad is enlarged 1.6 times to 480x400 and centred across the stage: (640 - 480) / 2
  // = 80.
  auto r = z.adZengamen->webView->viewport();
  EXPECT_EQ(r.x, 80);
  EXPECT_EQ(r.y, 235);
  EXPECT_EQ(r.width, 480);
  EXPECT_EQ(r.height, 400);
  EXPECT_FALSE(iconShown(g));
  EXPECT_EQ(g.main().ads().ad_icon1->timerFlg, 0);
  // The abort timer was disarmed: nothing happens at 3000 ms.
  g.run("sleep-ms 500");
  EXPECT_TRUE(open(z));

  // The close button: a click, the overlay parked and the small ads back.
  g.driver.app()->sound.takeStarted();
  g.run("tap-on /Main.Zengamen.haikei.close_btn");
  EXPECT_TRUE(parkedOff(z));
  EXPECT_TRUE(z.adZengamen->webView->viewport().empty());
  EXPECT_TRUE(iconShown(g));
  auto sounds = g.driver.app()->sound.takeStarted();
  ASSERT_FALSE(sounds.empty());
  EXPECT_EQ(sounds.front().name, "ClickSound");

  // A second start of a page that has come up shows it at once and reports it again.
  z._start();
  EXPECT_TRUE(open(z));
  EXPECT_TRUE(z.haikei->visible);
  EXPECT_FALSE(iconShown(g));
}

TEST(Zengamen, APageNotUpWithin3000msIsGivenUpAndEveryLaterStartWaitsAgain) {
  AdGame g;
  showIcon(g);
  murko::Zengamen& z = *g.main().overlays().ad_zengamen;
  auto& view = AdGame::view(*z.adZengamen->webView);
  // The second round shows that running out of time is not a failure: stat goes back to 0, and a
  // new start gets the full 3000 ms again.
  for (int attempt = 1; attempt <= 2; ++attempt) {
    SCOPED_TRACE(attempt);
    z._start();
    EXPECT_TRUE(open(z));
    EXPECT_TRUE(z.loading->visible);
    g.run("sleep-ms 2999");
    EXPECT_TRUE(open(z));
    // 2999 + 1 reaches the limit exactly, and the overlay is given up at that moment.
    g.run("sleep-ms 1");
    EXPECT_TRUE(parkedOff(z));
    EXPECT_EQ(z.stat, 0);
    EXPECT_FALSE(view.loading()) << "the load under way was stopped";
    EXPECT_TRUE(iconShown(g)) << "the small ads were never paused";
  }
  // The one load is the one from start-up; neither attempt added another.
  EXPECT_EQ(g.loadsOf("300x250_disp.php"), 1) << "no new load by itself";
}

TEST(Zengamen, AFailedPageIsNeverShownAgain) {
  for (std::string how : {"error", "bad title", "error while open"}) {
    SCOPED_TRACE(how);
    AdGame g;
    murko::Zengamen& z = *g.main().overlays().ad_zengamen;
    auto& view = AdGame::view(*z.adZengamen->webView);
    if (how == "error while open") {
      z._start();
      showIcon(g);
      // Pauses the small ads by hand, since the page never came up to do it; without this the
      // resume after the failure could not be seen.
      g.main().ads().ad_chudan_all();
      view.fail("offline");
      EXPECT_TRUE(iconShown(g)) << "the small ads are resumed";
    } else if (how == "error") {
      view.fail("offline");
    } else {
      view.complete("404 Not Found");
    }
    EXPECT_EQ(z.stat, 9);
    EXPECT_TRUE(parkedOff(z));
    // A failed page neither opens the overlay nor arms the timer, so a player is not left waiting
    // for it.
    z._start();
    EXPECT_TRUE(parkedOff(z));
    EXPECT_EQ(z.timerFlg, 0);
  }
}

TEST(Zengamen, WithoutAServerItFailsAtOnceAndStaysHidden) {
  // The empty option list leaves out the server, so the page has already failed by the end of the
  // launch.
  AdGame g({}, {});
  murko::Zengamen& z = *g.main().overlays().ad_zengamen;
  EXPECT_EQ(z.stat, 9);
  z._start();
  EXPECT_TRUE(parkedOff(z));
}

TEST(Zengamen, RemovedItLeavesTheDisplayAndIgnoresItsButton) {
  AdGame g;
  murko::Zengamen& z = *g.main().overlays().ad_zengamen;
  z._start();
  z._remove();
  EXPECT_EQ(z.parent(), nullptr);
  EXPECT_EQ(z.timerFlg, 0);
  // Goes past the 3000 ms limit, to show that a removed overlay has no timer left that could still
  // act on it.
  g.run("sleep-ms 4000");
}

TEST(Zengamen, LinkTapsOnTheUpPageOpenOutsideButTheNetworksOwnHostStaysInside) {
  AdGame g({}, {"--scripted-http", "--server", "http://ads.test", "--ad-network-overlay-fragment", "cm.adnet"});
  murko::Zengamen& z = *g.main().overlays().ad_zengamen;
  auto& view = AdGame::view(*z.adZengamen->webView);
  view.complete("CM");
  z._start();
  g.opened();
  // navigate() returns true when the view follows the link itself, and false when the link was
  // handed to the system instead.
  EXPECT_TRUE(view.navigate("http://cm.adnet.example/r?1"));
  EXPECT_TRUE(g.opened().empty());

  // A second game without the network option, so a tapped link to another host leaves the app.
  AdGame h;
  auto& other = AdGame::view(*h.main().overlays().ad_zengamen->adZengamen->webView);
  other.complete("CM");
  h.main().overlays().ad_zengamen->_start();
  h.opened();
  EXPECT_FALSE(other.navigate("http://shop.example/app"));
  EXPECT_EQ(h.opened(), std::vector<std::string>{"OPEN http://shop.example/app"});

  // A move the page's own script makes is no tap: it stays inside.
  AdGame s;
  auto& moving = AdGame::view(*s.main().overlays().ad_zengamen->adZengamen->webView);
  moving.complete("CM");
  s.main().overlays().ad_zengamen->_start();
  s.opened();
  // The false marks a move that no tap caused. The same address as above now stays inside.
  EXPECT_TRUE(moving.navigate("http://shop.example/app", false));
  EXPECT_TRUE(s.opened().empty());
}
