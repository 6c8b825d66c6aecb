#include "shell/MakerButtons.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "GameSession.hpp"
#include "scenes/battle/BattleScene.hpp"
#include "scenes/maps/Japan.hpp"
#include "scenes/maps/World.hpp"
#include "overlays/OpenerNotice.hpp"

namespace {

// Three fields stand for the whole transform. They are compared exactly, which holds as long as a
// button takes over the values of kDimmed unchanged.
bool dimmed(platform::Clip* c) {
  const auto& t = c->colorTransform;
  const auto& d = murko::MakerButtons::kDimmed;
  return t.redMultiplier == d.redMultiplier && t.alphaMultiplier == d.alphaMultiplier && t.redOffset == d.redOffset;
}

// Every place with a button that only opens the maker's pages, and how to get there.
struct Place {
  const char* name;
  std::function<void(GameSession&)> go;
  // Clip paths, with dots for nested clips. The order matters: the test with a server presses only
  // the first.
  std::vector<std::string> buttons;
  bool pressReachesWhatIsBehind = false;  // the ending notice closes, with its click, on any press
};

// One army beaten: the Japan map shows no first-play notice over its buttons.
const Seeds kSeeds{{"storyView", 1}, {"stock", 1000}, {"Next_Area_Jpn", 3}};

std::vector<Place> places() {
  return {
      {"Japan map",
       [](GameSession& s) { s.main().nav().toJapan(); },
       {"osusume_btn", "review_btn", "tw_btn", "line_btn"}},
      {"world map",
       [](GameSession& s) { s.main().nav().toWorld(); },
       {"osusume_btn", "review_btn", "tw_btn", "line_btn"}},
      {"area scene",
       [](GameSession& s) {
         s.main().play().eatPopFlg = 1;      // no first-catch hint over the buttons
         s.main().play().infoDialogFlg = 1;  // and no full-screen ad
         s.main().nav().toGame(1);
       },
       {"osusume_btn"}},
      {"shop", [](GameSession& s) { s.main().nav().toShop(1, 1); }, {"osusume_btn"}},
      {"records", [](GameSession& s) { s.main().nav().toData(1, 1); }, {"osusume_btn"}},
      {"news viewer",
       [](GameSession& s) {
         s.main().nav().toJapan();
         s.frames(12);
         s.main().live<murko::Japan>()->callNewsPOP();
       },
       {"newsPop.videoBox.osusume_btn"}},
      {"ending notice",
       [](GameSession& s) {
         s.main().nav().toJapan();
         s.frames(12);
         s.main().live<murko::Japan>()->callNotice(11);
       },
       {"notice_pop.tw_btn", "notice_pop.line_btn"},
       true},
      {"battle won",
       [](GameSession& s) {
         s.main().nav().toBattle(2);
         s.frames(12);
         s.main().live<murko::BattleScene>()->toWin();
       },
       {"battle_pop.tw_btn", "battle_pop.line_btn"}},
  };
}

std::string requests(GameSession& s) {
  // Emptied first, so that the text returned is the answer to this command alone; a bare "ok" line
  // means that no request was listed.
  s.out.str("");
  s.run("print-requests");
  return s.out.str();
}

}  // namespace

TEST(MakerButtons, WithoutAServerTheyAreDimmedAndAPressDoesNothing) {
  for (const Place& place : places()) {
    SCOPED_TRACE(place.name);
    GameSession s(kSeeds);
    place.go(s);
    s.frames(12);
    for (const std::string& button : place.buttons) {
      SCOPED_TRACE(button);
      auto* c = s.clip(button);
      ASSERT_NE(c, nullptr);
      EXPECT_TRUE(dimmed(c));
      requests(s);
      s.sounds();
      s.tapOn(button);
      s.frames(1);
      if (!place.pressReachesWhatIsBehind) { EXPECT_EQ(s.sounds(), std::vector<std::string>{}); }
      EXPECT_EQ(s.main().play().osusumeFlg, 0);
      EXPECT_EQ(requests(s), "ok\n");
      if (place.pressReachesWhatIsBehind) place.go(s), s.frames(12);
    }
  }
}

TEST(MakerButtons, WithAServerTheyLookAndWorkAsAlways) {
  for (const Place& place : places()) {
    SCOPED_TRACE(place.name);
    GameSession s(kSeeds, {"--server", "http://murko.test", "--scripted-http"});
    place.go(s);
    s.frames(12);
    for (const std::string& button : place.buttons) {
      SCOPED_TRACE(button);
      auto* c = s.clip(button);
      ASSERT_NE(c, nullptr);
      EXPECT_TRUE(c->colorTransform.identity());
    }
    // The first button acts: the own-apps page opens with the click, a share
    // or review button opens its page outside.
    const std::string& first = place.buttons.front();
    requests(s);
    s.sounds();
    s.tapOn(first);
    s.frames(1);
    if (first.find("osusume_btn") != std::string::npos) {
      EXPECT_EQ(s.main().play().osusumeFlg, 1);
      EXPECT_NE(requests(s).find("WEBVIEW http://murko.test/prof/index.php"), std::string::npos);
    } else {
      EXPECT_NE(requests(s).find("OPEN http://murko.test/api_v1/"), std::string::npos);
    }
  }
}

// With nothing to open addresses with, レビュー still tries, and the player is
// told in a line over the game why nothing opens: once a run, gone by itself.
TEST(MakerButtons, WithNothingToOpenAddressesAPressSaysSoOnce) {
  GameSession s(kSeeds, {"--server", "http://murko.test", "--scripted-http"});
  s.driver->app()->urls.present = false;
  s.main().nav().toJapan();
  s.frames(12);
  EXPECT_EQ(s.clip("/Main.OpenerNotice"), nullptr) << "made before it was needed";
  s.tapOn("review_btn");
  s.frames(1);
  auto* notice = s.clip("/Main.OpenerNotice");
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(notice->x, 320);
  EXPECT_EQ(s.text("/Main.OpenerNotice.notice_txt"), murko::OpenerNotice::kText);
  EXPECT_EQ(s.main().getChildAt(s.main().numChildren() - 1), notice) << "under the scene";
  s.frames(murko::OpenerNotice::kShownFrames);
  EXPECT_EQ(notice->x, platform::kOffStage);
  s.tapOn("tw_btn");
  s.frames(1);
  EXPECT_EQ(notice->x, platform::kOffStage) << "told twice";
}
