#include "shell/MakerButtons.hpp"

#include "platform/Clip.hpp"
#include "shell/Main.hpp"

namespace murko {

// Greyed and a little faded, towards the locked grey of the buttons.
const platform::ColorTransform MakerButtons::kDimmed{0.3, 0.3, 0.3, 0.85, 74, 74, 84, 0};

bool MakerButtons::available(const Main& shell) { return !shell.domain.empty(); }

void MakerButtons::dim(const Main& shell, platform::Clip* button) {
  if (button && !available(shell)) button->colorTransform = kDimmed;
}

}  // namespace murko
