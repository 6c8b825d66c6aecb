/*
 * Shows a given name as its title and offers a back button that clicks and leads home.
 */
#include "shell/PlaceholderScene.hpp"

#include "shell/Main.hpp"

namespace murko {

// The name's pointer is kept, not its text, so it must outlive the scene.
PlaceholderScene::PlaceholderScene(Main& oya, const char* name) : Scene(oya, "Placeholder"), name_(name) {
  if (auto* title = find("title_txt")) title->setText(name);
  if (auto* back = find("back_btn")) {
    handles.push_back(back->onPress.connect([this](platform::PointerEvent&) {
      parentMC->clickSE();
      parentMC->toHome();
    }));
  }
}

void PlaceholderScene::_start() { removeLoading(); }

void PlaceholderScene::_remove() { handles.clear(); }

}  // namespace murko
