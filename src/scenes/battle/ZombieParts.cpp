#include "scenes/battle/ZombieParts.hpp"

#include <string>

namespace murko {

ZombieParts::ZombieParts(platform::AssetLibrary& library) : platform::Clip("ZombieParts") {
  library.registerClass("army", [&library] { return std::make_unique<army>(library); });
  library.build(*this, "ZombieParts");
  for (int k = 1; k <= kSlots; ++k) {
    auto* existing = dynamic_cast<army*>(getChildByName("t" + std::to_string(k)));
    if (!existing) {
      // A layout without the slot still gets one, so the row always has ten.
      auto made = std::make_unique<army>(library);
      made->setName("t" + std::to_string(k));
      existing = &add(std::move(made));
    }
    t[k] = existing;
    t[k]->visible = true;
  }
  // Slots 2..10 are placed in 3D (translation only) so they take part in the
  // stage's perspective; slot 1 keeps its place from the layout.
  for (int k = 2; k <= kSlots; ++k) {
    t[k]->x = kSpacing * (k - 1);
    t[k]->y = 0;
    t[k]->z = 0;
    t[k]->rotation = 0;
    t[k]->scaleX = t[k]->scaleY = 1;
  }
}

}  // namespace murko
