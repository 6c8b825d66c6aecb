#pragma once
#include "shell/PlaceholderScene.hpp"

namespace murko {

// Not built yet: stands in so that the shell's switch to it works.
class GameScene : public PlaceholderScene {
 public:
  GameScene(Main& oya, int selectCountry, int backNewsFlg = 0) : PlaceholderScene(oya, "GameScene") { (void)selectCountry; (void)backNewsFlg; }
  int selectMusic = 0;
};

}  // namespace murko
