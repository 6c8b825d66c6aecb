#pragma once
#include "platform/display/ColorTransform.hpp"

namespace platform {
class Clip;
}

namespace murko {

struct GameSettings;

// The buttons that only open the maker's pages: own apps, review, Twitter and
// LINE. With no server set there is nothing for them to open, so they are drawn
// dimmed and a press on them does nothing at all, not even the click.
class MakerButtons {
 public:
  static bool available(const GameSettings& settings);
  // Dims the button (when there is one) unless a server is set.
  static void dim(const GameSettings& settings, platform::Clip* button);
  static const platform::ColorTransform kDimmed;
};

}  // namespace murko
