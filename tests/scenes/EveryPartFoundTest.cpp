/*
 * Runs each listed scene on four display shapes and fails if the game reports a missing part on
 * standard error. The report is the only signal: the test captures the stream around a whole
 * session, then searches it for the phrase the game uses. Changing that wording in the game would
 * make this test pass without checking anything.
 */
#include <gtest/gtest.h>

#include <functional>

#include "GameSession.hpp"
#include "shell/Main.hpp"

namespace {

// Every scene, started by the gate and played a little, on every display
// shape: a part a scene needs and its layout lacks is told on standard error
// ("murko: Japan has no menu_box.world_btn") and fails here.
struct Start {
  const char* name;
  Seeds seeds;
  std::function<void(murko::Main&)> go;
};

const Seeds kWorldOpen = {{"Next_Area_Jpn", 10}, {"Next_Area_Wrd", 4}, {"standBy10", 1},
                          {"standBy11", 1},      {"storyView", 1},     {"stock", 5000}};

std::vector<Start> starts() {
  return {
      {"the title", {}, [](murko::Main&) {}},
      {"the opening", {}, [](murko::Main& m) { m.nav().toStory(1); }},
      {"the Japan map", {{"Next_Area_Jpn", 4}, {"standBy4", 1}}, [](murko::Main& m) { m.nav().toJapan(); }},
      {"the Japan map's news", {{"Next_Area_Jpn", 4}, {"news_playFlg", 3}}, [](murko::Main& m) { m.nav().toJapan(); }},
      {"the world map", kWorldOpen, [](murko::Main& m) { m.nav().toWorld(); }},
      {"an area of Japan", {{"Next_Area_Jpn", 4}}, [](murko::Main& m) { m.nav().toGame(3); }},
      {"a country", kWorldOpen, [](murko::Main& m) { m.nav().toGame(11); }},
      {"a battle in Japan", {{"Next_Area_Jpn", 4}, {"stock", 5000}}, [](murko::Main& m) { m.nav().toBattle(4); }},
      {"a battle in the world", kWorldOpen, [](murko::Main& m) { m.nav().toBattle(12); }},
      {"the shop", {{"stock", 5000}}, [](murko::Main& m) { m.nav().toShop(1); }},
      {"the records", {}, [](murko::Main& m) { m.nav().toData(1); }},
  };
}

}  // namespace

TEST(EveryPartFound, EverySceneOnEveryShapeFindsEveryPartItNeeds) {
  for (const char* shape : {"640x960", "640x1136", "768x1024", "1280x720"}) {
    for (const Start& s : starts()) {
      // Capture begins before the session is built, so complaints from the title's own layout
      // count as well. The session sits in an inner block and is destroyed before the text is
      // collected, which brings in anything printed during teardown.
      testing::internal::CaptureStderr();
      {
        GameSession g(s.seeds, {"--screen", shape});
        // The title runs for 30 frames before the switch, and the chosen scene then gets 60 of its
        // own.
        g.frames(30);
        s.go(g.main());
        g.frames(60);
      }
      std::string err = testing::internal::GetCapturedStderr();
      EXPECT_EQ(err.find("has no"), std::string::npos) << s.name << " on " << shape << ":\n" << err;
    }
  }
}
