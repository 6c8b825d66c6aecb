#include <gtest/gtest.h>

#include <sstream>

#include "Bot.hpp"
#include "TempDir.hpp"
#include "platform/display/Clip.hpp"
#include "scenes/maps/World.hpp"
#include "shell/Main.hpp"
#include "shell/Scene.hpp"

namespace {

struct BotRun {
  TempDir dir;
  std::unique_ptr<bot::Bot> b;
  explicit BotRun(bool buy) {
    bot::BotOptions o;
    o.dataDir = dir.path();
    o.untilJapan = true;
    o.buy = buy;
    b = std::make_unique<bot::Bot>(o);
  }
  double record(const std::string& key) { return b->record(key); }
};

}  // namespace

// A fresh record played through the screen alone: the opening, nine regions
// hunted, eight armies beaten, until the world map shows the army of the
// first country waiting.
TEST(Bot, PlaysTheJapanPhaseToTheWorldMapWithAmericasArmyWaiting) {
  BotRun run(true);
  ASSERT_TRUE(run.b->play());
  std::ostringstream table;
  run.b->report(table);
  std::cout << table.str();
  auto& game = run.b->game();
  ASSERT_STREQ(game.liveScene()->sceneClass(), "World");
  EXPECT_EQ(run.record("Next_Area_Jpn"), 10);
  EXPECT_EQ(run.record("Next_Area_Wrd"), 2);
  EXPECT_EQ(run.record("standBy10"), 1);
  EXPECT_EQ(run.record("storyView"), 1);
  for (int n = 1; n <= 8; ++n) EXPECT_EQ(run.record("Area_Comp" + std::to_string(n)), 1) << "area " << n;
  for (int n = 2; n <= 9; ++n) EXPECT_EQ(run.record("standBy" + std::to_string(n)), 1) << "army " << n;
  // The boss marker stands over アメリカ, button 2 of the world map.
  auto* world = game.live<murko::World>();
  ASSERT_NE(world, nullptr);
  EXPECT_EQ(world->next_area, 2);
  EXPECT_EQ(world->boss_pos, 2);
  auto* boss = run.b->driver().clip("MAP.boss_icon");
  auto* america = run.b->driver().clip("MAP.t2");
  ASSERT_TRUE(boss && america);
  EXPECT_TRUE(boss->visible);
  EXPECT_EQ(boss->x, america->x);
  EXPECT_GT(run.record("rushCounter"), 0) << "the bot waits for its rushes";
  EXPECT_GT(run.record("bonus") + run.record("walkUP") + run.record("rushUP"), 0) << "something was bought";
}

TEST(Bot, WithoutPurchasesBuysNothingAndStillGetsThere) {
  BotRun run(false);
  ASSERT_TRUE(run.b->play());
  EXPECT_EQ(run.record("standBy10"), 1);
  EXPECT_EQ(run.record("bonus"), 0);
  EXPECT_EQ(run.record("walkUP"), 0);
  EXPECT_EQ(run.record("rushUP"), 0);
}
