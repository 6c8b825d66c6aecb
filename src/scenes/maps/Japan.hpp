#pragma once
#include "shell/PlaceholderScene.hpp"

namespace murko {

// Not built yet: stands in so that the shell's switch to it works.
class Japan : public PlaceholderScene {
 public:
  Japan(Main& oya, int callObjNo = 1, int backNewsFlg = 0) : PlaceholderScene(oya, "Japan") { (void)callObjNo; (void)backNewsFlg; }

};

}  // namespace murko
