#pragma once
#include "platform/AssetLibrary.hpp"
#include "platform/display/Clip.hpp"
#include "scenes/battle/army.hpp"

namespace murko {

// A row of the battle's horde: ten slots t1..t10 standing 75 apart. The rows
// are built afresh for each battle (BattleRows) and placed by the battle scene.
class ZombieParts : public platform::Clip {
 public:
  static constexpr int kSlots = 10;
  static constexpr double kSpacing = 75;

  explicit ZombieParts(platform::AssetLibrary& library);

  // Slot k (1..10).
  army* slot(int k) const { return k >= 1 && k <= kSlots ? t[k] : nullptr; }

  army* t[kSlots + 1] = {};
  int no = 0;
};

}  // namespace murko
