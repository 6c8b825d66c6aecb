/*
 * Draws the Japan map from the record and handles what a press on a region leads to. The
 * constructor settles the overlays, the buttons and the percentages, so a press before _start
 * already finds them. _start then adds the news viewer, queues the notices and selects the region
 * the visit begins on, and play_loop runs the shared per-frame pieces. regionRules sets
 * new_country, which completion, _tap, noticeTexts and the blinking read later, so it has to run
 * before them.
 */
#include "scenes/maps/Japan.hpp"

#include "shell/GameContext.hpp"

namespace murko {

namespace {

constexpr int kRegions = 9;
// Every region of Japan calls the next region's army at this rate.
constexpr int kConquestNorma = 20;
const char* const kShareMessage = "ただいま日本を侵攻中！";

std::string key(const char* name, int n) { return name + std::to_string(n); }

}  // namespace

Japan::Japan(GameContext& oya, int stayPosition, int backNewsFlg)
    : MapScene(oya, "Japan", 1, "", kShareMessage, stayPosition, backNewsFlg) {
  auto& progress = oya.progress;
  bindControls();
  need("menu_box.world_btn").gotoAndStop(2);
  shiftForScreen();

  // rate gives 0 for an area that has no entry here, so the table must be in place before
  // completion and header ask for rates.
  NormaArray = oya.enemyTable.getAreaNormaArray();
  // Known before _start: a press may come before it.
  ClearedArea = progress.whole(record::Next_Area_Jpn) - 1;

  // A next region above 9 means all nine are cleared. That raises the world map's next area to at
  // least 2; a higher value already stored is kept.
  if (progress.whole(record::Next_Area_Jpn) > 9 && progress.whole(record::Next_Area_Wrd) < 2) {
    progress.set(record::Next_Area_Wrd, 2);
    progress.flush();
  }

  for (int i = 1; i <= kRegions; ++i) {
    need(key("t", i)).visible = false;
    need(key("kaikin.kaikin", i)).visible = true;
    need(key("seiha.seiha", i)).visible = false;
    need(key("complete_Jpn.complete", i)).visible = false;
  }
  // completion must follow regionRules: it takes its range from new_country and hides seiha and
  // kaikin overlays that regionRules may have just shown.
  regionRules();
  completion();
  header(false);
  need("map_detail").visible = false;
  need("notice_pop").park();
}

void Japan::regionRules() {
  auto& progress = parentMC->progress;
  int c = progress.whole(record::Next_Area_Jpn);
  auto showButton = [this](int i) {
    auto* t = &need(key("t", i));
    if (!t) return;
    t->visible = true;
    handles.push_back(t->onPress.connect([this, i](platform::PointerEvent&) {
      parentMC->sound.clickSE();
      _checkSD(i);
    }));
  };
  // c is the first region not yet cleared. With c = 4 and its army standing by, buttons 1 to 4
  // show, seiha covers 1 to 3 and kaikin all but 4. Without the army, buttons 1 to 3 show, seiha
  // covers 1 and 2, and kaikin all but 3.
  if (c <= kRegions) {
    new_country = c;
    bool army = progress.whole(record::standBy, c) == 1;
    for (int i = 1; i <= kRegions; ++i) {
      bool button = i < c || (i == c && army);
      bool seiha = i <= c - 2 || (i == c - 1 && army);
      bool kaikin = i <= c - 2 || (i == c - 1 && army) || (i == c && !army) || i > c;
      if (button) showButton(i);
      show(key("seiha.seiha", i), seiha);
      show(key("kaikin.kaikin", i), kaikin);
    }
    if (army) {
      placeBoss();
      boss_pos = c;
    } else {
      need("boss_icon").park();
      boss_pos = 0;
    }
  } else {
    // 0 stands for no region left to conquer: completion then checks all nine and the blinking in
    // play_loop stops. Region 9 has no successor here, so its seiha waits for the army of area 10.
    new_country = 0;
    for (int i = 1; i <= kRegions; ++i) {
      showButton(i);
      show(key("seiha.seiha", i), i < kRegions || progress.whole(record::standBy, 10) == 1);
      show(key("kaikin.kaikin", i), false);
    }
  }
}

void Japan::completion() {
  auto& progress = parentMC->progress;
  int last = new_country == 0 ? kRegions : new_country;
  for (int i = 1; i <= last; ++i) {
    bool complete = progress.whole(record::Area_Comp, i) == 1;
    if (!complete && rate(i) >= 100) {
      progress.completeArea(i);
      // Holds one area. If regions 2 and 5 both reach 100 on this visit, both are recorded but the
      // notice names 5.
      completePopFlg = i;
      complete = true;
    }
    if (!complete) continue;
    need(key("complete_Jpn.complete", i)).visible = true;
    need(key("seiha.seiha", i)).visible = false;
    need(key("kaikin.kaikin", i)).visible = false;
  }
  checkAllComplete();
}

void Japan::_start() {
  removeLoading();
  placeIcons({1, 2});
  auto& progress = parentMC->progress;
  handles.push_back(parentMC->stage().onEnterFrame([this] { play_loop(); }));
  need("menu_box.sound_btn").gotoAndStop(parentMC->sound.soundNg == 0 ? 1 : 2);
  startNews(98);
  // startNews comes first because callNewsPOP does nothing without a viewer. Queued news comes
  // before the notices because it sets the flag that makes noticeAfterNews wait.
  autoPlayQueuedNews();
  // These two hints give way to a completion notice. firstplayPopFlg is set when one is shown and
  // keeps the same hint from coming back while it holds that value.
  if (completePopFlg == 0) {
    int next = progress.whole(record::Next_Area_Jpn), army2 = progress.whole(record::standBy, 2);
    if (parentMC->play.firstplayPopFlg != 1 && next == 2 && army2 == 0) noticeAfterNews(9);
    if (parentMC->play.firstplayPopFlg != 2 && next == 2 && army2 == 1) noticeAfterNews(6);
  }
  if (progress.whole(record::noticeFlg) == 1) noticeAfterNews(7);
  _checkSD(stayPosition);
  if (backNewsFlg == 1) callNewsPOP();
}

void Japan::play_loop() {
  auto& progress = parentMC->progress;
  loopNews();
  loopDeferredNotice();
  loopCompletionNotice();
  loopGuard();
  loopMarkers();
  if (new_country != 0 && progress.whole(record::standBy, new_country) == 1) {
    // The count passes 12 on the 13th frame, so the overlay of the region with the waiting army
    // toggles once in 13 frames.
    if (++frCnt > 12) {
      frCnt = 0;
      if (auto* k = maybe(key("kaikin.kaikin", new_country))) k->visible = !k->visible;
    }
  }
}

void Japan::noticeTexts(int frame) {
  auto& progress = parentMC->progress;
  auto text = [this](const char* name, const std::string& value) {
    need(std::string("notice_pop.") + name).setText(value);
  };
  switch (frame) {
    case 9:
    case 6:
      progress.set(record::noticeFlg, 0);
      progress.flush();
      parentMC->play.firstplayPopFlg = frame == 9 ? 1 : 2;
      break;
    case 7: {
      progress.set(record::noticeFlg, 0);
      progress.flush();
      // The beaten region is the one before new_country: 4 names region 3, and 0 names region 9.
      std::string won = areaName(new_country == 0 ? kRegions : new_country - 1);
      text("Won_enemyName", won + "エリアの防衛軍に勝利！");
      text("kaihou_txt", won + "エリア");
      break;
    }
    default:
      MapScene::noticeTexts(frame);
      break;
  }
}

void Japan::toJapanOrWorld() { parentMC->nav.toWorld(); }

void Japan::onDoubleClick(int selectNo) {
  // A region that is neither cleared nor has an army standing by ignores the press.
  if (selectNo <= ClearedArea) toCity(selectNo);
  else if (parentMC->progress.whole(record::standBy, selectNo) == 1) parentMC->nav.toBattle(selectNo);
}

void Japan::toCity(int selectTown) { parentMC->nav.toGame(selectTown); }

void Japan::_tap(int selectTown) {
  auto& progress = parentMC->progress;
  placeOver("select_icon", selectTown, 7);
  auto* panel = &need("map_detail");
  if (!panel) return;
  if (selectTown <= ClearedArea) {
    fillOpenPanel(selectTown, "感染率:" + std::to_string(percent[selectTown]) + "%", "このエリアへいく");
    return;
  }
  need("map_detail.map_name").gotoAndStop(selectTown);
  panel->gotoAndStop(1);
  std::string text;
  int c = new_country;
  if (c != 0 && progress.whole(record::standBy, c) == 1) {
    text = "防衛軍を撃退する";
  } else {
    // regionRules gives a region without an army no button, so within this class this branch is
    // reached from the selection in _start. If the previous region's rate is 13, the text asks for
    // 7 more; at 20 or above the army is called here.
    int remaining = kConquestNorma - rate(c - 1);
    if (remaining <= 0) {
      text = "防衛軍を撃退する";
      progress.callArmy(c);
    } else {
      text = "解禁条件\n" + areaName(c - 1) + "エリア\n" + "感染率：" + std::to_string(remaining) + "%以上";
    }
  }
  setLockedText(text);
}

}  // namespace murko
