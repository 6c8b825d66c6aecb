#pragma once
#include "scenes/maps/MapScene.hpp"

namespace murko {

// The hub of the Japan phase: the nine regions with their state drawn from the
// record, the selected region's panel, the whole-world rate and the stock. A
// second press on a region (or a press on its panel) enters it, or fights the
// army that stands by there. Every visit rebuilds everything from the record.
class Japan : public MapScene {
 public:
  Japan(GameContext& oya, int stayPosition = 1, int backNewsFlg = 0);
  const char* sceneClass() const override { return "Japan"; }
  void _start() override;

  void play_loop();
  void _tap(int selectTown) override;
  void onDoubleClick(int selectNo) override;
  void toCity(int selectTown);

 private:
  void regionRules();
  void completion();
  void noticeTexts(int frame) override;
  void toJapanOrWorld() override;
};

}  // namespace murko
