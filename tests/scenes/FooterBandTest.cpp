#include <gtest/gtest.h>

#include <functional>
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
};

// The shown clips that answer a press, with their stage bounds. A clip as tall
// as the stage is a tap area or a dialog's backdrop, not a button.
void pressables(const platform::Clip& c, const std::string& path, std::vector<Part>& out) {
  if (!c.visible) return;
  auto& clip = const_cast<platform::Clip&>(c);
  if (!clip.onPress.empty() || !clip.onRelease.empty()) {
    auto r = c.bounds(nullptr);
    if (r.height < 960) out.push_back({path, r});
  }
  for (auto& child : c.children()) pressables(*child, path + "." + child->name(), out);
}

bool overlaps(const platform::Rect& a, const platform::Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

std::string text(const platform::Rect& r) {
  return "(" + std::to_string(int(r.x)) + ", " + std::to_string(int(r.y)) + ", " + std::to_string(int(r.width)) +
         ", " + std::to_string(int(r.height)) + ")";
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
  std::pair<const char*, murko::Ad*> slots[] = {{"footer ad", m.ad_fotter.get()}, {"icon ad 1", m.ad_icon1.get()},
                                                {"icon ad 2", m.ad_icon2.get()}, {"icon ad 3", m.ad_icon3.get()},
                                                {"icon ad 4", m.ad_icon4.get()}};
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
      g.main().toBattle(2);
      g.frames(60);
      ASSERT_NE(g.main().live<murko::BattleScene>(), nullptr);
      expectClearOfAds(g, "battle", {"help_btn"});
      g.run("tap-on help_btn");
      g.frames(2);
      expectClearOfAds(g, "battle help");
    }
    {
      AdGame g({{"storyView", 1}, {"pushFlg", 1}}, options(screen));
      g.main().toJapan();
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

// Every scene and what it opens over itself, with the footer and the icon ads
// the scene places: nothing a player needs to press lies under one of them.
TEST(FooterBand, NoButtonOfAnySceneSitsUnderTheMakersAds) {
  struct Case {
    const char* state;
    Seeds seeds;
    std::function<void(AdGame&)> reach;
    std::vector<std::string> readable;
  };
  auto tapOn = [](AdGame& g, const std::string& path) {
    g.run("tap-on " + path);
    g.frames(2);
  };
  auto scrollTo = [](double x) {
    return [x](AdGame& g) {
      g.main().toWorld();
      g.frames(12);
      g.main().liveScene()->find("MAP")->x = x;
    };
  };
  const std::vector<Case> cases = {
      {"title", {}, [](AdGame& g) { g.frames(2); }, {"start_btn"}},
      {"opening", {}, [](AdGame& g) {
         g.main().toStory(1);
         g.frames(60);
       }, {}},
      {"japan map", japanOpen(), [](AdGame& g) {
         g.main().toJapan(3);
         g.frames(12);
       }, {"data_btn"}},
      {"japan map, an army waits", {{"Next_Area_Jpn", 6}, {"storyView", 1}, {"standBy6", 1}},
       [](AdGame& g) {
         g.main().toJapan(6);
         g.frames(12);
       }, {}},
      {"japan map help", japanOpen(), [&](AdGame& g) {
         g.main().toJapan();
         g.frames(12);
         tapOn(g, "menu_box.help_btn");
       }, {}},
      {"japan map win notice", [] {
         auto s = japanOpen();
         s.push_back({"noticeFlg", 1});
         return s;
       }(), [](AdGame& g) {
         g.main().toJapan(9);
         g.frames(12);
       }, {}},
      {"japan map ending notice", [] {
         auto s = worldOpen();
         s.push_back({"Area_Norma9", 200});
         for (int n = 1; n <= 18; ++n)
           if (n != 9) s.push_back({"Area_Comp" + std::to_string(n), 1});
         s.push_back({"ALL_COMPLETE", 1});
         return s;
       }(), [](AdGame& g) {
         g.main().toJapan();
         g.frames(14);
       }, {}},
      {"own-apps page", japanOpen(), [&](AdGame& g) {
         g.main().toJapan();
         g.frames(12);
         tapOn(g, "osusume_btn");
         g.frames(2);
       }, {}},
      {"world map, west", worldOpen(), scrollTo(680), {"data_btn"}},
      {"world map, middle", worldOpen(), scrollTo(328), {}},
      {"world map, east", worldOpen(), scrollTo(-40), {}},
      {"world map help", worldOpen(), [&](AdGame& g) {
         g.main().toWorld();
         g.frames(12);
         tapOn(g, "menu_box.help_btn");
       }, {}},
      {"area", japanOpen(), [](AdGame& g) {
         g.main().toGame(1);
         g.frames(30);
       }, {"Stock_Box", "osusume_btn"}},
      {"area help", japanOpen(), [&](AdGame& g) {
         g.main().toGame(1);
         g.frames(30);
         tapOn(g, "menu_box.help_btn");
       }, {"help.sheet"}},
      {"shop", japanOpen(), [](AdGame& g) {
         g.main().toShop(1, 1);
         g.frames(12);
       }, {"major_data.sign_txt", "major_data.stock_bar"}},
      {"shop dialog", japanOpen(), [&](AdGame& g) {
         g.main().toShop(1, 1);
         g.frames(12);
         tapOn(g, "Item4");
       }, {}},
      {"records", japanOpen(), [](AdGame& g) {
         g.main().toData(1, 1);
         g.frames(12);
       }, {}},
  };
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
