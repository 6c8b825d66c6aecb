#pragma once
#include "platform/display/Geometry.hpp"
#include "platform/Services.hpp"

namespace murko {

// The part of the stage the device's screen shows, in stage units: the stage
// of 640 by 960 scaled to fit, widened or made taller to the screen's shape,
// centred on the stage. Worked out once at launch from the device's facts.
struct VisibleArea {
  static constexpr int kStageWidth = 640, kStageHeight = 960;

  int width = kStageWidth;    // the shell's displayWidth
  int height = kStageHeight;  // the shell's displaynHeight

  static VisibleArea of(const platform::DeviceFacts& device);

  // How far the screen reaches past the stage on either side.
  double surplusX() const { return (width - kStageWidth) / 2.0; }
  double surplusY() const { return (height - kStageHeight) / 2.0; }
  double left() const { return -surplusX(); }
  double top() const { return -surplusY(); }
  double right() const { return kStageWidth + surplusX(); }
  double bottom() const { return kStageHeight + surplusY(); }
  platform::Rect rect() const { return {left(), top(), double(width), double(height)}; }
};

}  // namespace murko
