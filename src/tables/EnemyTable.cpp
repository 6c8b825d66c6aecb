/*
 * Supplies the game's figures and texts by area, 1 to 18, or by item, 1 to 12, with slot 0 mostly
 * a filler so that numbers serve directly as indexes. The getters build a new list at each call,
 * and the constructor keeps five of them as members. Some tables feed others: attacks come from
 * getHumanExp(), and the item texts read the kept bonus, rush and attack speed values, so those
 * figures change together.
 */
#include "tables/EnemyTable.hpp"

#include <cmath>

namespace murko {

namespace {

// Raising this also calls for a new row in getMapHito(), whose table is written out by hand and
// indexed up to this number, and for a name in eNameArray().
constexpr int kLastArea = 18;

// Whole numbers with no fraction part, written without a decimal point.
std::string wholeText(double value) { return std::to_string(static_cast<long long>(value)); }

// The base attack interval of an area's army before it is tripled.
double baseAttackInterval(int area) {
  if (area <= 3) return 24;
  if (area <= 7) return 20;
  if (area <= 11) return 18;
  return 15;
}

// Enemy 2's attack multiplies the previous area's worth by a factor that
// grows in the later areas; each factor is divided left to right because the
// rounded-up attacks depend on the exact double.
double attackFactor(int area) {
  // The three factors come to about 7.78, 10 and 15.56.
  if (area <= 10) return 35.0 / 3.0 / 1.5;
  if (area <= 14) return 45.0 / 3.0 / 1.5;
  return 70.0 / 3.0 / 1.5;
}

}  // namespace

EnemyTable::EnemyTable()
    : enemyAspdArray(getAtkSpd()),
      myaspdArr(getAttackSpeedItemArray()),
      bonusArr(getZombieBonusItemArray()),
      rushArr(getRushCoolTimeItemArray()),
      walkArr(getwalkSpeedItemArray()) {}

std::string EnemyTable::getEnemyName(int callNo) const {
  const auto names = eNameArray();
  // Takes a name slot, not an area number: area 9 is slot 9, area 10 is slot 11 and area 18 is
  // slot 19. Slots 10 and 20 hold empty text, which is also the answer outside the list.
  if (callNo < 1 || callNo >= static_cast<int>(names.size())) return "";
  return names[callNo];
}

std::vector<std::string> EnemyTable::eNameArray() const {
  // Countries start at slot 11, so an area from 10 on is looked up at area + 1.
  return {"",         "関東",           "東北",     "北海道", "中部",     "関西",     "四国",
          "中国地方", "九州",           "沖縄",     "",       "アメリカ", "イギリス", "ロシア",
          "カナダ",   "オーストラリア", "ブラジル", "中国",   "インド",   "エジプト", ""};
}

std::vector<double> EnemyTable::getHumanExp() const {
  std::vector<double> worth(kLastArea + 1);
  worth[0] = 1;
  worth[1] = 1;
  // Each worth is rounded up and then feeds the next, so the rounding adds up: areas 1 to 4 give
  // 1, 3, 8 and 19. A change to one step shifts every later area, and the enemy attacks with it.
  for (int area = 2; area <= kLastArea; ++area) { worth[area] = std::ceil(worth[area - 1] * 1.52 * 1.55); }
  return worth;
}

std::vector<double> EnemyTable::getHumanEscSpd() const { return std::vector<double>(kLastArea + 1, 5); }

std::vector<double> EnemyTable::getAreaNormaArray() const {
  std::vector<double> norma(kLastArea + 1);
  norma[0] = 1;
  for (int area = 1; area <= kLastArea; ++area) norma[area] = area <= 9 ? 200 : area <= 14 ? 500 : 1000;
  return norma;
}

std::vector<double> EnemyTable::getSeihaNormaArray() const {
  std::vector<double> norma(kLastArea + 1);
  norma[0] = 1;
  // Uses the same bands as getAreaNormaArray(), areas 1 to 9, 10 to 14 and 15 to 18, but falls
  // where that one rises.
  for (int area = 1; area <= kLastArea; ++area) norma[area] = area <= 9 ? 20 : area <= 14 ? 15 : 10;
  return norma;
}

std::optional<std::vector<int>> EnemyTable::getMapHito(int mapNo) const {
  // Users draw positions 0 to 9 only; map 3's eleventh entry is never reached.
  static const std::vector<int> kinds[] = {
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
  // Checked before the plain array is indexed. Map 0 has a row of its own and is valid here.
  if (mapNo < 0 || mapNo > kLastArea) return std::nullopt;
  return kinds[mapNo];
}

std::vector<std::vector<double>> EnemyTable::getEnemyHP() const {
  std::vector<std::vector<double>> hp(kLastArea + 1);
  for (int area = 1; area <= kLastArea; ++area) {
    const double step = area - 1;
    // Area 1 gives 20, 30 and 40; area 5, with a step of 4, gives 32, 42 and 60. Row 0 stays
    // empty, without even the leading filler, so it must not be indexed further.
    hp[area] = {0, 20 + 3 * step, 30 + 3 * step, 40 + 5 * step};
  }
  return hp;
}

// Area 1 has health and intervals but no attack row, so it counts as having no army; the
// navigator's toBattle() relies on this to refuse it. The lower bound has to match the loop in
// getEnemyAtk().
bool EnemyTable::hasArmy(int area) const { return area >= 2 && area <= kLastArea; }

std::vector<std::vector<double>> EnemyTable::getEnemyAtk() const {
  const auto worth = getHumanExp();
  std::vector<std::vector<double>> atk(kLastArea + 1);
  for (int area = 2; area <= kLastArea; ++area) {
    // Area 2 builds on area 1's worth of 1: 7.78 rounds up to 8 for enemy 2, then 6 for enemy 1,
    // and 8.8 rounds up to 9 for enemy 3. The other two start from the rounded value, so rounding
    // later would change them.
    const double second = std::ceil(worth[area - 1] * attackFactor(area));
    atk[area] = {0, std::ceil(second * 0.75), second, std::ceil(second * 1.1)};
  }
  return atk;
}

std::vector<std::vector<double>> EnemyTable::getAtkSpd() const {
  std::vector<std::vector<double>> interval(kLastArea + 1);
  for (int area = 1; area <= kLastArea; ++area) {
    // Areas 1 to 3 get 72 frames and areas 12 to 18 get 45, the same for all three enemies.
    const double frames = baseAttackInterval(area) * 3;
    interval[area] = {0, frames, frames, frames};
  }
  return interval;
}

// The position in this list is the item number that the effect texts, the descriptions and the
// costs share, so a new item needs the same place in each of them.
std::vector<std::string> EnemyTable::getItemNameArray() const {
  return {"",
          "野生の感",
          "ゾンビ式連携術",
          "覚醒",
          "輸血パック",
          "ゾンビ式調理術",
          "もったいない精神",
          "タイムブースト",
          "タイムマシン",
          "タイムマシンII",
          "ゾンビシューズ",
          "ゾンビ式移動術",
          "瞬間移動"};
}

std::vector<std::string> EnemyTable::getItemEffectNum() const {
  std::vector<std::string> texts(13);
  // Items run in groups of three levels: 4 to 6 the bonus, 7 to 9 the rush time, 10 to 12 walking.
  // Items 1 to 3, the attack speed, get no short text and stay empty.
  for (int level = 1; level <= 3; ++level) {
    texts[3 + level] = "×" + wholeText(bonusArr[level] * 100) + "%";
    texts[6 + level] = "＋" + wholeText(rushArr[level]) + "秒";
  }
  texts[10] = "×150%";
  texts[11] = "×200%";
  texts[12] = "×300%";
  return texts;
}

std::vector<std::string> EnemyTable::geteffectsIntroduceTextArray() const {
  std::vector<std::string> texts(13);
  for (int level = 1; level <= 3; ++level) {
    // How much faster the horde strikes, against the neutral cool time of 24 frames.
    const double speedUp = std::ceil(24 / (24 + myaspdArr[level]) * 100);
    // The three levels give 134, 200 and 2400: for level 1, 24 / 18 * 100 is 133.3, rounded up. A
    // level's value must stay above -24, or the division breaks down.
    texts[level] = "防衛軍戦で攻撃できる速度が\n" + wholeText(speedUp) + "％増加します";
    texts[3 + level] = "人間を襲ったときに獲得できる仲間の数が\n" + wholeText(bonusArr[level] * 100) + "%に増加します";
    texts[6 + level] = "ゾンビラッシュの持続時間が\n" + wholeText(rushArr[level]) + "秒増加します";
  }
  // The walk texts promise round figures rather than the walk steps.
  texts[10] = "自分の歩く速度が\n150%はやくなります";
  texts[11] = "自分の歩く速度が\n200%はやくなります";
  texts[12] = "自分の歩く速度が\n300%はやくなります";
  return texts;
}

std::vector<double> EnemyTable::getCostArray() const {
  // Indexed by item number. The last cost, five thousand million, is beyond a 32-bit int, so keep
  // these as doubles.
  return {0, 10, 10, 10, 50000, 2000000, 100000000, 1000, 50000, 7000000, 1000, 10000000, 5000000000.0};
}

// Frames added to the neutral 24, so negative values are faster: level 3 leaves a single frame.
std::vector<double> EnemyTable::getAttackSpeedItemArray() const { return {0, -6, -12, -23}; }
std::vector<double> EnemyTable::getZombieBonusItemArray() const { return {0, 1.5, 2, 3}; }
std::vector<double> EnemyTable::getRushCoolTimeItemArray() const { return {0, 5, 10, 15}; }
std::vector<double> EnemyTable::getwalkSpeedItemArray() const { return {0, 2, 4, 8}; }

std::vector<std::string> EnemyTable::getShougouArray() const {
  return {"",
          "ただのゾンビ",
          "意識高い系ゾンビ",
          "月刊ZOMBIEの読者モデルゾンビ",
          "死を恐れぬモノ",
          "限界を超えたゾンビ",
          "稀代のカリスマリーダーゾンビ",
          "代表取締役\u3000屍川 腐郎",
          "世界ゾンビ連合総督府 大元帥",
          "疾風迅雷のゾンビ",
          "ノー・ライフ・キング",
          "死皇帝\u3000ゾンビーヌ・アヴァヴァI世",
          "神"};
}

}  // namespace murko
