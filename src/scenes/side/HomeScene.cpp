/*
 * Runs the title screen: a frame handler slides the town sideways while the start button leads on
 * through the navigator. Both are connected in the constructor, so the town moves before _start
 * clears the loading display.
 */
#include "scenes/side/HomeScene.hpp"

#include "shell/GameContext.hpp"

namespace murko {

HomeScene::HomeScene(GameContext& oya) : Scene(oya, "HomeScene"), haikei_(maybe("haikei")), zombie_(maybe("zombie")) {
  oya.sound.setMainSound(Music::map);
  if (auto* start = maybe("start_btn"))
    handles.push_back(start->onPress.connect([this](platform::PointerEvent&) { onStart(); }));
  handles.push_back(oya.stage().onEnterFrame([this] { pan(); }));
}

void HomeScene::_start() {
  removeLoading();
  placeIcons({1, 2});
}

void HomeScene::_remove() {
  handles.clear();
  parentMC->ads.stopAds({kFooter, 1, 2});
}

void HomeScene::onStart() {
  parentMC->sound.clickSE();
  parentMC->nav.toStart();
}

void HomeScene::pan() {
  if (!haikei_) return;
  if (muki == 1) {
    haikei_->x += 5;
    // The turn comes after the step, so the town may overshoot by up to 5: from -100 it reaches
    // -95, then heads left.
    if (haikei_->x > -99) {
      muki = 0;
      if (zombie_) zombie_->scaleX = -1;
    }
  } else {
    haikei_->x -= 5;
    if (haikei_->x < -4350) {
      muki = 1;
      if (zombie_) zombie_->scaleX = 1;
    }
  }
}

std::optional<platform::FieldValue> HomeScene::field(std::string_view name) const {
  static const platform::FieldTable<HomeScene> table{{
      {"muki", &HomeScene::muki},
  }};
  return table.find(*this, name);
}

}  // namespace murko
