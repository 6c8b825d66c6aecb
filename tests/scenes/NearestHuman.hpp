#pragma once
#include <cmath>

#include "scenes/area/GameScene.hpp"

// The human a player chasing by eye would go for: the nearest one on the
// field that has not been caught yet; null when there is none.
inline murko::Target* nearestHuman(const murko::GameScene& area) {
  murko::Target* nearest = nullptr;
  double best = 1e9;
  for (auto* t : area.targetArray) {
    if (t->stat == 2 || t->x < 10 || t->x > 630) continue;
    double d = std::hypot(t->x - area.zombie->x, t->y - area.zombie->y);
    if (d < best) best = d, nearest = t;
  }
  return nearest;
}
