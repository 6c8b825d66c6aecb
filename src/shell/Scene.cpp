/*
 * Gives scenes their common footing. The constructor builds the layout under a loading cover,
 * which removeLoading() later takes off. The button helpers store their handlers in `handles`, so
 * a scene that clears those in _remove() detaches them, and need() returns a usable clip even
 * where the layout lacks the part.
 */
#include "shell/Scene.hpp"

#include <cstdio>

#include "shell/GameContext.hpp"
#include "shell/MakerButtons.hpp"

namespace murko {

Scene::Scene(GameContext& oya, const std::string& symbol) : platform::Clip(symbol), parentMC(&oya) {
  oya.assets().build(*this, symbol);
  auto loading = oya.assets().createClip("Loading");
  loading->setName("loading");
  loading->play();
  // Added after the layout is built, so that it lies on top.
  addChild(std::move(loading));
}

platform::Clip* Scene::waku(int adNo) const { return getChildByName("waku" + std::to_string(adNo)); }

void Scene::wireSoundButton(platform::Clip* button, std::function<void()> then) {
  if (!button) return;
  handles.push_back(button->onPress.connect([this, button, then = std::move(then)](platform::PointerEvent&) {
    parentMC->sound.clickSE();
    parentMC->sound.flipSound(button);
    if (then) then();
  }));
}

void Scene::showKeys(platform::Clip& sheet) const {
  if (auto* keys = sheet.find("keys")) keys->visible = parentMC->hasKeyboard();
}

void Scene::wireOwnAppsButton(platform::Clip* button, std::function<bool()> allowed) {
  if (!button) return;
  MakerButtons::dim(parentMC->settings, button);
  handles.push_back(button->onPress.connect([this, allowed = std::move(allowed)](platform::PointerEvent&) {
    // Asked at each press rather than at wiring, and before the click, so a refused press is
    // silent. An empty `allowed` counts as yes.
    if (!MakerButtons::available(parentMC->settings) || (allowed && !allowed())) return;
    parentMC->sound.clickSE();
    parentMC->overlays.openOwnApps();
  }));
}

platform::Clip& Scene::need(std::string_view path) {
  if (auto* c = find(path)) return *c;
  if (auto it = standIns_.find(path); it != standIns_.end()) return *it->second;
  std::fprintf(stderr, "murko: %s has no %.*s\n", sceneClass(), static_cast<int>(path.size()), path.data());
  auto standIn = std::make_unique<platform::Clip>();
  standIn->visible = false;
  standIn->mouseEnabled = false;
  standIn->park();
  auto& kept = add(std::move(standIn));
  standIns_.emplace(std::string(path), &kept);
  return kept;
}

void Scene::placeIcons(std::initializer_list<int> adNos) { parentMC->ads.placeIcons(*this, newsViewer(), adNos); }

void Scene::removeLoading() {
  // Found by name, so a second call finds no cover and does nothing.
  if (auto* loading = getChildByName("loading")) parentMC->stage().discard(removeChild(*loading));
}

}  // namespace murko
