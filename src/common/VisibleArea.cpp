/*
 * Works out how much of the stage a screen shows, growing only the dimension in which the screen
 * has room to spare.
 */
#include "common/VisibleArea.hpp"

namespace murko {

// A 1080 by 1920 screen has a ratio of about 1.78 against the stage's 1.5, so the width stays 640
// and the height becomes 1137.
VisibleArea VisibleArea::of(const platform::DeviceFacts& d) {
  VisibleArea area;
  if (d.screenWidth > 0 && d.screenHeight > 0) {
    double r = double(d.screenHeight) / double(d.screenWidth);
    double s = double(kStageHeight) / double(kStageWidth);
    if (r != s) {
      if (r < s) area.width = static_cast<int>(double(d.screenWidth) / double(d.screenHeight) * kStageHeight);
      else area.height = static_cast<int>(r * kStageWidth);
    }
  }
  // A Windows window keeps the stage's own shape.
  if (d.os.find("Windows") != std::string::npos) area = VisibleArea{};
  return area;
}

}  // namespace murko
