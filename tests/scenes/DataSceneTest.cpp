#include <gtest/gtest.h>

#include <sstream>

#include "Driver.hpp"
#include "GameSession.hpp"
#include "scenes/side/DataScene.hpp"

using murko::DataScene;

namespace {

struct Records : GameSession {
  explicit Records(const Seeds& seeds = {}) : GameSession(seeds) { main().toData(1, 3); }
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
  for (const Case& c : std::vector<Case>{
           {1, 0, 0, 0, 1}, {4, 0, 0, 0, 2}, {7, 0, 0, 0, 3}, {5, 3, 0, 0, 4}, {11, 0, 0, 0, 5},
           {5, 6, 0, 0, 6}, {1, 3, 3, 0, 9}, {14, 3, 3, 0, 7}, {16, 6, 0, 0, 8}, {19, 0, 0, 50, 12},
           {5, 0, 0, 50, 10}, {18, 9, 3, 0, 11}})
    EXPECT_EQ(DataScene::shougouNo(c.clear, c.items, c.walkUP, c.rushes), c.expected)
        << c.clear << " " << c.items << " " << c.walkUP << " " << c.rushes;
}

TEST(DataScene, RecordsAreReadFromTheRecord) {
  Records r({{"Next_Area_Jpn", 6}, {"bonus", 1}, {"rushUP", 1}, {"walkUP", 1}, {"totalZombie", 5000000001},
             {"rushCounter", 7}, {"Area_Comp1", 1}, {"Area_Comp2", 1}});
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
