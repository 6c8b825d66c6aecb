#pragma once
#include <string>
#include <vector>

#include "platform/display/Clip.hpp"

namespace murko {

// A number that pops up over a point: digit clips (frames 1 to 9, and 10 for
// 0) after a sign, made once by the scene and kept on its stage. The battle's
// damage and the area's catches pop up the same way: centred on the point,
// and pushed back inside the screen's edges when they would cross one.
class NumberPop {
 public:
  NumberPop() = default;
  NumberPop(std::vector<platform::Clip*> digits, platform::Clip* sign) : digits(std::move(digits)), sign(sign) {}

  // Shows the digits of `text` centred on x, 30 above y, the sign on frame
  // `signFrame` before them, all of it between left and right. A text longer
  // than the digits there are shows its first digits.
  void show(const std::string& text, int signFrame, double x, double y, double left, double right);
  // How many digits the last show() used.
  int shown() const { return shown_; }

  std::vector<platform::Clip*> digits;
  platform::Clip* sign = nullptr;

 private:
  int shown_ = 0;
};

}  // namespace murko
