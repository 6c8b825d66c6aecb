#pragma once
#include "platform/AssetLibrary.hpp"
#include "platform/display/Clip.hpp"

namespace murko {

// One slot of a horde row. The layout's placeholder `dummy` is taken out as
// soon as the slot is made, so a slot that is never filled shows nothing.
class army : public platform::Clip {
 public:
  explicit army(platform::AssetLibrary& library);

  // Shows `picture` centred on the slot, replacing what it showed before.
  void show(platform::PicturePtr picture);
  // The clip that draws the slot's picture; null while the slot is empty.
  platform::Clip* bitmap = nullptr;
};

}  // namespace murko
