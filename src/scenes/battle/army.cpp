/*
 * Each slot draws through one child clip, which show swaps for a new one.
 */
#include "scenes/battle/army.hpp"

namespace murko {

army::army(platform::AssetLibrary& library) : platform::Clip("army") {
  library.build(*this, "army");
  if (auto* dummy = getChildByName("dummy")) removeChild(*dummy);
}

void army::show(platform::PicturePtr picture) {
  if (bitmap) removeChild(*bitmap);
  auto clip = std::make_unique<platform::Clip>("bitmap");
  // A null picture counts as 0 by 0; otherwise half its size, say -30 for width 60, centres it.
  double w = picture ? picture->width() : 0, h = picture ? picture->height() : 0;
  clip->setPicture(std::move(picture));
  clip->x = -w / 2;
  clip->y = -h / 2;
  clip->mouseEnabled = false;
  bitmap = &add(std::move(clip));
  bitmap->visible = true;
}

}  // namespace murko
