#pragma once
#include "platform/display/Clip.hpp"

namespace murko {

// The game's way with pop-ups: shown with their centre at the stage's centre,
// brought above everything else their parent holds, and parked off the stage
// when put away.
struct Popup {
  static constexpr double kCentreX = 320, kCentreY = 480;

  static void open(platform::Clip& pop) {
    pop.x = kCentreX;
    pop.y = kCentreY;
  }
  static void raise(platform::Clip& pop) {
    if (platform::Clip* parent = pop.parent()) parent->setChildIndex(pop, parent->numChildren() - 1);
  }
  static void park(platform::Clip& pop) { pop.park(); }
};

}  // namespace murko
