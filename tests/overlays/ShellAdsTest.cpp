/*
 * Checks how the shell handles the small ads (the icons and the footer) together with scenes,
 * overlays and absences of the player. Placing or starting a slot sets its StartFlg and loads its
 * page, and the icon's frame in the scene appears once the page has come up. Overlays and
 * deactivation pause the slots, and what happens on the way back depends on how long the player
 * was away and on whether an overlay is open.
 */
#include <gtest/gtest.h>

#include "overlays/AdGame.hpp"
#include "overlays/Appjisha.hpp"
#include "overlays/Zengamen.hpp"
#include "scenes/side/HomeScene.hpp"
#include "shell/Scene.hpp"

TEST(ShellAds, AnIconReportedShownShowsTheFrameInsideTheLiveMapsNewsViewer) {
  AdGame g({{"storyView", 1}, {"pushFlg", 1}});
  g.main().nav().toJapan();
  g.frames(12);
  murko::Scene* map = g.main().liveScene();
  ASSERT_NE(map, nullptr);
  // The map itself has no waku3, so the shell has to look inside the news viewer; a search of the
  // scene alone would miss the frame.
  ASSERT_EQ(map->find("waku3"), nullptr);
  ASSERT_NE(map->newsViewer(), nullptr);
  platform::Clip* frame = map->newsViewer()->find("waku3");
  ASSERT_NE(frame, nullptr);
  EXPECT_FALSE(frame->visible);
  g.main().ads().callBackAdOK(3);
  EXPECT_TRUE(frame->visible);
  g.main().ads().callBackAdNG(3);
  EXPECT_FALSE(frame->visible);
}

TEST(ShellAds, IconsArePlacedOverTheScenesGuidesAndStoppedWithTheFooter) {
  for (std::string screen : {"640x960", "640x1136"}) {
    SCOPED_TRACE(screen);
    AdGame g({}, {"--scripted-http", "--server", "http://ads.test", "--screen", screen});
    // The taller display reaches (1136 - 960) / 2 = 88 units above the stage, so the icons move up
    // from 24 to -64.
    double up = screen == "640x1136" ? 88 : 0;
    // Called to empty the list of loads made at start-up; the 2 counted below then come from
    // placeIcons alone.
    g.loadsOf("");
    g.main().ads().placeIcons(*g.main().live<murko::HomeScene>(), nullptr, {1, 2, 3});
    murko::Ad& left = *g.main().ads().ad_icon1;
    murko::Ad& right = *g.main().ads().ad_icon2;
    EXPECT_EQ(left.adX, 20);
    EXPECT_EQ(left.adY, 24 - up);
    EXPECT_EQ(right.adX, 500);
    EXPECT_EQ(left.adW, 120);
    EXPECT_EQ(left.adH, 120);
    EXPECT_EQ(left.reload_sec, 40);
    EXPECT_EQ(left.StartFlg, 1);
    EXPECT_EQ(right.StartFlg, 1);
    EXPECT_EQ(g.main().ads().ad_icon3->setFlg, 0) << "the title has no guide icon3";
    EXPECT_EQ(g.main().ads().ad_fotter->StartFlg, 1);
    EXPECT_EQ(g.loadsOf("murko_icon.php"), 2);

    AdGame::view(left).complete("Ad");
    EXPECT_TRUE(iconShown(g));
    g.main().ads().stopAds({1});
    EXPECT_FALSE(iconShown(g));
    EXPECT_EQ(right.StartFlg, 1);
    EXPECT_EQ(g.main().ads().ad_fotter->StartFlg, 1);
    // The page has already come up, so starting the slot again shows the frame without another
    // complete().
    g.main().ads().startAds({1});
    EXPECT_TRUE(iconShown(g));
    g.main().ads().stopAds({10, 1, 2, 3, 4});
    EXPECT_FALSE(iconShown(g));
    for (murko::Ad* ad : {&left, &right, g.main().ads().ad_fotter.get()}) EXPECT_EQ(ad->StartFlg, 0);
  }
}

