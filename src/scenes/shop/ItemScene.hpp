#pragma once
#include "shell/PlaceholderScene.hpp"

namespace murko {

// Not built yet: stands in so that the shell's switch to it works.
class ItemScene : public PlaceholderScene {
 public:
  ItemScene(Main& oya, int backNo, int countryNo = 0) : PlaceholderScene(oya, "ItemScene") { (void)backNo; (void)countryNo; }

};

}  // namespace murko
