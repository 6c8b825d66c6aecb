/*
 * Hosts the opening and decides where the player goes after it. _start puts the clip into the
 * op_dummy holder; the clip's first frame starts the music through toPlayStart, and its last
 * frame, the skip button or the tap area ends the story through toPlayEnd. That call takes the
 * holder away and then picks the next scene from callObjNo.
 */
#include "scenes/side/StoryScene.hpp"

#include "scenes/side/Openning.hpp"
#include "shell/GameContext.hpp"

namespace murko {

StoryScene::StoryScene(GameContext& oya, int storyNo, int callObjNo, int countryNo)
    : Scene(oya, "StoryScene"), storyNo(storyNo), callObjNo(callObjNo), countryNo(countryNo) {
  oya.sound.setMainSound(Music::silence);
  // The tap area lies beneath the opening; on a tall screen it reaches the edges.
  if (auto* tapArea = maybe("tapArea")) {
    // A surplus of 176 moves the area up by 88 and makes it 176 taller, which adds 88 at each end.
    double surplus = oya.visibleArea.height - oya.settings.stageHeight;
    tapArea->y -= surplus / 2;
    tapArea->setHeight(tapArea->height() + surplus);
  }
}

void StoryScene::_start() {
  removeLoading();
  if (auto* tapArea = maybe("tapArea"))
    handles.push_back(tapArea->onPress.connect([this](platform::PointerEvent&) { toPlayEnd(); }));
  auto* skip = &need("skip_btn");
  if (skip) {
    handles.push_back(skip->onPress.connect([this](platform::PointerEvent&) {
      parentMC->sound.clickSE();
      if (openning) openning->stop();
      toPlayEnd();
    }));
    skip->visible = false;
  }
  auto* holder = &need("op_dummy");
  if (storyNo == 1 && holder) {
    if (auto* dummy = holder->getChildByName("dummy")) parentMC->stage().discard(holder->removeChild(*dummy));
    auto clip = std::make_unique<Openning>(
        *parentMC, [this] { toPlayStart(); }, [this] { toPlayEnd(); });
    // The holder owns the clip; openning only points at it and must be cleared before the holder
    // goes.
    openning = &holder->add(std::move(clip));
    openning->gotoAndPlay(1);
  }
  if (callObjNo != 0 && skip) skip->visible = true;
}

void StoryScene::_remove() { handles.clear(); }

void StoryScene::toPlayStart() { parentMC->sound.setMainSound(Music::opening); }

void StoryScene::toPlayEnd() {
  // The last frame, the skip button and the tap area may meet in one frame; one end is enough.
  if (ended_) return;
  ended_ = true;
  // This may be running inside the clip's own last-frame script, so the removed holder is handed
  // to the stage instead of being dropped here.
  if (auto* holder = maybe("op_dummy")) {
    openning = nullptr;
    parentMC->stage().discard(removeChild(*holder));
  }
  GameContext& shell = *parentMC;
  if (callObjNo == 1) {
    shell.nav.toJapan(countryNo, 1);
  } else if (callObjNo == 2) {
    shell.nav.toWorld(countryNo, 1);
  } else if (callObjNo != 0) {
    shell.nav.toGame(countryNo, 1);
  } else if (storyNo == 1) {
    auto& progress = shell.progress;
    // Set and flushed only the first time, so the story counts as seen even if the game closes
    // before the map opens.
    if (progress.whole(record::storyView) == 0) {
      progress.set(record::storyView, 1);
      progress.flush();
    }
    // Written without a flush: the Japan map flushes it as it plays the news.
    if (progress.whole(record::Next_Area_Jpn) == 2 && progress.whole(record::standBy, 2) == 0)
      progress.set(record::news_playFlg, 1);
    shell.nav.toJapan();
  }
}

std::optional<platform::FieldValue> StoryScene::field(std::string_view name) const {
  static const platform::FieldTable<StoryScene> table{{
      {"storyNo", &StoryScene::storyNo},
      {"callObjNo", &StoryScene::callObjNo},
      {"countryNo", &StoryScene::countryNo},
      {"openFrame",
       [](const StoryScene& s) { return platform::FieldValue{double(s.openning ? s.openning->currentFrame() : 0)}; }},
  }};
  return table.find(*this, name);
}

}  // namespace murko
