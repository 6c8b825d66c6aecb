#include "shell/Scene.hpp"

#include "shell/Main.hpp"

namespace murko {

Scene::Scene(Main& oya, const std::string& symbol) : platform::Clip(symbol), parentMC(&oya) {
  oya.assets().build(*this, symbol);
  auto loading = oya.assets().createClip("Loading");
  loading->setName("loading");
  loading->play();
  addChild(std::move(loading));
}

platform::Clip* Scene::waku(int adNo) const { return getChildByName("waku" + std::to_string(adNo)); }

void Scene::removeLoading() {
  if (auto* loading = getChildByName("loading")) parentMC->stage().discard(removeChild(*loading));
}

}  // namespace murko
