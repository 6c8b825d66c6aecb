/*
 * Checks the records screen, both through its static helpers, which turn numbers into a title, a
 * time or a split line, and through the texts it shows for a seeded record. Records opens the
 * screen as soon as the session is built, so most tests read clips at once without running frames.
 * Tests that compare records build several sessions side by side, each with its own driver and
 * clips.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "Driver.hpp"
#include "GameSession.hpp"
#include "common/TextFit.hpp"
#include "scenes/side/DataScene.hpp"

using murko::DataScene;

namespace {

struct Records : GameSession {
  explicit Records(const Seeds& seeds = {}) : GameSession(seeds) { main().nav().toData(1, 3); }
};

}  // namespace

TEST(DataScene, ANewRecordShowsTheFirstTitleAndZeroes) {
  Records r;
  EXPECT_EQ(r.text("shougou_txt"), "ただのゾンビ");
  EXPECT_EQ(r.text("kaihou_txt"), "エリア開放率\u30006％");
  EXPECT_EQ(r.text("complete_txt"), "完全感染済みエリア数\u30000ヶ所");
  EXPECT_EQ(r.text("rush_cnt_txt"), "フィーバー突入回数 0回");
  EXPECT_EQ(r.text("get_allZombie_txt"), "0体");
  EXPECT_EQ(r.text("playTime_txt"), "プレイ時間\u300000:00:00");
}

TEST(DataScene, TheLastRuleThatHoldsChoosesTheTitle) {
  struct Case {
    int clear, items, walkUP, rushes, expected;
  };
  // The columns follow the struct: clear, items, walkUP, rushes, then the expected title number.
  // That number need not grow with progress: 3 items with walkUP 3 give 9 at clear 1 but 7 at
  // clear 14. Moving a rule changes which one wins where several hold.
  for (const Case& c : std::vector<Case>{{1, 0, 0, 0, 1},
                                         {4, 0, 0, 0, 2},
                                         {7, 0, 0, 0, 3},
                                         {5, 3, 0, 0, 4},
                                         {11, 0, 0, 0, 5},
                                         {5, 6, 0, 0, 6},
                                         {1, 3, 3, 0, 9},
                                         {14, 3, 3, 0, 7},
                                         {16, 6, 0, 0, 8},
                                         {19, 0, 0, 50, 12},
                                         {5, 0, 0, 50, 10},
                                         {18, 9, 3, 0, 11}})
    EXPECT_EQ(DataScene::shougouNo(c.clear, c.items, c.walkUP, c.rushes), c.expected)
        << c.clear << " " << c.items << " " << c.walkUP << " " << c.rushes;
}

TEST(DataScene, RecordsAreReadFromTheRecord) {
  // Next_Area_Jpn names the next area, so 6 means 5 cleared, and the three upgrades at 1 each add
  // up to 3 items. The zombie total is above the 32-bit range, so a narrower count on the way to
  // the text would show here.
  Records r({{"Next_Area_Jpn", 6},
             {"bonus", 1},
             {"rushUP", 1},
             {"walkUP", 1},
             {"totalZombie", 5000000001},
             {"rushCounter", 7},
             {"Area_Comp1", 1},
             {"Area_Comp2", 1}});
  auto& scene = *r.main().live<murko::DataScene>();
  EXPECT_EQ(scene.clear_joukyou, 5);
  EXPECT_EQ(scene.got_item, 3);
  EXPECT_EQ(r.text("shougou_txt"), "死を恐れぬモノ");
  EXPECT_EQ(r.text("get_allZombie_txt"), "5,000,000,001体");
  EXPECT_EQ(r.text("complete_txt"), "完全感染済みエリア数\u30002ヶ所");
  EXPECT_EQ(r.text("rush_cnt_txt"), "フィーバー突入回数 7回");
  Records all({{"Next_Area_Jpn", 10}, {"Next_Area_Wrd", 11}});
  EXPECT_EQ(all.text("kaihou_txt"), "エリア開放率\u3000100％");
}

TEST(DataScene, PlayTimeIsWrittenAsHoursMinutesSeconds) {
  // 3725 is 1 × 3600 + 2 × 60 + 5. Hours are padded to two digits but may grow past them: 360000
  // seconds are 100 hours, not days.
  EXPECT_EQ(DataScene::playTimeText(3725), "01:02:05");
  EXPECT_EQ(DataScene::playTimeText(360000), "100:00:00");
  Records r({{"play_jikan", 3725}});
  EXPECT_EQ(r.text("playTime_txt"), "プレイ時間\u300001:02:05");
  r.frames(25);  // one count of play time, shown without leaving
  EXPECT_EQ(r.text("playTime_txt"), "プレイ時間\u300001:02:06");
}

TEST(DataScene, BackLeadsToWhereTheScreenWasCalledFrom) {
  Records r;
  r.frames(10);
  r.tapOn("menu_box.back_btn");
  r.run("expect-scene Japan");
}

TEST(DataScene, EveryLineShowsItsValueInOneColumnAtTheRight) {
  Records r({{"Next_Area_Jpn", 6}, {"rushCounter", 123}, {"Area_Comp1", 1}, {"play_jikan", 360000}});
  // Negative means no edge has been seen yet; the first line sets it and the others must match it
  // exactly.
  double right = -1;
  for (const char* name : {"kaihou_txt", "complete_txt", "rush_cnt_txt", "playTime_txt"}) {
    SCOPED_TRACE(name);
    const std::string base = name;
    auto* whole = r.driver->clip(base);
    auto* label = r.driver->clip(base + "_label");
    auto* value = r.driver->clip(base + "_value");
    ASSERT_TRUE(whole && label && value);
    EXPECT_FALSE(whole->visible) << "the line shows as its two parts";
    // The hidden clip keeps the full text and serves as the source for both parts, so the expected
    // halves come from the same splitter the scene offers.
    auto [l, v] = DataScene::splitLine(whole->text());
    EXPECT_EQ(label->text(), l);
    EXPECT_EQ(value->text(), v);
    EXPECT_FALSE(v.empty());
    ASSERT_NE(value->textContent(), nullptr);
    EXPECT_EQ(value->textContent()->align, platform::TextAlign::Right);
    const double edge = value->x + value->textContent()->width;
    if (right < 0) right = edge;
    EXPECT_EQ(edge, right) << "every value ends at the same edge";
  }
  // Literal results pin the splitter itself, which the loop can't do. The two lines differ in
  // their separator, a plain space here and U+3000 in the next.
  EXPECT_EQ(DataScene::splitLine("フィーバー突入回数 123回").second, "123回");
  EXPECT_EQ(DataScene::splitLine("プレイ時間\u3000100:00:00").second, "100:00:00");
}

TEST(DataScene, EveryRankTitleFitsTheOneTitleFieldAtItsOwnSize) {
  Records first;
  auto* field = first.driver->clip("shougou_txt");
  ASSERT_NE(field, nullptr);
  // A copy, so the later sessions are compared with the field as the first title left it.
  const platform::TextContent layout = *field->textContent();
  const double x = field->x, y = field->y;
  for (std::size_t n = 1; n < first.main().live<murko::DataScene>()->shougouArray.size(); ++n) {
    const std::string& title = first.main().live<murko::DataScene>()->shougouArray[n];
    SCOPED_TRACE(title);
    // Getting the starting size back means the title needs no shrinking. Index 0 is passed over,
    // as the title numbers tested above start at 1.
    EXPECT_EQ(murko::TextFit::fittingSize(title, layout.size, layout.width, layout.outlineWidth), layout.size);
  }
  // The highest title, shown: the field has not moved or shrunk.
  Records last({{"Next_Area_Jpn", 10}, {"Next_Area_Wrd", 11}, {"ALL_COMPLETE", 1}});
  auto* shown = last.driver->clip("shougou_txt");
  EXPECT_EQ(shown->text(), "神");
  // Three upgrades at 3 each make 9 items, which leads to the long title, the one most likely to
  // force a move or a smaller size.
  Records longest({{"Next_Area_Jpn", 10}, {"Next_Area_Wrd", 10}, {"bonus", 3}, {"walkUP", 3}, {"rushUP", 3}});
  shown = longest.driver->clip("shougou_txt");
  EXPECT_EQ(shown->text(), "死皇帝\u3000ゾンビーヌ・アヴァヴァI世");
  EXPECT_EQ(shown->x, x);
  EXPECT_EQ(shown->y, y);
  EXPECT_EQ(shown->textContent()->size, layout.size);
  EXPECT_EQ(shown->textContent()->width, layout.width);
}