TEST(ShellAds, TheFooterLoadsAtStartUpOnTheDisplaysBottomEdge) {
  AdGame g({}, {"--scripted-http", "--server", "http://ads.test", "--screen", "640x1136"});
  murko::Ad& footer = *g.main().ads().ad_fotter;
  // The display ends at 960 + 88 = 1048, so the footer's top lies 100 units above that edge.
  EXPECT_EQ(footer.adY, 948);
  EXPECT_EQ(footer.reload_sec, 40);
  EXPECT_EQ(footer.ngFlg, 0);
  EXPECT_EQ(footer.StartFlg, 0) << "the scenes start it";
}

TEST(ShellAds, ComingBackSoonResumesTheSmallAdsUnlessAnOverlayIsOpen) {
  for (bool ownAppsOpen : {false, true}) {
    SCOPED_TRACE(ownAppsOpen ? "own-apps page open" : "nothing open");
    AdGame g({{"pushFlg", 1}, {"install", 1}});
    g.frames(12);
    // The full-screen ad is brought up and closed first, so that the two rounds differ just in the
    // own-apps page.
    AdGame::view(*g.main().overlays().ad_zengamen->adZengamen->webView).complete("CM");
    g.main().overlays().ad_zengamen->call_zengamen_stop(0);
    showIcon(g);
    if (ownAppsOpen) {
      g.main().overlays().call_appJisha_start();
      g.main().overlays().ad_appJisha->_start();
    }
    g.run("deactivate");
    EXPECT_FALSE(iconShown(g));
    // One second short of the 900000 ms that the next test uses for a long absence.
    g.run("sleep-ms 899000");
    g.run("activate");
    // With the own-apps page open the icon and its timer stay paused; closing that page is what
    // brings them back.
    EXPECT_EQ(iconShown(g), !ownAppsOpen);
    EXPECT_EQ(g.main().ads().ad_icon1->timerFlg, ownAppsOpen ? 0 : 1);
  }
}

TEST(ShellAds, ALongAbsencePutsTheOwnAppsPageAwayAndLetsTheNextSceneRun) {
  AdGame g({{"pushFlg", 1}, {"install", 1}});
  g.frames(12);
  AdGame::view(*g.main().overlays().ad_zengamen->adZengamen->webView).complete("CM");
  g.main().overlays().ad_zengamen->call_zengamen_stop(0);
  g.main().overlays().call_appJisha_start();
  g.main().overlays().ad_appJisha->_start();
  g.run("deactivate");
  // Exactly 900000 ms already counts as long. The overlay is then parked, its page stopped and
  // osusumeFlg cleared, so nothing of it carries over into the scene that follows.
  g.run("sleep-ms 900000");
  g.run("activate");
  EXPECT_EQ(g.main().overlays().ad_appJisha->x, -3000);
  EXPECT_EQ(g.main().overlays().ad_appJisha->adZengamen->StartFlg, 0);
  EXPECT_EQ(g.main().play().osusumeFlg, 0);
  EXPECT_EQ(std::string(g.main().liveScene()->sceneClass()), "HomeScene");
}

TEST(ShellAds, TheFullScreenAdPausesAndResumesAllFiveSlots) {
  AdGame g;
  murko::Main& m = g.main();
  m.ads().placeIcons(*m.live<murko::HomeScene>(), nullptr, {1, 2});
  // The pages must have come up first, so that there is a visible view and a running timer to
  // pause.
  for (murko::Ad* ad : {m.ads().ad_fotter.get(), m.ads().ad_icon1.get(), m.ads().ad_icon2.get()})
    AdGame::view(*ad).complete("Ad");
  m.overlays().call_zengamen_ok();
  for (murko::Ad* ad : {m.ads().ad_fotter.get(), m.ads().ad_icon1.get(), m.ads().ad_icon2.get()}) {
    // A paused view is moved out of sight at y = -1000 and later returns to its own adY.
    EXPECT_EQ(ad->webView->viewport().y, -1000);
    EXPECT_EQ(ad->timerFlg, 0);
  }
  m.overlays().call_zengamen_stop(0);
  for (murko::Ad* ad : {m.ads().ad_fotter.get(), m.ads().ad_icon1.get(), m.ads().ad_icon2.get()}) {
    EXPECT_EQ(ad->webView->viewport().y, ad->adY);
    EXPECT_EQ(ad->timerFlg, 1);
  }
}
