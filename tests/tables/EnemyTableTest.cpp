/*
 * Pins the game's balance tables to literal numbers and texts, so that a change in a formula, a
 * rounding or a table's layout shows up. Most tables are indexed by area, item or level from 1,
 * with slot 0 as a filler, which is why the tests expect 19 entries for 18 areas, 13 for 12 items
 * and 4 for 3 levels. The expected values stand here on their own instead of being computed as the
 * table computes them.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "tables/EnemyTable.hpp"

using murko::EnemyTable;

namespace {

// Worth of one caught human, area 1 to 18, as the game's balance sheet lists it.
const double kWorth[] = {1,    3,    8,     19,    45,     107,    253,    597,     1407,
                         3315, 7811, 18403, 43358, 102152, 240671, 567021, 1335902, 3147386};

// One area's values for its three enemies; e1 to e3 match slots 1 to 3 of a table row.
struct Trio {
  int area;
  double e1, e2, e3;
};

// Starts at area 2, because area 1 has an empty attack row. In every row e1 is three quarters of
// e2, rounded up (63 gives 47.25, so 48), and e3 is e2 times 1.1, rounded up (63 gives 69.3, so
// 70).
const Trio kAttack[] = {
    {2, 6, 8, 9},
    {3, 18, 24, 27},
    {4, 48, 63, 70},
    {5, 111, 148, 163},
    {6, 263, 350, 386},
    {7, 625, 833, 917},
    {8, 1476, 1968, 2165},
    {9, 3483, 4644, 5109},
    {10, 8208, 10944, 12039},
    {11, 24863, 33150, 36465},
    {12, 58583, 78110, 85921},
    {13, 138023, 184030, 202434},
    {14, 325185, 433580, 476939},
    {15, 1191774, 1589032, 1747936},
    {16, 2807829, 3743772, 4118150},
    {17, 6615246, 8820327, 9702360},
    {18, 15585524, 20780698, 22858768},
};

// Grows in even steps from area to area: 3 for the first two enemies and 5 for the third.
const Trio kHitPoints[] = {
    {1, 20, 30, 40},   {2, 23, 33, 45},   {3, 26, 36, 50},   {4, 29, 39, 55},   {5, 32, 42, 60},   {6, 35, 45, 65},
    {7, 38, 48, 70},   {8, 41, 51, 75},   {9, 44, 54, 80},   {10, 47, 57, 85},  {11, 50, 60, 90},  {12, 53, 63, 95},
    {13, 56, 66, 100}, {14, 59, 69, 105}, {15, 62, 72, 110}, {16, 65, 75, 115}, {17, 68, 78, 120}, {18, 71, 81, 125},
};

// Checks one row against the table. The size checks are ASSERTs because the lines after them index
// into the table and the row, which would read out of bounds if either were too short.
void expectTrio(const std::vector<std::vector<double>>& table, const Trio& row) {
  SCOPED_TRACE("area " + std::to_string(row.area));
  ASSERT_LT(row.area, static_cast<int>(table.size()));
  const auto& got = table[row.area];
  ASSERT_EQ(got.size(), 4u);
  EXPECT_EQ(got[1], row.e1);
  EXPECT_EQ(got[2], row.e2);
  EXPECT_EQ(got[3], row.e3);
}

}  // namespace

// Areas 1 to 9 sit at their own index. Slot 10 is empty, so areas 10 to 18 are found at area + 1,
// and slot 20 closes the list with another empty text. A lookup that forgets the shift gives area
// 10 no name and every later country its predecessor's.
TEST(EnemyTable, NamesAreaSlotsWithTheCountriesShiftedByOne) {
  const EnemyTable table;
  const std::vector<std::string> expected = {"",         "関東",     "東北",   "北海道",         "中部",     "関西",
                                             "四国",     "中国地方", "九州",   "沖縄",           "",         "アメリカ",
                                             "イギリス", "ロシア",   "カナダ", "オーストラリア", "ブラジル", "中国",
                                             "インド",   "エジプト", ""};
  EXPECT_EQ(table.eNameArray(), expected);
  for (int index = 1; index <= 20; ++index) EXPECT_EQ(table.getEnemyName(index), expected[index]) << index;
  EXPECT_EQ(table.getEnemyName(10 + 1), "アメリカ");  // area 10
  EXPECT_EQ(table.getEnemyName(18 + 1), "エジプト");  // area 18
}

TEST(EnemyTable, NameLookupsOutsideTheTableGiveTheEmptyText) {
  const EnemyTable table;
  // 21 is the first index past the end; 0 lies inside the table but holds the empty text anyway.
  for (int index : {std::numeric_limits<int>::min(), -1, 0, 21, 1000})
    EXPECT_EQ(table.getEnemyName(index), "") << index;
}

TEST(EnemyTable, HumanWorthGrowsByTheRoundedUpProductOfBothFactors) {
  const auto worth = EnemyTable().getHumanExp();
  ASSERT_EQ(worth.size(), 19u);
  EXPECT_EQ(worth[0], 1);
  // Each worth is the one before it times about 2.356, rounded up at every step: 8 gives 18.85, so
  // 19, and 19 gives 44.76, so 45. The rounding carries on into the next area, so rounding a plain
  // power once at the end would give other numbers.
  for (int area = 1; area <= 18; ++area) EXPECT_EQ(worth[area], kWorth[area - 1]) << "area " << area;
}

TEST(EnemyTable, EscapeSpeedIsFiveEverywhere) { EXPECT_EQ(EnemyTable().getHumanEscSpd(), std::vector<double>(19, 5)); }

TEST(EnemyTable, NormasFollowTheThreeTiersOfAreas) {
  const EnemyTable table;
  const auto area = table.getAreaNormaArray();
  const auto seiha = table.getSeihaNormaArray();
  ASSERT_EQ(area.size(), 19u);
  ASSERT_EQ(seiha.size(), 19u);
  EXPECT_EQ(area[0], 1);
  EXPECT_EQ(seiha[0], 1);
  struct Tier {
    int first, last;
    double area, seiha;
  };
  // The two norms move in opposite directions: area 9 is the last with 200 and 20, area 10 the
  // first with 500 and 15, and from area 15 on it is 1000 and 10.
  for (const Tier& tier : {Tier{1, 9, 200, 20}, Tier{10, 14, 500, 15}, Tier{15, 18, 1000, 10}}) {
    for (int n = tier.first; n <= tier.last; ++n) {
      EXPECT_EQ(area[n], tier.area) << "area " << n;
      EXPECT_EQ(seiha[n], tier.seiha) << "area " << n;
    }
  }
}

TEST(EnemyTable, EveryMapListsItsHumanKinds) {
  // The position in this list is the map number, from 0. Order and repeats are compared too, so a
  // kind listed five times must stay five times.
  const std::vector<std::vector<int>> expected = {
      {1, 1, 1, 1, 1, 1, 1, 1, 1, 1},           {1, 10, 1, 1, 25, 2, 2, 2, 3, 4},
      {1, 2, 2, 21, 3, 3, 4, 4, 5, 5},          {3, 4, 5, 15, 6, 6, 9, 9, 9, 9, 9},
      {4, 4, 5, 16, 7, 7, 7, 8, 11, 12},        {10, 2, 4, 8, 8, 8, 10, 11, 11, 12},
      {1, 4, 15, 8, 10, 11, 11, 11, 13, 13},    {3, 3, 4, 8, 9, 10, 10, 10, 18, 18},
      {13, 13, 13, 13, 14, 19, 19, 14, 15, 16}, {10, 10, 19, 11, 12, 19, 13, 13, 14, 14},
      {6, 6, 6, 6, 6, 12, 12, 12, 22, 18},      {15, 25, 35, 16, 26, 36, 17, 28, 39, 3},
      {31, 23, 13, 3, 22, 21, 33, 33, 20, 15},  {11, 2, 13, 20, 25, 6, 26, 16, 17, 17},
      {31, 32, 33, 34, 35, 36, 37, 38, 39, 40}, {35, 35, 34, 34, 34, 31, 13, 40, 40, 4},
      {33, 33, 33, 32, 32, 32, 23, 23, 23, 6},  {21, 22, 23, 24, 25, 26, 27, 28, 29, 30},
      {11, 12, 13, 14, 15, 38, 39, 39, 40, 40},
  };
  const EnemyTable table;
  for (int map = 0; map <= 18; ++map) {
    const auto kinds = table.getMapHito(map);
    ASSERT_TRUE(kinds.has_value()) << "map " << map;
    EXPECT_EQ(*kinds, expected[map]) << "map " << map;
    for (int kind : *kinds) {
      EXPECT_GE(kind, 1);
      EXPECT_LE(kind, 40);  // there are pictures Z1 to Z40 only
    }
  }
  // Map 3 has eleven entries where the others have ten, so code that uses a list must go by its
  // size.
  EXPECT_EQ(table.getMapHito(3)->size(), 11u);
}

TEST(EnemyTable, MapsOutsideTheRangeHaveNoList) {
  const EnemyTable table;
  // A map out of range gives no value at all, unlike a name lookup, which gives an empty text;
  // callers must test the result before using it.
  for (int map : {-1, 19, 100}) EXPECT_FALSE(table.getMapHito(map).has_value()) << map;
}

TEST(EnemyTable, EnemyHitPointsForEveryArea) {
  const auto hp = EnemyTable().getEnemyHP();
  ASSERT_EQ(hp.size(), 19u);
  for (const Trio& row : kHitPoints) expectTrio(hp, row);
}

TEST(EnemyTable, EnemyAttackMatchesTheFloatingPointRoundingForAreasTwoOn) {
  const auto atk = EnemyTable().getEnemyAtk();
  ASSERT_EQ(atk.size(), 19u);
  EXPECT_TRUE(atk[1].empty()) << "area 1's army has no attack row";
  for (const Trio& row : kAttack) expectTrio(atk, row);
}

TEST(EnemyTable, EnemyThreeRoundsUpTheFloatingPointProductNotTheExactOne) {
  // 350 x 1.1 is exactly 385 on paper, but the double product lies just above it.
  const auto atk = EnemyTable().getEnemyAtk();
  // The table must keep computing in doubles: exact arithmetic would give 385, 202433 and 476938
  // here. Not every whole product is pushed up, though: 33150 x 1.1 stays at 36465 in area 11.
  EXPECT_EQ(atk[6][3], 386);
  EXPECT_EQ(atk[13][3], 202434);
  EXPECT_EQ(atk[14][3], 476939);
}

TEST(EnemyTable, AttackIntervalIsTripledPerTierAndSharedByTheThreeEnemies) {
  const EnemyTable table;
  const auto interval = table.getAtkSpd();
  ASSERT_EQ(interval.size(), 19u);
  for (int area = 1; area <= 18; ++area) {
    // A third of these is 24, 20, 18 and 15 frames; the tiers end at areas 3, 7 and 11.
    const double frames = area <= 3 ? 72 : area <= 7 ? 60 : area <= 11 ? 54 : 45;
    expectTrio(interval, {area, frames, frames, frames});
  }
  EXPECT_EQ(table.enemyAspdArray, interval);
}

TEST(EnemyTable, LevelTablesHoldTheStepsAndFactorsOfEachLevel) {
  const EnemyTable table;
  struct Case {
    const char* name;
    std::vector<double> got, member, levels;
  };
  // These numbers agree with the item texts. Taken from 24 frames, the attack steps leave 18, 12
  // and 1, which is 134% (rounded up), 200% and 2400% of the speed. Added to a walking speed of 4,
  // the walk steps give 6, 8 and 12, which is 150%, 200% and 300%. The bonus is a factor and the
  // rush time is in seconds.
  const Case cases[] = {
      {"attack speed", table.getAttackSpeedItemArray(), table.myaspdArr, {-6, -12, -23}},
      {"zombie bonus", table.getZombieBonusItemArray(), table.bonusArr, {1.5, 2, 3}},
      {"rush time", table.getRushCoolTimeItemArray(), table.rushArr, {5, 10, 15}},
      {"walk speed", table.getwalkSpeedItemArray(), table.walkArr, {2, 4, 8}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(c.got.size(), 4u);
    // The public member and the getter must hold the same values, as code may use either.
    EXPECT_EQ(c.member, c.got);
    for (int level = 1; level <= 3; ++level) EXPECT_EQ(c.got[level], c.levels[level - 1]) << "level " << level;
  }
}

TEST(EnemyTable, ItemsCarryTheirNamesEffectsDescriptionsAndPrices) {
  struct Item {
    const char* name;
    const char* effect;
    const char* description;
    double price;
  };
  // Twelve items in four groups of three levels: attack speed, bonus, rush time and walk speed.
  // The attack items have an empty effect text.
  const Item items[] = {
      {"野生の感", "", "防衛軍戦で攻撃できる速度が\n134％増加します", 10},
      {"ゾンビ式連携術", "", "防衛軍戦で攻撃できる速度が\n200％増加します", 10},
      {"覚醒", "", "防衛軍戦で攻撃できる速度が\n2400％増加します", 10},
      {"輸血パック", "×150%", "人間を襲ったときに獲得できる仲間の数が\n150%に増加します", 50000},
      {"ゾンビ式調理術", "×200%", "人間を襲ったときに獲得できる仲間の数が\n200%に増加します", 2000000},
      {"もったいない精神", "×300%", "人間を襲ったときに獲得できる仲間の数が\n300%に増加します", 100000000},
      {"タイムブースト", "＋5秒", "ゾンビラッシュの持続時間が\n5秒増加します", 1000},
      {"タイムマシン", "＋10秒", "ゾンビラッシュの持続時間が\n10秒増加します", 50000},
      {"タイムマシンII", "＋15秒", "ゾンビラッシュの持続時間が\n15秒増加します", 7000000},
      {"ゾンビシューズ", "×150%", "自分の歩く速度が\n150%はやくなります", 1000},
      {"ゾンビ式移動術", "×200%", "自分の歩く速度が\n200%はやくなります", 10000000},
      {"瞬間移動", "×300%", "自分の歩く速度が\n300%はやくなります", 5000000000.0},
  };
  const EnemyTable table;
  const auto names = table.getItemNameArray();
  const auto effects = table.getItemEffectNum();
  const auto descriptions = table.geteffectsIntroduceTextArray();
  const auto prices = table.getCostArray();
  for (const auto* list : {&names, &effects, &descriptions}) ASSERT_EQ(list->size(), 13u);
  ASSERT_EQ(prices.size(), 13u);
  for (int no = 1; no <= 12; ++no) {
    SCOPED_TRACE("item " + std::to_string(no));
    const Item& item = items[no - 1];
    EXPECT_EQ(names[no], item.name);
    EXPECT_EQ(effects[no], item.effect);
    EXPECT_EQ(descriptions[no], item.description);
    EXPECT_EQ(prices[no], item.price);
  }
}

TEST(EnemyTable, AttackSpeedTextsUseTheFullWidthPercentSignAndTheOthersTheHalfWidth) {
  const auto descriptions = EnemyTable().geteffectsIntroduceTextArray();
  for (int no = 1; no <= 12; ++no) {
    const bool fullWidth = no <= 3;
    const bool halfWidth = (no >= 4 && no <= 6) || no >= 10;  // the rush texts speak of seconds
    EXPECT_EQ(descriptions[no].find("％") != std::string::npos, fullWidth) << "item " << no;
    // Searching for the single byte is sound in UTF-8: the bytes of a full-width sign all have the
    // high bit set, so none of them can match '%'.
    EXPECT_EQ(descriptions[no].find('%') != std::string::npos, halfWidth) << "item " << no;
  }
}

TEST(EnemyTable, DearestPriceExceedsThirtyTwoBitsAndComparesExactlyWithAStock) {
  const double price = EnemyTable().getCostArray()[12];
  EXPECT_GT(price, static_cast<double>(std::numeric_limits<std::int32_t>::max()));
  const double stock = 5000000000.0;
  // Doubles hold whole numbers exactly up to 2 to the 53rd, so a stock just one short of the price
  // is still refused.
  EXPECT_TRUE(stock >= price);
  EXPECT_FALSE(stock - 1 >= price);
  EXPECT_EQ(static_cast<std::int64_t>(price), INT64_C(5000000000));
}

TEST(EnemyTable, RankTitlesKeepTheirIdeographicAndOrdinarySpaces) {
  // The ideographic space is spelled as its three UTF-8 bytes because it is hard to tell from an
  // ordinary one by eye. Titles 7 and 11 contain it; title 8 has an ordinary space, and title 7
  // has both.
  const std::vector<std::string> expected = {"",
                                             "ただのゾンビ",
                                             "意識高い系ゾンビ",
                                             "月刊ZOMBIEの読者モデルゾンビ",
                                             "死を恐れぬモノ",
                                             "限界を超えたゾンビ",
                                             "稀代のカリスマリーダーゾンビ",
                                             "代表取締役\xE3\x80\x80屍川 腐郎",
                                             "世界ゾンビ連合総督府 大元帥",
                                             "疾風迅雷のゾンビ",
                                             "ノー・ライフ・キング",
                                             "死皇帝\xE3\x80\x80ゾンビーヌ・アヴァヴァI世",
                                             "神"};
  EXPECT_EQ(EnemyTable().getShougouArray(), expected);
}

TEST(EnemyTable, EveryCallHandsOutAFreshCopy) {
  const EnemyTable table;
  auto worth = table.getHumanExp();
  // Spoils the returned lists on purpose; the later calls must still give 3 and 1, so a caller may
  // change what it gets without harming the table.
  worth[2] = 999;
  auto kinds = *table.getMapHito(1);
  kinds[0] = 40;
  EXPECT_EQ(table.getHumanExp()[2], 3);
  EXPECT_EQ((*table.getMapHito(1))[0], 1);
}
