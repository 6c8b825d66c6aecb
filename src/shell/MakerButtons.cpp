#include "shell/MakerButtons.hpp"

#include "platform/display/Clip.hpp"
#include "common/GameSettings.hpp"

namespace murko {

// Greyed and a little faded, towards the locked grey of the buttons.
const platform::ColorTransform MakerButtons::kDimmed{0.3, 0.3, 0.3, 0.85, 74, 74, 84, 0};

bool MakerButtons::available(const GameSettings& settings) { return !settings.domain.empty(); }

void MakerButtons::dim(const GameSettings& settings, platform::Clip* button) {
  if (button && !available(settings)) button->colorTransform = kDimmed;
}

}  // namespace murko
