#pragma once
#include "platform/display/Geometry.hpp"

namespace platform {

class Clip;

enum class PointerType { Press, Release, Move };

// One pointer event as it bubbles from the clip under the pointer up to the
// stage. Handlers may stop it from reaching the ancestors.
struct PointerEvent {
  PointerType type = PointerType::Press;
  double stageX = 0;
  double stageY = 0;
  Clip* target = nullptr;
  Clip* currentTarget = nullptr;
  bool propagationStopped = false;

  void stopPropagation() { propagationStopped = true; }
  // The pointer in the coordinates of the clip handling the event.
  Point local() const;
};

}  // namespace platform
