/*
 * Replaces one scene with the next and holds the new one back until frames come fast enough. Each
 * move names a scene class for switchTo(), which drops the live scene through sceneDel(), builds
 * the next and passes it to place(). That arms a gate on the frame event, where fpsCheck() counts
 * frames and finally hands the live scene to onStart.
 */
#include "shell/Navigator.hpp"

#include "common/AdSlots.hpp"
#include "common/Progress.hpp"
#include "common/SoundDirector.hpp"
#include "scenes/area/GameScene.hpp"
#include "scenes/battle/BattleScene.hpp"
#include "scenes/maps/Japan.hpp"
#include "scenes/maps/World.hpp"
#include "scenes/shop/ItemScene.hpp"
#include "scenes/side/DataScene.hpp"
#include "scenes/side/HomeScene.hpp"
#include "scenes/side/StoryScene.hpp"
#include "tables/EnemyTable.hpp"

namespace murko {

Navigator::Navigator(platform::Clip& layer, platform::Platform& platform, Progress& progress,
                     const EnemyTable& enemyTable, SoundDirector& sound)
    : layer_(layer), platform_(platform), progress_(progress), enemyTable_(enemyTable), sound_(sound) {
  fps = platform_.stage.frameRate();
}

// The gate's handler captures this navigator, so it must not outlive it.
Navigator::~Navigator() { gate_.disconnect(); }

void Navigator::toHome() { switchTo<HomeScene>(); }
void Navigator::toJapan(int callObjNo, int backNewsFlg) { switchTo<Japan>(callObjNo, backNewsFlg); }
void Navigator::toWorld(int callObjNo, int backNewsFlg) { switchTo<World>(callObjNo, backNewsFlg); }
void Navigator::toGame(int selectCountry, int backNewsFlg) { switchTo<GameScene>(selectCountry, backNewsFlg); }
void Navigator::toBattle(int callObjNo) {
  // An area without an army has no battle: the scene that asked stays.
  if (!enemyTable_.hasArmy(callObjNo)) return;
  switchTo<BattleScene>(callObjNo);
}
void Navigator::toShop(int backNo, int countryNo) { switchTo<ItemScene>(backNo, countryNo); }
void Navigator::toData(int returnObjNo, int selectCountry) { switchTo<DataScene>(returnObjNo, selectCountry); }
void Navigator::toStory(int storyNo, int callObjNo, int position) {
  switchTo<StoryScene>(storyNo, callObjNo, position);
}

void Navigator::toStart() {
  if (progress_.whole(record::Next_Area_Jpn) == 2) {
    // Any stock below 1, such as 0.4 or -3, becomes exactly 0 before play begins.
    if (progress_.number(record::stock) < 1) {
      progress_.set(record::stock, 0);
      progress_.flush();
    }
    if (progress_.number(record::storyView) < 1) {
      toStory(1);
    } else {
      progress_.flush();
      toJapan();
    }
  } else if (progress_.whole(record::standBy, 10) == 0) {
    toJapan();
  } else {
    toWorld();
  }
}

void Navigator::sceneDel() {
  if (Scene* scene = live_) {
    // Cleared before _remove() runs, so whatever that calls finds no live scene instead of one
    // being taken down; `owned` keeps it in memory meanwhile.
    live_ = nullptr;
    auto owned = layer_.removeChild(*scene);
    scene->_remove();
    // Freed once the current frame or event is over: the caller may be one of its handlers.
    platform_.stage.discard(std::move(owned));
  }
  sound_.stopSE();
}

void Navigator::place(std::unique_ptr<Scene> scene) {
  live_ = scene.get();
  layer_.addChild(std::move(scene));
  armGate();
}

void Navigator::armGate() {
  fpsCheckTime = platform_.clock.sinceStartMs();
  fpsCnt = 0;
  // A switch made while the gate still waits restarts the window but adds no second handler, which
  // would count each frame twice.
  if (!gate_.connected()) gate_ = platform_.stage.onEnterFrame([this] { fpsCheck(); });
}

void Navigator::fpsCheck() {
  ++fpsCnt;
  // At 24 frames a second the threshold is 9.6, so the tenth frame decides: within 500 ms the
  // scene starts, otherwise a new window begins and the loading cover stays.
  if (fpsCnt >= fps / 2 * 0.8) {
    if (platform_.clock.sinceStartMs() - fpsCheckTime <= 500) {
      // Disconnected before onStart so that a scene starts once, and so that a switch made during
      // the start can arm a new gate.
      gate_.disconnect();
      if (live_ && onStart) onStart(*live_);
    } else {
      fpsCnt = 0;
      fpsCheckTime = platform_.clock.sinceStartMs();
    }
  }
}

void Navigator::fanOut(int AdNo, bool show) {
  if (AdNo == kFooter) return;
  std::string frame = "waku" + std::to_string(AdNo);
  auto apply = [&](platform::Clip* target) {
    try {
      if (!target) return;
      if (auto* w = target->getChildByName(frame)) w->visible = show;
    } catch (...) {
      // One target's failure never stops the others.
    }
  };
  // The scene's own frame and its news viewer's, which has the same frames.
  apply(live_);
  apply(live_ ? live_->newsViewer() : nullptr);
}

}  // namespace murko
