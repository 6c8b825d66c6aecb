/*
 * Checks the own-apps overlay on several screens, when it opens and closes, and when its page
 * fails. call_appJisha_start() comes first and pauses the small ads; _start() then opens the
 * overlay and loads the page, which counts as loading until the headless view reports a title.
 * Closing the overlay or getting a bad title parks it, clears osusumeFlg and brings the small ads
 * back.
 */
#include <gtest/gtest.h>

#include "overlays/AdGame.hpp"
#include "overlays/Appjisha.hpp"
#include "scenes/side/HomeScene.hpp"
#include "shell/Main.hpp"

TEST(Appjisha, AsksForAPageOfItsOwnAreaAndFitsTheDisplay) {
  struct Case {
    std::string screen;
    int width, height;
    double inX, inY, closeX, closeY;
  };
  // The page grows with the display and keeps its margins: 1136 is 176 more than 960, so the
  // height is 840 + 176 = 1016 and the top 100 - 88 = 12. On 768x1024 the area is 720 wide, so the
  // left edge is -40 + 10 = -30.
  for (const Case& c : std::vector<Case>{{"640x960", 620, 840, 10, 100, 590, 52},
                                         {"640x1136", 620, 1016, 10, 12, 590, -36},
                                         {"768x1024", 700, 840, -30, 100, 630, 52}}) {
    SCOPED_TRACE(c.screen);
    AdGame g({}, {"--scripted-http", "--server", "http://ads.test", "--screen", c.screen});
    murko::Appjisha& a = *g.main().overlays().ad_appJisha;
    EXPECT_EQ(a.adZengamen->adUrl, "http://ads.test/prof/index.php?app_id=49&v_no=1.1.0&width=" +
                                       std::to_string(c.width) + "&height=" + std::to_string(c.height));
    EXPECT_EQ(g.loadsOf("/prof/index.php"), 0) << "nothing loads before it opens";
    EXPECT_EQ(a._in->x, c.inX);
    EXPECT_EQ(a._in->y, c.inY);
    EXPECT_NEAR(a._in->width(), c.width, 1e-6);
    EXPECT_NEAR(a._in->height(), c.height, 1e-6);
    EXPECT_EQ(a.close_btn->x, c.closeX);
    EXPECT_EQ(a.close_btn->y, c.closeY);
    EXPECT_TRUE(parkedOff(a));
  }
}

TEST(Appjisha, OpensWithItsPageAndClosingReleasesTheShell) {
  AdGame g;
  showIcon(g);
  murko::Appjisha& a = *g.main().overlays().ad_appJisha;
  g.main().overlays().call_appJisha_start();
  EXPECT_FALSE(iconShown(g));
  a._start();
  EXPECT_TRUE(open(a));
  EXPECT_TRUE(a.loading->visible);
  EXPECT_EQ(g.loadsOf("/prof/index.php"), 1);
  AdGame::view(*a.adZengamen->webView).complete("Apps");
  EXPECT_EQ(a.stat, 2);
  EXPECT_FALSE(a.loading->visible);
  // The web view lies on the same box that _in has on a 640x960 screen.
  auto r = a.adZengamen->webView->viewport();
  EXPECT_EQ(r.x, 10);
  EXPECT_EQ(r.y, 100);
  EXPECT_EQ(r.width, 620);
  EXPECT_EQ(r.height, 840);
  EXPECT_EQ(g.main().play().osusumeFlg, 1);
  g.run("tap-on /Main.Appjisha.close_btn");
  EXPECT_TRUE(parkedOff(a));
  EXPECT_EQ(g.main().play().osusumeFlg, 0);
  EXPECT_TRUE(iconShown(g));
  // Opened again it shows the page at once, without a new load.
  g.main().overlays().call_appJisha_start();
  a._start();
  EXPECT_TRUE(open(a));
  // The earlier count emptied the list, so 0 means no load since then.
  EXPECT_EQ(g.loadsOf("/prof/index.php"), 0);
  EXPECT_FALSE(a.adZengamen->webView->viewport().empty());
}

TEST(Appjisha, AFailedPageResumesTheSmallAdsAndClearsTheFlagEvenWhenOpenedAgain) {
  AdGame g;
  showIcon(g);
  murko::Appjisha& a = *g.main().overlays().ad_appJisha;
  g.main().overlays().call_appJisha_start();
  a._start();
  // The load itself finishes; the title, Japanese for a page that was not found, is what makes it
  // a failure.
  AdGame::view(*a.adZengamen->webView).complete("ページが見つかりません");
  EXPECT_EQ(a.stat, 9);
  EXPECT_TRUE(parkedOff(a));
  EXPECT_EQ(g.main().play().osusumeFlg, 0);
  EXPECT_TRUE(iconShown(g));
  // A later open of the failed page lets the shell go at once.
  g.main().overlays().call_appJisha_start();
  a._start();
  // _start() has to undo the pause made just before it, or the small ads would stay hidden behind
  // a page that does not open.
  EXPECT_TRUE(parkedOff(a));
  EXPECT_EQ(g.main().play().osusumeFlg, 0);
  EXPECT_TRUE(iconShown(g));
}
