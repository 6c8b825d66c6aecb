#pragma once
#include "shell/PlaceholderScene.hpp"

namespace murko {

// Not built yet: stands in so that the shell's switch to it works.
class DataScene : public PlaceholderScene {
 public:
  DataScene(Main& oya, int returnObjNo = 1, int backPosition = 0) : PlaceholderScene(oya, "DataScene") { (void)returnObjNo; (void)backPosition; }

};

}  // namespace murko
