#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "overlays/AdGame.hpp"
#include "scenes/battle/BattleScene.hpp"
#include "scenes/maps/MapScene.hpp"
#include "shell/Scene.hpp"

namespace {

const char* const kScreens[] = {"640x960", "640x1136", "768x1024", "1280x720"};

struct Part {
  std::string path;
  platform::Rect r;
  const platform::Clip* clip = nullptr;
};

// The shown clips that answer a press, with their stage bounds. A clip as tall
// as the stage is a tap area or a dialog's backdrop, not a button.
void pressables(const platform::Clip& c, const std::string& path, std::vector<Part>& out) {
  if (!c.visible) return;
  auto& clip = const_cast<platform::Clip&>(c);
  if (!clip.onPress.empty() || !clip.onRelease.empty()) {
    auto r = c.bounds(nullptr);
    if (r.height < 960) out.push_back({path, r, &c});
  }
  for (auto& child : c.children()) pressables(*child, path + "." + child->name(), out);
}

bool overlaps(const platform::Rect& a, const platform::Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

std::string text(const platform::Rect& r) {
  return "(" + std::to_string(int(r.x)) + ", " + std::to_string(int(r.y)) + ", " + std::to_string(int(r.width)) + ", " +
         std::to_string(int(r.height)) + ")";
}

constexpr double kIconRoom = 16;

// The frames the shell shows around the icon ads that have come.
void iconFrames(const platform::Clip& c, std::vector<Part>& out) {
  if (!c.visible) return;
  const std::string& n = c.name();
  if (n.size() == 5 && n.starts_with("waku") && n[4] >= '1' && n[4] <= '4')
    out.push_back({"icon frame " + n.substr(4), c.bounds(nullptr)});
  for (auto& child : c.children()) iconFrames(*child, out);
}

// Where the maker's ads take the presses: every slot's web view that is on
// the display, as the slots place them, once their pages have come.
std::vector<Part> adBands(AdGame& g) {
  {
    platform::DeferFrees call(g.main().stage());
    for (auto* v : g.views().at("http://ads.test/ad/"))
      if (v->loading()) v->complete("Ad");
  }
  g.frames(1);
  std::vector<Part> out;
  murko::Main& m = g.main();
  std::pair<const char*, murko::Ad*> slots[] = {{"footer ad", m.ads().ad_fotter.get()},
                                                {"icon ad 1", m.ads().ad_icon1.get()},
                                                {"icon ad 2", m.ads().ad_icon2.get()},
                                                {"icon ad 3", m.ads().ad_icon3.get()},
                                                {"icon ad 4", m.ads().ad_icon4.get()}};
  for (auto [name, slot] : slots) {
    if (!slot || !slot->webView) continue;
    auto r = slot->webView->viewport();
    if (r.width > 0 && r.height > 0 && r.y + r.height > -500) out.push_back({name, r});
  }
  iconFrames(m.stage(), out);
  // An icon and its frame need room around them to read as apart from what is beside them.
  for (auto& b : out)
    if (b.path != "footer ad")
      b.r = {b.r.x - kIconRoom, b.r.y - kIconRoom, b.r.width + 2 * kIconRoom, b.r.height + 2 * kIconRoom};
  return out;
}

// No button of what is on screen lies under an ad; `readable` names parts
// that must also read whole beside the ads (a sign, a panel).
void expectClearOfAds(AdGame& g, const std::string& state, std::vector<std::string> readable = {}) {
  auto bands = adBands(g);
  std::vector<Part> found;
  pressables(g.main().stage(), state, found);
  EXPECT_FALSE(found.empty()) << state;
  auto* scene = g.main().liveScene();
  for (auto& name : readable) {
    auto* c = scene ? scene->find(name) : nullptr;
    ASSERT_NE(c, nullptr) << state << ": no " << name;
    found.push_back({state + " " + name, c->bounds(nullptr)});
  }
  for (auto& p : found)
    for (auto& b : bands)
      EXPECT_FALSE(overlaps(p.r, b.r)) << p.path << " " << text(p.r) << " is under the " << b.path << " " << text(b.r);
}

std::vector<std::string> options(const std::string& screen) {
  return {"--scripted-http", "--server", "http://ads.test", "--screen", screen};
}

using Seeds = std::vector<std::pair<std::string, double>>;

Seeds japanOpen() {
  Seeds s{{"Next_Area_Jpn", 10}, {"storyView", 1}, {"stock", 123456}};
  for (int n = 2; n <= 10; ++n) s.push_back({"standBy" + std::to_string(n), 1});
  return s;
}

Seeds worldOpen() {
  Seeds s = japanOpen();
  s.push_back({"Next_Area_Wrd", 11});
  for (int n = 11; n <= 19; ++n) s.push_back({"standBy" + std::to_string(n), 1});
  return s;
}

murko::MapScene* mapOf(AdGame& g) { return dynamic_cast<murko::MapScene*>(g.main().liveScene()); }

}  // namespace

// The maker's footer ad is a web view over the display's bottom edge: it takes
// every press there, so no button of the battle or the news viewer may sit under it.
TEST(FooterBand, NoButtonOfTheBattleOrTheNewsViewerSitsUnderTheFooterAd) {
  for (std::string screen : kScreens) {
    SCOPED_TRACE(screen);
    {
      AdGame g({{"stock", 10}}, options(screen));
      g.main().nav().toBattle(2);
      g.frames(60);
      ASSERT_NE(g.main().live<murko::BattleScene>(), nullptr);
      expectClearOfAds(g, "battle", {"help_btn"});
      g.run("tap-on help_btn");
      g.frames(2);
      expectClearOfAds(g, "battle help");
    }
    {
      AdGame g({{"storyView", 1}, {"pushFlg", 1}}, options(screen));
      g.main().nav().toJapan();
      g.frames(12);
      auto* map = mapOf(g);
      ASSERT_NE(map, nullptr);
      auto* news = map->newsViewer();
      ASSERT_NE(news, nullptr);
      map->callNewsPOP(1);  // a report, played through its sandstorm
      g.frames(40);
      expectClearOfAds(g, "news");
      map->callNewsPOP(0);
      ASSERT_EQ(news->find("videoBox")->x, 0);
      expectClearOfAds(g, "news list");
    }
  }
}

namespace {

// Every scene and what it opens over itself, each reached from a seeded record.
struct SceneCase {
  const char* state;
  Seeds seeds;
  std::function<void(AdGame&)> reach;
  std::vector<std::string> readable;  // parts that must read whole beside the ads
};

std::vector<SceneCase> sceneCases() {
  auto tapOn = [](AdGame& g, const std::string& path) {
    g.run("tap-on " + path);
    g.frames(2);
  };
  auto scrollTo = [](double x) {
    return [x](AdGame& g) {
      g.main().nav().toWorld();
      g.frames(12);
      g.main().liveScene()->find("MAP")->x = x;
    };
  };
  return {
      {"title", {}, [](AdGame& g) { g.frames(2); }, {"start_btn"}},
      {"opening",
       {},
       [](AdGame& g) {
         g.main().nav().toStory(1);
         g.frames(60);
       },
       {}},
      {"japan map",
       japanOpen(),
       [](AdGame& g) {
         g.main().nav().toJapan(3);
         g.frames(12);
       },
       {"data_btn"}},
      {"japan map, an army waits",
       {{"Next_Area_Jpn", 6}, {"storyView", 1}, {"standBy6", 1}},
       [](AdGame& g) {
         g.main().nav().toJapan(6);
         g.frames(12);
       },
       {}},
      {"japan map help",
       japanOpen(),
       [=](AdGame& g) {
         g.main().nav().toJapan();
         g.frames(12);
         tapOn(g, "menu_box.help_btn");
       },
       {}},
      {"japan map win notice",
       [] {
         auto s = japanOpen();
         s.push_back({"noticeFlg", 1});
         return s;
       }(),
       [](AdGame& g) {
         g.main().nav().toJapan(9);
         // The notice takes a press once its short wait is over.
         g.frames(36);
       },
       {}},
      {"japan map ending notice",
       [] {
         auto s = worldOpen();
         s.push_back({"Area_Norma9", 200});
         for (int n = 1; n <= 18; ++n)
           if (n != 9) s.push_back({"Area_Comp" + std::to_string(n), 1});
         s.push_back({"ALL_COMPLETE", 1});
         return s;
       }(),
       [](AdGame& g) {
         g.main().nav().toJapan();
         g.frames(14);
       },
       {}},
      {"own-apps page",
       japanOpen(),
       [=](AdGame& g) {
         g.main().nav().toJapan();
         g.frames(12);
         tapOn(g, "osusume_btn");
         g.frames(2);
       },
       {}},
      {"world map, west", worldOpen(), scrollTo(680), {"data_btn"}},
      {"world map, middle", worldOpen(), scrollTo(328), {}},
      {"world map, east", worldOpen(), scrollTo(-40), {}},
      {"world map help",
       worldOpen(),
       [=](AdGame& g) {
         g.main().nav().toWorld();
         g.frames(12);
         tapOn(g, "menu_box.help_btn");
       },
       {}},
      {"area",
       japanOpen(),
       [](AdGame& g) {
         g.main().nav().toGame(1);
         g.frames(30);
       },
       {"Stock_Box", "osusume_btn"}},
      {"area help",
       japanOpen(),
       [=](AdGame& g) {
         g.main().nav().toGame(1);
         g.frames(30);
         tapOn(g, "menu_box.help_btn");
       },
       {"help.sheet"}},
      {"shop",
       japanOpen(),
       [](AdGame& g) {
         g.main().nav().toShop(1, 1);
         g.frames(12);
       },
       {"major_data.sign_txt", "major_data.stock_bar"}},
      {"shop dialog",
       japanOpen(),
       [=](AdGame& g) {
         g.main().nav().toShop(1, 1);
         g.frames(12);
         tapOn(g, "Item4");
       },
       {}},
      {"records",
       japanOpen(),
       [](AdGame& g) {
         g.main().nav().toData(1, 1);
         g.frames(12);
       },
       {}},
      // The fight, once the start's notice is closed, and what it opens.
      {"battle",
       japanOpen(),
       [=](AdGame& g) {
         g.main().nav().toBattle(2);
         g.frames(300);
         tapOn(g, "notice_pop");
       },
       {"help_btn"}},
      {"battle help",
       japanOpen(),
       [=](AdGame& g) {
         g.main().nav().toBattle(2);
         g.frames(300);
         tapOn(g, "notice_pop");
         tapOn(g, "help_btn");
       },
       {}},
      {"battle escape question",
       japanOpen(),
       [=](AdGame& g) {
         g.main().nav().toBattle(2);
         g.frames(300);
         tapOn(g, "notice_pop");
         tapOn(g, "Esc_btn");
       },
       {}},
      {"news list",
       japanOpen(),
       [](AdGame& g) {
         g.main().nav().toJapan();
         g.frames(12);
         mapOf(g)->callNewsPOP(0);
         g.frames(2);
       },
       {}},
      // Past the sandstorm's sound, during which the viewer takes no press.
      {"news report",
       japanOpen(),
       [](AdGame& g) {
         g.main().nav().toJapan();
         g.frames(12);
         mapOf(g)->callNewsPOP(1);
         g.frames(120);
       },
       {}},
      {"area, the rush ready",
       [] {
         auto s = japanOpen();
         s.push_back({"LAST_RUSH_TIME", 1});
         return s;
       }(),
       [](AdGame& g) {
         g.main().nav().toGame(1);
         g.frames(30);
       },
       {}},
  };
}

}  // namespace

// Every scene and what it opens over itself, with the footer and the icon ads
// the scene places: nothing a player needs to press lies under one of them.
TEST(FooterBand, NoButtonOfAnySceneSitsUnderTheMakersAds) {
  const auto cases = sceneCases();
  for (std::string screen : kScreens)
    for (auto& c : cases) {
      SCOPED_TRACE(screen + " " + c.state);
      auto seeds = c.seeds;
      AdGame g(seeds, options(screen));
      // The title starts first: a first launch opens no full-screen ad over what follows.
      g.frames(12);
      c.reach(g);
      expectClearOfAds(g, c.state, c.readable);
    }
}

namespace {

void shownTexts(const platform::Clip& c, const platform::Clip* skip, std::vector<const platform::Clip*>& out) {
  if (!c.visible || &c == skip) return;
  if (auto* t = c.textContent(); t && !t->text.empty()) out.push_back(&c);
  for (auto& child : c.children()) shownTexts(*child, skip, out);
}

}  // namespace

// Where there is a keyboard every help sheet says what the keys do, on the
// display, clear of the ads and of the sheet's own texts; a phone's has no keys.
TEST(FooterBand, EveryHelpSheetSaysTheKeysWhereThereIsAKeyboard) {
  struct Case {
    const char* state;
    std::function<void(AdGame&)> reach;
  };
  const std::vector<Case> cases = {
      {"japan map", [](AdGame& g) { g.main().nav().toJapan(); }},
      {"world map", [](AdGame& g) { g.main().nav().toWorld(); }},
      {"area",
       [](AdGame& g) {
         g.main().nav().toGame(1);
         g.frames(18);
       }},
      // The help button answers once the start's notice is closed.
      {"battle",
       [](AdGame& g) {
         g.main().nav().toBattle(2);
         g.frames(300);
         g.run("tap-on notice_pop");
         g.frames(4);
       }},
  };
  for (std::string screen : kScreens)
    for (auto& c : cases)
      for (bool keyboard : {true, false}) {
        SCOPED_TRACE(screen + " " + c.state + (keyboard ? ", keyboard" : ", touch only"));
        AdGame g(worldOpen(), options(screen));
        g.main().platform().device.keyboard = keyboard;
        g.frames(12);
        c.reach(g);
        g.frames(12);
        g.run("key F1");
        g.frames(2);
        auto* help = g.main().liveScene()->find("help");
        ASSERT_NE(help, nullptr);
        ASSERT_TRUE(help->visible);
        auto* keys = help->find("keys");
        ASSERT_NE(keys, nullptr);
        EXPECT_EQ(keys->visible, keyboard);
        if (!keyboard) continue;
        murko::Main& m = g.main();
        platform::Rect display{(m.settings().stageWidth - m.visibleArea().width) / 2.0,
                               (m.settings().stageHeight - m.visibleArea().height) / 2.0, double(m.visibleArea().width),
                               double(m.visibleArea().height)};
        auto k = keys->bounds(nullptr);
        EXPECT_TRUE(k.x >= display.x && k.y >= display.y && k.x + k.width <= display.x + display.width &&
                    k.y + k.height <= display.y + display.height)
            << text(k) << " beyond the display " << text(display);
        std::vector<const platform::Clip*> own, sheet;
        shownTexts(*keys, nullptr, own);
        shownTexts(*help, keys, sheet);
        EXPECT_EQ(own.size(), 2u);
        for (auto* a : own)
          for (auto* b : sheet)
            EXPECT_FALSE(overlaps(a->bounds(nullptr), b->bounds(nullptr)))
                << a->textContent()->text << " meets " << b->textContent()->text;
        expectClearOfAds(g, c.state + std::string(" help"));
      }
}

namespace {

// What opens over a scene and takes the presses beneath it.
const std::set<std::string, std::less<>> kPopUps{"help",     "notice_pop", "check_pop", "battle_pop",
                                                 "Appjisha", "Zengamen",   "newsPop"};

// The whole stage as the driver prints it.
std::string treeOf(AdGame& g) {
  auto from = g.out.str().size();
  g.run("print-tree /");
  return g.out.str().substr(from);
}

// Runs the frames that follow a press (or none) and says what sounds and
// addresses they brought, other than the click and the ads' own reloads.
std::vector<std::string> afterwards(AdGame& g, bool& clicked) {
  g.frames(2);
  auto from = g.out.str().size();
  g.run("print-sounds");
  g.run("print-requests");
  std::istringstream said(g.out.str().substr(from));
  std::vector<std::string> out;
  for (std::string line; std::getline(said, line);) {
    if (line.starts_with("SOUND ClickSound ")) clicked = true;
    else if (line.starts_with("SOUND ") || line.starts_with("OPEN ") ||
             (line.starts_with("WEBVIEW ") && line.find("/ad/murko/") == std::string::npos))
      out.push_back(line);
  }
  return out;
}

}  // namespace

// With the maker's ads shown, every pressable part of every scene and of what
// it opens, pressed at its own centre as a finger would, acts: two frames on,
// the scene has switched, the stage differs from the same game left alone (a
// pop-up opened, a button flipped, the zombie set off), or an address, a page
// or a sound other than the click began.
TEST(FooterBand, EveryButtonOfEverySceneActsWhenPressedAtItsCentreBesideTheAds) {
  // Presses that rightly change nothing: the help button while its sheet is
  // already open, the rush button while the rush cools down, the way back to
  // the list (greyed) while a report plays by itself.
  const std::set<std::string, std::less<>> idle{
      "japan map help.Main.Japan.menu_box.help_btn", "world map help.Main.World.menu_box.help_btn",
      "area.Main.GameScene.rush_btn", "news report.Main.Japan.newsPop.video_btn"};
  const auto cases = sceneCases();
  int pressed = 0;
  for (std::string screen : kScreens)
    for (auto& c : cases) {
      std::vector<Part> parts;
      std::string alone;
      std::vector<std::string> aloneSaid;
      {
        AdGame g(c.seeds, options(screen));
        g.frames(12);
        c.reach(g);
        adBands(g);
        pressables(g.main().stage(), c.state, parts);
        // Only what is on the display: parked parts are out of a finger's reach,
        // and only what a finger there reaches: a part under a pop-up is not
        // pressed, but no other part may take a part's middle.
        murko::Main& m = g.main();
        double left = (m.settings().stageWidth - m.visibleArea().width) / 2.0,
               top = (m.settings().stageHeight - m.visibleArea().height) / 2.0;
        std::erase_if(parts, [&](const Part& p) {
          double x = p.r.x + p.r.width / 2, y = p.r.y + p.r.height / 2;
          if (x < left || x > left + m.visibleArea().width || y < top || y > top + m.visibleArea().height) return true;
          const platform::Clip* hit = m.stage().hitTest(x, y);
          for (auto* c = hit; c; c = c->parent()) {
            if (c == p.clip) return false;
            if (kPopUps.count(c->name())) return true;
          }
          ADD_FAILURE() << screen << " " << p.path << ": its middle (" << x << ", " << y << ") is taken by "
                        << (hit ? hit->name() : "nothing");
          return true;
        });
        bool clicked = false;
        g.run("print-sounds");
        g.run("print-requests");
        aloneSaid = afterwards(g, clicked);
        alone = treeOf(g);
      }
      for (auto& p : parts) {
        SCOPED_TRACE(screen + " " + p.path);
        // A fresh game for each press: what one press opens would cover the next.
        AdGame g(c.seeds, options(screen));
        g.frames(12);
        c.reach(g);
        adBands(g);
        murko::Scene* before = g.main().liveScene();
        g.run("print-sounds");
        g.run("print-requests");
        double x = p.r.x + p.r.width / 2, y = p.r.y + p.r.height / 2;
        g.run("tap " + std::to_string(x) + " " + std::to_string(y));
        bool clicked = false;
        auto said = afterwards(g, clicked);
        bool acted = g.main().liveScene() != before || said != aloneSaid || treeOf(g) != alone;
        if (idle.count(p.path)) EXPECT_FALSE(acted) << p.path << " acts now: take it off the list of idle presses";
        else
          EXPECT_TRUE(acted) << p.path << " pressed at its centre (" << x << ", " << y << ") did nothing"
                             << (clicked ? " but click" : "");
        ++pressed;
      }
    }
  EXPECT_GT(pressed, 500);
}

// With no server no footer ad ever comes: the maps' menu then stands on the
// display's bottom edge instead of above the ad's empty bed.
TEST(FooterBand, WithNoServerTheMapsMenuStandsOnTheDisplaysBottomEdge) {
  for (std::string screen : kScreens)
    for (bool world : {false, true}) {
      SCOPED_TRACE(screen + (world ? " world map" : " japan map"));
      AdGame g(worldOpen(), {"--screen", screen});
      g.frames(12);
      if (world) g.main().nav().toWorld();
      else g.main().nav().toJapan();
      g.frames(12);
      murko::Main& m = g.main();
      double bottom = (m.settings().stageHeight + m.visibleArea().height) / 2.0;
      auto* menu = m.liveScene()->find("menu_box");
      ASSERT_NE(menu, nullptr);
      double lowest = 0;
      for (const char* name : {"world_btn", "news_btn", "shop_btn", "sound_btn", "help_btn"}) {
        auto r = menu->find(name)->bounds(nullptr);
        EXPECT_LE(r.y + r.height, bottom) << name << " " << text(r);
        lowest = std::max(lowest, r.y + r.height);
      }
      EXPECT_LT(bottom - lowest, 40) << "an empty strip of " << bottom - lowest << " under the menu";
      auto bar = menu->bounds(nullptr);
      EXPECT_GE(bar.y + bar.height, bottom) << "the bar ends above the display's bottom edge " << text(bar);
    }
}
