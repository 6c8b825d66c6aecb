#pragma once
#include <functional>
#include <string>

#include "platform/Services.hpp"

namespace murko {

// Three small operations the whole game shares.
class MyUtil {
 public:
  MyUtil(platform::Random& random, platform::UrlOpener& urls) : random_(random), urls_(urls) {}

  // A whole number from nMin to nMax, both included, each equally likely.
  int xGetRandom(int nMin, int nMax);
  // The ceiling of objNum in decimal with thousands separators: 1234.2 -> "1,235".
  static std::string spritNumber(double objNum);
  // Opens the address outside the game; failures are swallowed, but the
  // first that comes of having nothing to open addresses with is told to
  // onCannotOpen, once a run, so that the player learns why nothing happens.
  void webOpen(const std::string& url);
  std::function<void()> onCannotOpen;

 private:
  platform::Random& random_;
  platform::UrlOpener& urls_;
  bool toldCannotOpen_ = false;
};

}  // namespace murko
