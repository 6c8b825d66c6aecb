#include "common/MyUtil.hpp"

#include <charconv>
#include <cmath>
#include <exception>

namespace murko {

int MyUtil::xGetRandom(int nMin, int nMax) {
  // The width is taken in double so that a range spanning most of int cannot overflow.
  const double width = static_cast<double>(nMax) - static_cast<double>(nMin) + 1;
  return static_cast<int>(nMin + std::floor(random_.fraction() * width));
}

std::string MyUtil::spritNumber(double objNum) {
  if (std::isnan(objNum)) return "0";
  double whole = std::ceil(objNum);
  if (whole == 0) whole = 0;  // ceil(-0.5) is -0, which would print as "-0"

  // Fixed notation with no fraction digits prints every digit of a large
  // stock exactly; the usual stream output would switch to an exponent.
  char buffer[400];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, whole, std::chars_format::fixed, 0);
  if (ec != std::errc()) return "0";
  std::string text(buffer, end);

  const std::size_t sign = (!text.empty() && text[0] == '-') ? 1 : 0;
  const std::size_t digits = text.size() - sign;
  if (digits <= 3) return text;

  std::string grouped = text.substr(0, sign);
  const std::size_t head = digits % 3;
  std::size_t pos = sign;
  if (head != 0) {
    grouped.append(text, pos, head);
    pos += head;
  }
  while (pos < text.size()) {
    if (grouped.size() > sign) grouped += ',';
    grouped.append(text, pos, 3);
    pos += 3;
  }
  return grouped;
}

void MyUtil::webOpen(const std::string& url) {
  // Opening an address is best effort: a refusal or a fault of the platform
  // must never reach the scene that asked.
  bool opened = false;
  try {
    opened = urls_.open(url);
  } catch (const std::exception&) {
  } catch (...) {}
  if (opened || toldCannotOpen_ || urls_.available()) return;
  toldCannotOpen_ = true;
  if (onCannotOpen) onCannotOpen();
}

}  // namespace murko
