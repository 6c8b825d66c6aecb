#pragma once
#include <memory>
#include <vector>

#include "platform/AssetLibrary.hpp"
#include "platform/display/Clip.hpp"

namespace murko {

class EnemyTable;
class MyUtil;
struct GameSettings;

// The horde of a battle: the 40 zombie pictures, made once at launch and
// shared by every battle, and the rows of the current battle, made afresh for
// each one from its area's kinds of humans.
class BattleRows {
 public:
  BattleRows(platform::AssetLibrary& assets, const EnemyTable& enemyTable, MyUtil& myUtil,
             const GameSettings& settings);
  BattleRows(const BattleRows&) = delete;
  BattleRows& operator=(const BattleRows&) = delete;

  // Entry N (1..40) is the picture of zombie kind N; entry 0 stays empty.
  std::vector<platform::PicturePtr> zombiePictures;
  // Entries 1..Lane: the rows of the current battle.
  std::vector<std::unique_ptr<platform::Clip>> zombiePartsArray;

  // Each battle gets four new rows; the rows of an earlier battle are dropped.
  void activateBitmapLine(int callobjNo);

 private:
  platform::AssetLibrary& assets_;
  const EnemyTable& enemyTable_;
  MyUtil& myUtil_;
  const GameSettings& settings_;
};

}  // namespace murko
