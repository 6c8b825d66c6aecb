/*
 * Loads the zombie pictures by number once, and fills a battle's rows by random draws from its
 * area's list of kinds, leaving the finished rows in zombiePartsArray for the scene to take over.
 */
#include "scenes/battle/BattleRows.hpp"

#include <string>

#include "common/GameSettings.hpp"
#include "common/MyUtil.hpp"
#include "scenes/battle/ZombieParts.hpp"
#include "tables/EnemyTable.hpp"

namespace murko {

BattleRows::BattleRows(platform::AssetLibrary& assets, const EnemyTable& enemyTable, MyUtil& myUtil,
                       const GameSettings& settings)
    : assets_(assets), enemyTable_(enemyTable), myUtil_(myUtil), settings_(settings) {
  zombiePictures.resize(41);
  zombiePartsArray.resize(41);
  for (int n = 1; n <= settings.MaxZombieShurui; ++n) zombiePictures[n] = assets.picture("Z" + std::to_string(n));
}

void BattleRows::activateBitmapLine(int callobjNo) {
  auto kinds = enemyTable_.getMapHito(callobjNo);
  for (int r = 1; r <= settings_.Lane; ++r) {
    auto row = std::make_unique<ZombieParts>(assets_);
    row->visible = false;
    for (int k = 1; k <= settings_.LaneWidth && kinds; ++k) {
      int pos = myUtil_.xGetRandom(0, 9);
      // A draw beyond the end of the list gives 0, an empty slot: with six kinds, position 7 shows
      // nothing, so a shorter list leaves more gaps.
      int kind = pos < static_cast<int>(kinds->size()) ? (*kinds)[pos] : 0;
      if (kind >= 1 && kind <= settings_.MaxZombieShurui) row->slot(k)->show(zombiePictures[kind]);
    }
    zombiePartsArray[r] = std::move(row);
  }
}

}  // namespace murko
