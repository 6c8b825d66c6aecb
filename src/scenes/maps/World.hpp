#pragma once
#include "shell/PlaceholderScene.hpp"

namespace murko {

// Not built yet: stands in so that the shell's switch to it works.
class World : public PlaceholderScene {
 public:
  World(Main& oya, int stayPosition = 1, int backNewsFlg = 0) : PlaceholderScene(oya, "World") { (void)stayPosition; (void)backNewsFlg; }

};

}  // namespace murko
