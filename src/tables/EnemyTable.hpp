#pragma once
#include <optional>
#include <string>
#include <vector>

namespace murko {

// Every fixed number and name of the game. Each operation builds a new table
// for its caller; nothing changes after construction. Tables are indexed as
// the game counts (areas from 1, items from 1); slot 0 of a list is unused
// unless a table says otherwise, and a lookup outside a table's range yields
// no entry (0 or an empty text for a scalar, no list for getMapHito).
class EnemyTable {
 public:
  EnemyTable();

  // Attack interval in frames, [area 1..18][enemy 1..3].
  std::vector<std::vector<double>> enemyAspdArray;
  // Level tables, [level 1..3]; slot 0 unused.
  std::vector<double> myaspdArr, bonusArr, rushArr, walkArr;

  std::string getEnemyName(int callNo) const;
  std::vector<std::string> eNameArray() const;     // [1..20]
  std::vector<double> getHumanExp() const;         // [0..18]
  std::vector<double> getHumanEscSpd() const;      // [0..18]
  std::vector<double> getAreaNormaArray() const;   // [0..18]
  std::vector<double> getSeihaNormaArray() const;  // [0..18]
  std::optional<std::vector<int>> getMapHito(int mapNo) const;
  std::vector<std::vector<double>> getEnemyHP() const;   // [1..18][1..3]
  std::vector<std::vector<double>> getEnemyAtk() const;  // [2..18][1..3]; row 1 empty
  // Whether area n has a defence force to fight (2..18; 関東 has none).
  bool hasArmy(int area) const;
  std::vector<std::vector<double>> getAtkSpd() const;             // [1..18][1..3]
  std::vector<std::string> getItemNameArray() const;              // [1..12]
  std::vector<std::string> getItemEffectNum() const;              // [1..12]
  std::vector<std::string> geteffectsIntroduceTextArray() const;  // [1..12]
  std::vector<double> getCostArray() const;                       // [1..12]
  std::vector<double> getAttackSpeedItemArray() const;            // [1..3]
  std::vector<double> getZombieBonusItemArray() const;            // [1..3]
  std::vector<double> getRushCoolTimeItemArray() const;           // [1..3]
  std::vector<double> getwalkSpeedItemArray() const;              // [1..3]
  std::vector<std::string> getShougouArray() const;               // [1..12]
};

}  // namespace murko
