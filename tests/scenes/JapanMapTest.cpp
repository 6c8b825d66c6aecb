#include <gtest/gtest.h>

#include <string>

#include "GameSession.hpp"
#include "shell/Scene.hpp"

namespace {

bool meet(const platform::Rect& a, const platform::Rect& b) {
  return a.x < b.right() && b.x < a.right() && a.y < b.bottom() && b.y < a.bottom();
}

// The part of a name's box its letters take: as wide as its glyphs, centred.
platform::Rect inked(const platform::Clip& name) {
  int glyphs = 0;
  for (unsigned char c : name.textContent()->text) glyphs += (c & 0xc0) != 0x80;
  auto box = name.bounds(nullptr);
  double mid = box.x + box.width / 2, half = glyphs * name.textContent()->size / 2;
  return {mid - half, box.y, 2 * half, box.height};
}

}  // namespace

// Every region's name reads whole: it lies on no region's mark (the padlock,
// the flag or the skull over a region's centre), on no other name and not
// under the records button, on a portrait, a tall and a wide display.
TEST(JapanMap, ANameLiesOnNoMarkNorOnAnotherName) {
  for (const char* screen : {"640x960", "640x1136", "1280x720"}) {
    SCOPED_TRACE(screen);
    GameSession s({{"Next_Area_Jpn", 4}, {"storyView", 1}}, {"--screen", screen});
    s.frames(10);
    s.tapOn("start_btn");
    s.frames(12);
    ASSERT_EQ(s.main().liveScene()->sceneClass(), std::string("Japan"));
    auto* records = s.clip("data_btn");
    ASSERT_NE(records, nullptr);
    for (int n = 1; n <= 9; ++n) {
      auto* name = s.clip("labels.label" + std::to_string(n));
      ASSERT_TRUE(name && name->textContent()) << "region " << n;
      const auto letters = inked(*name);
      const auto& text = name->textContent()->text;
      for (int j = 1; j <= 9; ++j) {
        for (const char* set : {"kaikin.kaikin", "seiha.seiha", "complete_Jpn.complete"}) {
          auto* mark = s.clip(set + std::to_string(j) + ".mark");
          ASSERT_NE(mark, nullptr) << set << j;
          EXPECT_FALSE(meet(letters, mark->bounds(nullptr))) << text << " on the mark of " << set << j;
        }
        if (j == n) continue;
        auto* other = s.clip("labels.label" + std::to_string(j));
        ASSERT_TRUE(other && other->textContent());
        EXPECT_FALSE(meet(letters, inked(*other))) << text << " on " << other->textContent()->text;
      }
      EXPECT_FALSE(meet(letters, records->bounds(nullptr))) << text << " under the records button";
    }
  }
}
