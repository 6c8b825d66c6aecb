#include <gtest/gtest.h>

#include "overlays/AdGame.hpp"
#include "scenes/battle/BattleScene.hpp"
#include "scenes/maps/MapScene.hpp"
#include "shell/Scene.hpp"

namespace {

struct Pressable {
  std::string path;
  platform::Rect r;
};

// The shown clips that answer a press, with their stage bounds. A clip as tall
// as the stage is a tap area or a dialog's backdrop, not a button.
void pressables(const platform::Clip& c, const std::string& path, std::vector<Pressable>& out) {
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

void expectClearOfFooter(AdGame& g, const platform::Clip& scene, const std::string& state) {
  murko::Ad& f = *g.main().ad_fotter;
  platform::Rect band{double(f.adX), double(f.adY), double(f.adW), double(f.adH)};
  std::vector<Pressable> found;
  pressables(scene, state, found);
  EXPECT_FALSE(found.empty()) << state;
  for (auto& p : found)
    EXPECT_FALSE(overlaps(p.r, band)) << p.path << " (" << p.r.x << ", " << p.r.y << ", " << p.r.width << ", "
                                      << p.r.height << ") is under the footer ad at y " << band.y;
}

}  // namespace

// The maker's footer ad is a web view over the display's bottom edge: it takes
// every press there, so no button of the battle or the news viewer may sit under it.
TEST(FooterBand, NoButtonOfTheBattleOrTheNewsViewerSitsUnderTheFooterAd) {
  for (std::string screen : {"640x960", "640x1136", "768x1024", "1280x720"}) {
    SCOPED_TRACE(screen);
    {
      AdGame g({{"stock", 10}}, {"--scripted-http", "--server", "http://ads.test", "--screen", screen});
      g.main().toBattle(2);
      g.frames(60);
      ASSERT_NE(g.main().live<murko::BattleScene>(), nullptr);
      expectClearOfFooter(g, *g.main().live<murko::BattleScene>(), "battle");
    }
    {
      AdGame g({{"storyView", 1}, {"pushFlg", 1}}, {"--scripted-http", "--server", "http://ads.test", "--screen", screen});
      g.main().toJapan();
      g.frames(12);
      auto* map = dynamic_cast<murko::MapScene*>(g.main().liveScene());
      ASSERT_NE(map, nullptr);
      auto* news = map->newsViewer();
      ASSERT_NE(news, nullptr);
      map->callNewsPOP(1);  // a report, played through its sandstorm
      g.frames(40);
      expectClearOfFooter(g, *news, "news");
      map->callNewsPOP(0);
      ASSERT_EQ(news->find("videoBox")->x, 0);
      expectClearOfFooter(g, *news, "news list");
    }
  }
}
