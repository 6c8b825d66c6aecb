#pragma once
#include "shell/PlaceholderScene.hpp"

namespace murko {

// Not built yet: stands in so that the shell's switch to it works.
class BattleScene : public PlaceholderScene {
 public:
  BattleScene(Main& oya, int callObjNo) : PlaceholderScene(oya, "BattleScene") { (void)callObjNo; }
  int selectMusic = 0;
  void OnOffSE(int onOff) { (void)onOff; }
};

}  // namespace murko
