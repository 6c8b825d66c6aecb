/*
 * Checks the world map scene by driving the whole game through its command driver: a test seeds
 * the saved record, launches, jumps to the map, steps frames, then reads back clips, texts, scene
 * fields and the record. WorldMap does that setup for most tests; the two that sweep over display
 * sizes build their own Driver, because they give the screen option ahead of launch. Buttons run
 * from 1 for Japan to 10, and button k from 2 up goes with area k + 8, the number used in the
 * standBy, Area_Norma and Area_Comp keys.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "Driver.hpp"
#include "TempDir.hpp"
#include "scenes/area/GameScene.hpp"
#include "scenes/battle/BattleScene.hpp"
#include "scenes/maps/Japan.hpp"
#include "scenes/maps/World.hpp"
#include "scenes/news/NewsPop.hpp"

using murko::World;

namespace {

using Seeds = std::vector<std::pair<std::string, double>>;

// A world map built from the seeded record and started past the gate.
struct WorldMap {
  // Members are destroyed in reverse order, so the driver goes before the stream and the directory
  // it was built on. Keep it declared after both.
  TempDir dir;
  std::ostringstream out;
  std::unique_ptr<app::Driver> driver;
  int line = 1;
  explicit WorldMap(Seeds seeds, int stayPosition = 1) {
    app::Options o;
    o.dataDir = dir.path();
    driver = std::make_unique<app::Driver>(o, out);
    // The seeds are run in list order and before launch, so a key listed twice is written twice
    // and the later value is the one the game starts with. std::to_string sends six decimals, 10
    // as 10.000000.
    for (auto& [k, v] : seeds) EXPECT_TRUE(driver->run("record " + k + " " + std::to_string(v), line++));
    EXPECT_TRUE(driver->run("launch", line++)) << out.str();
    driver->game()->nav().toWorld(stayPosition);
    frames(11);
  }
  void frames(int n) { EXPECT_TRUE(do_("frames " + std::to_string(n))); }
  // Runs one command and, if it fails, records a test failure with all the output so far. The
  // failure is not fatal: the test goes on after it, and the comma makes the whole expression
  // false.
  bool do_(const std::string& command) { return driver->run(command, line++) || (ADD_FAILURE() << out.str(), false); }
  // Valid only while the world map is the live scene. A test that has entered a country or gone
  // back to Japan has to ask live() for the new scene instead.
  World& scene() { return *driver->game()->live<murko::World>(); }
  platform::Clip* clip(const std::string& path) { return driver->clip(path); }
  // Reads the clip's own flag and dereferences it unchecked, so the path must name an existing
  // clip. text() has the same precondition.
  bool visible(const std::string& path) { return clip(path)->visible; }
  std::string text(const std::string& path) { return clip(path)->text(); }
  double record(const char* key) { return driver->game()->so->number(key); }
  // Closes the viewer as its last tap would, without stepping through the report.
  void closeNews() {
    // The flag is cleared directly, and the one frame after it gives the scene its chance to
    // react. Tests that check notice_pop after the news rely on that frame.
    scene().news_open = 0;
    frames(1);
  }
  // The stage point of a country's button.
  std::pair<double, double> at(int k) {
    // The result includes the map's present scroll, so a point taken earlier is stale once MAP has
    // moved.
    auto p = clip("MAP.t" + std::to_string(k))->localToGlobal({0, 0});
    return {p.x, p.y};
  }
};

// The world phase with button w as the next country and its army standing by.
Seeds armyAt(int w) {
  Seeds s{{"Next_Area_Jpn", 10}, {"Next_Area_Wrd", double(w)}};
  // Country w is guarded by the army of area w + 8. For w = 4 this sets standBy10, standBy11 and
  // standBy12: buttons 2 and 3 have had their armies, and the last one waits at button 4.
  for (int a = 10; a <= w + 8; ++a) s.push_back({"standBy" + std::to_string(a), 1});
  return s;
}

}  // namespace

TEST(World, DuringTheJapanPhaseOnlyJapanIsShownAndLeadsBack) {
  WorldMap m({{"Next_Area_Jpn", 5}});
  EXPECT_TRUE(m.visible("MAP.t1"));
  for (int k = 2; k <= 10; ++k) EXPECT_FALSE(m.visible("MAP.t" + std::to_string(k))) << k;
  EXPECT_TRUE(m.visible("MAP.kaikin.kaikin1"));
  EXPECT_FALSE(m.visible("MAP.seiha.seiha1"));
  EXPECT_EQ(m.scene().boss_pos, 0);
  EXPECT_EQ(m.text("map_detail.lock_txt"), "日本に戻る");
  EXPECT_EQ(m.clip("map_detail.map_name")->currentFrame(), 10);
  EXPECT_FALSE(m.visible("yajirushi"));
  EXPECT_EQ(m.clip("MAP")->x, 328);
  // Button 1 is selected from the start because the map was opened on it, so this single call
  // already leaves for Japan. On a button not yet selected the first call would only select.
  m.scene()._checkSD(1);
  EXPECT_NE(m.driver->game()->live<murko::Japan>(), nullptr);
}

TEST(World, TheFirstArmyShowsItsCountryMarkerAndArrow) {
  WorldMap m({{"Next_Area_Jpn", 10}, {"standBy10", 1}});
  // The seeds leave Next_Area_Wrd out, so this 2 comes from the game itself once Japan's phase is
  // over.
  EXPECT_EQ(m.record("Next_Area_Wrd"), 2);
  EXPECT_TRUE(m.visible("MAP.t2"));
  EXPECT_TRUE(m.visible("MAP.seiha.seiha1"));
  EXPECT_FALSE(m.visible("MAP.kaikin.kaikin1"));
  EXPECT_EQ(m.scene().next_area, 2);
  EXPECT_EQ(m.scene().boss_pos, 2);
  EXPECT_EQ(m.clip("MAP.boss_icon")->x, m.clip("MAP.t2")->x);
  // The map rests at 328 for button 1. The arrow for button 2 shows from 264 upwards, so it is out
  // here, unmirrored at the right side.
  EXPECT_TRUE(m.visible("yajirushi"));
  EXPECT_EQ(m.clip("yajirushi")->x, 600);
  EXPECT_EQ(m.clip("yajirushi")->y, 500);
  EXPECT_GT(m.clip("yajirushi")->scaleX, 0);
  // The first call selects the country and fills the panel, the second enters it. As standBy10 is
  // set, entering means the battle and not the area.
  m.scene()._checkSD(2);
  EXPECT_EQ(m.text("map_detail.hissuKansen_txt"), "防衛軍を撃退する");
  m.scene()._checkSD(2);
  ASSERT_NE(m.driver->game()->live<murko::BattleScene>(), nullptr);
}

TEST(World, TheArrowPointsToTheNextCountryOnlyWhileItIsOffScreen) {
  struct Case {
    int target;
    double mapX;
    bool shown;
    bool mirrored;
  };
  // Each pair brackets one threshold by a single unit. For 2, 5 and 7 the arrow shows at the
  // listed map x and above and stands unmirrored at 600; for 3, 4, 8, 9 and 10 it shows at the
  // listed x and below, mirrored at 60.
  for (const Case& c : std::vector<Case>{{2, 264, true, false},
                                         {2, 263, false, false},
                                         {3, 445, true, true},
                                         {3, 446, false, false},
                                         {4, 262, true, true},
                                         {4, 263, false, false},
                                         {5, 313, true, false},
                                         {5, 312, false, false},
                                         {7, 124, true, false},
                                         {7, 123, false, false},
                                         {8, 129, true, true},
                                         {8, 130, false, false},
                                         {9, 224, true, true},
                                         {9, 225, false, false},
                                         {10, 399, true, true},
                                         {10, 400, false, false},
                                         // Australia lies mid-map: the arrow is never touched for it.
                                         {6, -40, false, false},
                                         {6, 680, false, false}}) {
    // A fresh map for each case, so no arrow state carries over. armyAt makes the target the next
    // country, which is the one the arrow follows.
    WorldMap m(armyAt(c.target), c.target);
    m.clip("MAP")->x = c.mapX;
    m.frames(1);
    auto* arrow = m.clip("yajirushi");
    EXPECT_EQ(arrow->visible, c.shown) << c.target << " at " << c.mapX;
    EXPECT_EQ(arrow->isPlaying(), c.shown) << c.target << " at " << c.mapX;
    if (c.shown) {
      EXPECT_EQ(arrow->x, c.mirrored ? 60 : 600) << c.target;
      EXPECT_EQ(arrow->scaleX < 0, c.mirrored) << c.target;
    }
  }
}

TEST(World, EveryCountrysButtonLiesOnScreenWhereTheMapRestsForIt) {
  WorldMap m({});
  for (int k = 1; k <= 10; ++k) {
    // The map's resting x for each button, with an unused entry at index 0 because buttons count
    // from 1. The values stay within the scroll limits of -40 and 680, so a changed limit or
    // resting place has to be changed here too.
    static const double xs[] = {0, 328, -40, 680, 680, 71, 328, -40, 420, 560, 680};
    m.clip("MAP")->x = xs[k];
    auto [x, y] = m.at(k);
    EXPECT_GT(x, 20) << k;
    EXPECT_LT(x, 620) << k;
    EXPECT_GT(y, 330) << k;
    EXPECT_LT(y, 800) << k;
  }
}

// A name whose land shows at all stands whole on the display, and clear of
// the records button, at every place the map can rest, on a portrait, a
// wider tablet and a wide display.
TEST(World, ANameIsNeverCutByTheDisplaysEdgeNorHiddenByTheRecordsButton) {
  for (const char* screen : {"640x960", "768x1024", "1280x720"}) {
    SCOPED_TRACE(screen);
    TempDir dir;
    std::ostringstream out;
    app::Options o;
    o.dataDir = dir.path();
    app::Driver d(o, out);
    int line = 1;
    // The screen option has to come first here, since the sizes measured below are those the game
    // is launched with.
    for (const std::string& cmd : {std::string("options --screen ") + screen, std::string("record Next_Area_Jpn 10"),
                                   std::string("record Next_Area_Wrd 11"), std::string("launch")})
      ASSERT_TRUE(d.run(cmd, line++)) << out.str();
    d.game()->nav().toWorld(1);
    ASSERT_TRUE(d.run("frames 11", line++));
    auto& shell = *d.game();
    // What the display shows beyond the stage on each side. Visible x therefore runs from -half to
    // stageWidth + half, and half is 0 when the display is just as wide as the stage.
    double half = (shell.visibleArea().width - shell.settings().stageWidth) / 2;
    // Covers the whole scroll range in 91 places. The frame after each move lets the scene's
    // per-frame work finish before anything is measured.
    for (double mapX = -40; mapX <= 680; mapX += 8) {
      d.clip("MAP")->x = mapX;
      ASSERT_TRUE(d.run("frames 1", line++));
      for (int k = 1; k <= 10; ++k) {
        auto* land = d.clip("MAP.t" + std::to_string(k));
        auto* name = d.clip("MAP.labels.label" + std::to_string(k));
        ASSERT_TRUE(land && name && name->textContent());
        auto landBox = land->bounds(nullptr);
        // (A land showing less than a few units is as good as off the display.)
        if (landBox.right() <= -half + 4 || landBox.x >= shell.settings().stageWidth + half - 4) continue;
        const auto& text = name->textContent()->text;
        int glyphs = 0;
        // Counts characters, not bytes: UTF-8 continuation bytes have the form 10xxxxxx and are
        // skipped. 沖縄 is six bytes and counts as 2.
        for (unsigned char c : text) glyphs += (c & 0xc0) != 0x80;
        auto box = name->bounds(nullptr);
        // The text field may be wider than its letters, so the inked part is worked out as one
        // font size per character, centred in the box. inked is half that width: four characters
        // at size 20 reach 40 to either side of mid.
        double mid = box.x + box.width / 2, inked = glyphs * name->textContent()->size / 2;
        EXPECT_GE(mid - inked, -half) << text << " at map x " << mapX;
        EXPECT_LE(mid + inked, shell.settings().stageWidth + half) << text << " at map x " << mapX;
        auto button = d.clip("data_btn")->bounds(nullptr);
        // Two boxes overlap only if they do so both across and down. The comparisons are strict,
        // so edges that merely touch pass.
        bool under = mid + inked > button.x && mid - inked < button.right() && box.bottom() > button.y &&
                     box.y < button.bottom();
        EXPECT_FALSE(under) << text << " under the records button at map x " << mapX;
      }
    }
  }
}

TEST(World, ADragScrollsTheMapWithinItsBoundsAndOnlyAShortOneSelects) {
  // With button 3 as the next country, button 2 is already open, so entering it later leads to the
  // area and not to a battle.
  WorldMap m(armyAt(3), 1);
  auto [x, y] = m.at(2);
  m.clip("MAP")->x = 40;  // America in the middle of the stage
  // Taken again because the line above moved the map, and with it the button.
  std::tie(x, y) = m.at(2);
  // Starts dx away and ends on the point (x, y), so the release always comes at the same place and
  // only the distance travelled decides between swipe and tap.
  auto drag = [&](double dx) {
    m.do_("press " + std::to_string(x - dx) + " " + std::to_string(y));
    m.do_("move " + std::to_string(x - dx / 2) + " " + std::to_string(y));
    m.do_("move " + std::to_string(x) + " " + std::to_string(y));
  };
  // 11 units: a swipe, the release over America selects nothing.
  drag(11);
  EXPECT_EQ(m.scene().swipeMode, 1);
  // The map follows the finger one to one: 40 + 11 = 51.
  EXPECT_EQ(m.clip("MAP")->x, 51);
  m.do_("release " + std::to_string(x) + " " + std::to_string(y));
  // Still the button the map was opened on.
  EXPECT_EQ(m.scene().open_pop, 1);
  EXPECT_EQ(m.scene().swipeMode, 0);
  // The distance is cleared on release. Left standing, it would add to the next drag and turn a
  // tap into a swipe.
  EXPECT_EQ(m.scene().totalMove, 0);
  // 10 units: still a tap, America is selected; again, it is entered.
  m.clip("MAP")->x = 40;
  drag(-10);
  EXPECT_EQ(m.scene().swipeMode, 0);
  m.do_("release " + std::to_string(x) + " " + std::to_string(y));
  EXPECT_EQ(m.scene().open_pop, 2);
  EXPECT_EQ(m.text("map_detail.lock_txt"), "この国へいく");
  // The point (x, y) was measured with the map at 40, so the map is put back there before the tap.
  m.clip("MAP")->x = 40;
  m.do_("tap " + std::to_string(x) + " " + std::to_string(y));
  ASSERT_NE(m.driver->game()->live<murko::GameScene>(), nullptr);
}

TEST(World, TheMapNeverScrollsPastItsEnds) {
  WorldMap m({});
  m.do_("press 320 600");
  // A move of +1180 would carry the map far past its end and is held at 680; the next one, of
  // -2400, is held at -40.
  m.do_("move 1500 600");
  EXPECT_EQ(m.clip("MAP")->x, 680);
  m.do_("move -900 600");
  EXPECT_EQ(m.clip("MAP")->x, -40);
  m.do_("release -900 600");
  // Moves without a press do nothing.
  m.do_("move 300 600");
  EXPECT_EQ(m.clip("MAP")->x, -40);
}

TEST(World, CountriesFollowTheirOverlayRules) {
  Seeds s = armyAt(4);
  // Area 11 belongs to button 3, so this marks that country complete.
  s.push_back({"Area_Comp11", 1});
  WorldMap m(s);
  auto v = [&](const char* p) { return m.visible(std::string("MAP.") + p); };
  // 2: open and conquered; 3: complete; 4: the next country, its army waiting; 5: locked.
  EXPECT_TRUE(v("t2"));
  EXPECT_TRUE(v("seiha.seiha2"));
  EXPECT_TRUE(v("kaikin.kaikin2"));
  EXPECT_TRUE(v("t3"));
  // The complete overlays count from 0 for Japan, so button k uses complete k - 1. A complete
  // country shows this one alone, without seiha or kaikin.
  EXPECT_TRUE(v("complete_Wrd.complete2"));
  EXPECT_FALSE(v("seiha.seiha3"));
  EXPECT_FALSE(v("kaikin.kaikin3"));
  EXPECT_TRUE(v("t4"));
  EXPECT_FALSE(v("seiha.seiha4"));
  EXPECT_FALSE(v("kaikin.kaikin4"));
  EXPECT_FALSE(v("t5"));
  EXPECT_FALSE(v("kaikin.kaikin5"));
  EXPECT_FALSE(v("complete_Wrd.complete0"));
  // The waiting country blinks every 13 frames.
  int flips = 0;
  bool last = v("kaikin.kaikin4");
  // 26 frames are two blink periods, so exactly two changes are seen whatever point of the blink
  // the loop starts at.
  for (int i = 0; i < 26; ++i) {
    m.frames(1);
    if (v("kaikin.kaikin4") != last) ++flips, last = !last;
  }
  EXPECT_EQ(flips, 2);
}

TEST(World, RatesUseTheWorldNormasAndTheLockedPanelNamesTheAreaBefore) {
  {
    WorldMap m(
        {{"Next_Area_Jpn", 10}, {"Next_Area_Wrd", 3}, {"standBy10", 1}, {"Area_Norma10", 60}, {"Area_Norma15", 999}},
        2);
    // Rates are rounded up: 999 of area 15's 1000 is 99.9 and becomes 100.
    EXPECT_EQ(m.scene().percent[15], 100);
    // 60 of area 10's 500.
    EXPECT_EQ(m.text("map_detail.area_percent"), "感染率:12%");
    m.scene()._checkSD(3);
    EXPECT_EQ(m.clip("map_detail")->currentFrame(), 1);
    // Country 3 is next but standBy11 is not set, so its panel names the area before it and the
    // rate wanted there. America has 12 % and needs 15.
    EXPECT_EQ(m.text("map_detail.hissuKansen_txt"), "解禁条件\nアメリカエリア\n感染率：15%以上");
  }
  {
    // The first country's army has not come: the panel speaks of 沖縄 and its 20 %.
    WorldMap m({{"Next_Area_Jpn", 10}, {"Next_Area_Wrd", 2}}, 2);
    EXPECT_EQ(m.text("map_detail.hissuKansen_txt"), "解禁条件\n沖縄エリア\n感染率：20%以上");
    EXPECT_EQ(m.record("standBy10"), 0);
  }
  {
    // Reached by the count itself: the panel calls the army.
    WorldMap m({{"Next_Area_Jpn", 10}, {"Next_Area_Wrd", 2}, {"Area_Norma9", 40}}, 2);
    // Area 9 is full at 200, so 40 is exactly the 20 % asked for; the condition includes its
    // limit. Building the map is enough to set standBy10.
    EXPECT_EQ(m.text("map_detail.hissuKansen_txt"), "防衛軍を撃退する");
    EXPECT_EQ(m.record("standBy10"), 1);
  }
  {
    // 500 humans fill area 14, 1000 area 15.
    WorldMap m({{"Area_Norma13", 70}, {"Area_Norma14", 500}, {"Area_Norma15", 500}, {"Area_Norma16", 70}});
    // 70 / 500 * 100 comes out a hair above 14 in floating point, and rounding up makes it 15.
    EXPECT_EQ(m.scene().percent[13], 15);
    EXPECT_EQ(m.scene().percent[16], 8);  // 70 / 1000 * 100 is 7.000000000000001
    EXPECT_EQ(m.record("Area_Comp14"), 1);
    EXPECT_EQ(m.record("Area_Comp15"), 0);
    EXPECT_EQ(m.scene().percent[15], 50);
  }
}

TEST(World, AWinOpensTheCountryPlaysItsNewsAndThenNamesIt) {
  Seeds s = armyAt(3);
  s.push_back({"news_playFlg", 10});
  s.push_back({"noticeFlg", 1});
  WorldMap m(s, 2);
  EXPECT_EQ(m.clip("MAP")->x, -40);
  EXPECT_EQ(m.scene().open_pop, 2);
  EXPECT_EQ(m.scene().news_open, 1);
  EXPECT_EQ(m.scene().newsPop->playNo, 10);
  // The news flag is used up as soon as the news starts, while noticeFlg must outlast the news,
  // because the notice is shown only after it closes.
  EXPECT_EQ(m.record("news_playFlg"), 0);
  EXPECT_EQ(m.record("noticeFlg"), 1);
  m.closeNews();
  EXPECT_EQ(m.clip("notice_pop")->currentFrame(), 7);
  EXPECT_EQ(m.text("notice_pop.Won_enemyName"), "アメリカエリアの防衛軍に勝利！");
  EXPECT_EQ(m.text("notice_pop.kaihou_txt"), "アメリカエリア");
  EXPECT_EQ(m.record("noticeFlg"), 0);
}

TEST(World, BeatingTheLastArmyOpensTheWholeWorld) {
  Seeds s = armyAt(10);
  // armyAt has already written 10 under this key; the later seed replaces it. 11 is one past the
  // last button, so there is no next country, no boss and no arrow.
  s.push_back({"Next_Area_Wrd", 11});
  // armyAt(10) stops at standBy18.
  s.push_back({"standBy19", 1});
  s.push_back({"noticeFlg", 1});
  s.push_back({"news_playFlg", 18});
  WorldMap m(s, 10);
  EXPECT_EQ(m.scene().new_country, 0);
  EXPECT_EQ(m.scene().next_area, 0);
  EXPECT_EQ(m.scene().boss_pos, 0);
  m.closeNews();
  EXPECT_EQ(m.clip("notice_pop")->currentFrame(), 10);
  EXPECT_EQ(m.text("notice_pop.Won_enemyName"), "全世界を解禁しました。");
  EXPECT_EQ(m.text("notice_pop.kaihou_txt"), "全世界感染率100％を\n目指そう！");
  EXPECT_FALSE(m.visible("yajirushi"));
  for (int k = 2; k <= 10; ++k) EXPECT_TRUE(m.visible("MAP.t" + std::to_string(k))) << k;
  EXPECT_TRUE(m.visible("MAP.kaikin.kaikin10"));
  EXPECT_TRUE(m.visible("MAP.seiha.seiha10"));
}

TEST(World, TheLandBetweenTheCountriesLooksTakenOnlyOnceEveryAreaIsComplete) {
  Seeds s = armyAt(10);
  s.push_back({"Next_Area_Wrd", 11});
  // Seventeen of the eighteen areas. Japan's own, 1 to 9, are all among them, so its overlay shows
  // while the land between still waits for area 18.
  for (int n = 1; n <= 17; ++n) s.push_back({"Area_Comp" + std::to_string(n), 1});
  WorldMap m(s);
  EXPECT_FALSE(m.visible("MAP.earth_complete"));
  EXPECT_TRUE(m.visible("MAP.complete_Wrd.complete0"));
}

TEST(World, TheEighteenthCompleteAreaEndsTheGameEvenWhenItIsARegionOfJapan) {
  // Once with the last country's area and once with Japan's last region, as the end must not
  // depend on which area comes last.
  for (int last : {18, 9}) {
    Seeds s = armyAt(10);
    s.push_back({"Next_Area_Wrd", 11});
    s.push_back({"standBy19", 1});
    for (int n = 1; n <= 18; ++n)
      if (n != last) s.push_back({"Area_Comp" + std::to_string(n), 1});
    // The last area gets a full count instead of its Area_Comp flag, 200 for area 9 and 1000 for
    // area 18, so the map has to notice the completion itself.
    s.push_back({"Area_Norma" + std::to_string(last), last == 9 ? 200 : 1000});
    WorldMap m(s);
    EXPECT_EQ(m.record(("Area_Comp" + std::to_string(last)).c_str()), 1) << last;
    EXPECT_EQ(m.record("ALL_COMPLETE"), 1) << last;
    EXPECT_EQ(m.scene().newsPop->playNo, 19) << last;
    EXPECT_EQ(m.record("news_playFlg"), 0) << last;
    EXPECT_EQ(m.scene().world_percent, 100) << last;
    // At 100 % every land looks taken: Japan, whichever area was the last,
    // and the land between the countries.
    EXPECT_TRUE(m.visible("MAP.complete_Wrd.complete0")) << last;
    EXPECT_FALSE(m.visible("MAP.seiha.seiha1")) << last;
    EXPECT_TRUE(m.visible("MAP.earth_complete")) << last;
    for (int k = 2; k <= 10; ++k) EXPECT_TRUE(m.visible("MAP.complete_Wrd.complete" + std::to_string(k - 1))) << k;
    m.closeNews();
    EXPECT_EQ(m.clip("notice_pop")->currentFrame(), 11) << last;
    EXPECT_EQ(m.text("notice_pop.Area_Name_txt"),
              std::string(last == 9 ? "沖縄" : "エジプト") + "エリア\nの感染率が100％になりました。");
  }
}

// Wherever the map rests and whichever country is selected, with the last
// army waiting, no name lies over another name or under the boss or the
// selection marker, on a portrait, a wider tablet and a wide display.
TEST(World, NamesNeverMeetEachOtherNorAMarker) {
  for (const char* screen : {"640x960", "768x1024", "1280x720"}) {
    SCOPED_TRACE(screen);
    Seeds seeds = armyAt(10);
    TempDir dir;
    std::ostringstream out;
    app::Options o;
    o.dataDir = dir.path();
    app::Driver d(o, out);
    int line = 1;
    ASSERT_TRUE(d.run(std::string("options --screen ") + screen, line++));
    for (auto& [k, v] : seeds) ASSERT_TRUE(d.run("record " + k + " " + std::to_string(v), line++));
    ASSERT_TRUE(d.run("launch", line++)) << out.str();
    d.game()->nav().toWorld(1);
    ASSERT_TRUE(d.run("frames 11", line++));
    auto& world = *d.game()->live<murko::World>();
    // The rectangle the letters cover, worked out from character count and font size as in the
    // test of the display's edge, since the whole text field would report meetings that nobody
    // sees.
    auto inked = [&](int k) {
      auto* name = d.clip("MAP.labels.label" + std::to_string(k));
      const auto& text = name->textContent()->text;
      int glyphs = 0;
      for (unsigned char c : text) glyphs += (c & 0xc0) != 0x80;
      auto box = name->bounds(nullptr);
      double mid = box.x + box.width / 2, half = glyphs * name->textContent()->size / 2;
      return platform::Rect{mid - half, box.y, 2 * half, box.height};
    };
    auto meet = [](const platform::Rect& a, const platform::Rect& b) {
      return a.x < b.right() && b.x < a.right() && a.y < b.bottom() && b.y < a.bottom();
    };
    for (int selected = 1; selected <= 10; ++selected) {
      // Selecting the button that is already selected would enter it and end the scene that world
      // refers to.
      if (world.open_pop != selected) world._checkSD(selected);
      for (double mapX = -40; mapX <= 680; mapX += 24) {
        d.clip("MAP")->x = mapX;
        ASSERT_TRUE(d.run("frames 1", line++));
        std::vector<std::pair<std::string, platform::Rect>> markers;
        // A marker can be parked far off the stage with its visible flag still set, so its x is
        // checked as well.
        for (const char* m : {"MAP.boss_icon", "MAP.select_icon"})
          if (auto* c = d.clip(m); c && c->visible && c->x > -1000) markers.push_back({m, c->bounds(nullptr)});
        auto& shell = *d.game();
        double edge = (shell.visibleArea().width - shell.settings().stageWidth) / 2;
        auto shown = [&](const platform::Rect& r) {
          return r.right() > -edge && r.x < shell.settings().stageWidth + edge;
        };
        for (int k = 1; k <= 10; ++k) {
          auto a = inked(k);
          if (!shown(a)) continue;  // off the display: nobody reads it
          // Starting at k + 1 compares each pair of names once.
          for (int j = k + 1; j <= 10; ++j)
            EXPECT_FALSE(shown(inked(j)) && meet(a, inked(j)))
                << "names " << k << " and " << j << " meet at map x " << mapX << ", button " << selected << " selected";
          for (auto& [m, r] : markers)
            EXPECT_FALSE(meet(a, r)) << "name " << k << " under " << m << " at map x " << mapX << ", button "
                                     << selected << " selected";
        }
      }
    }
  }
}
