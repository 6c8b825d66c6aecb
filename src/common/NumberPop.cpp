/*
 * Lays the digit clips out from left to right by their own widths, centres the row, puts the sign
 * before it and moves everything by one shared shift to stay between the edges.
 */
#include "common/NumberPop.hpp"

#include <algorithm>

namespace murko {

void NumberPop::show(const std::string& text, int signFrame, double x, double y, double left, double right) {
  shown_ = std::min(static_cast<int>(text.size()), static_cast<int>(digits.size()));
  if (shown_ == 0 || !sign) return;
  double sum = 0;
  for (int k = 0; k < shown_; ++k) {
    auto* d = digits[k];
    // The text must hold decimal digits only, since the frame is the character's distance from
    // '0'.
    int v = text[k] - '0';
    d->gotoAndStop(v == 0 ? 10 : v);
    d->x = x + sum;
    d->y = y - 30;
    sum += d->width();
  }
  for (int k = 0; k < shown_; ++k) digits[k]->x -= sum / 2;
  sign->gotoAndStop(signFrame);
  sign->x = digits[0]->x - digits[0]->width();
  sign->y = y - 30;
  double half = sign->width() / 2;
  auto* last = digits[shown_ - 1];
  double shift = 0;
  // The left edge wins when both are crossed.
  if (sign->x <= left + half) shift = left + half - sign->x;
  else if (last->x >= right - last->width() / 2) shift = right - last->width() / 2 - last->x;
  sign->x += shift;
  for (int k = 0; k < shown_; ++k) digits[k]->x += shift;
}

}  // namespace murko
