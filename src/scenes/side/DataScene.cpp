/*
 * Fills the records screen from the saved record and the run's play state. The constructor does
 * nearly all of it: it wires the buttons, gathers the counts, words the records as lines of text
 * and picks the rank title. After that only the play time changes, rewritten by a frame handler
 * that adds the run's counter to the saved seconds. The handlers capture the scene, so _remove
 * drops them.
 */
#include "scenes/side/DataScene.hpp"

#include <cmath>
#include <cstdio>

#include "common/TextFit.hpp"
#include "shell/GameContext.hpp"
#include "shell/MakerButtons.hpp"

namespace murko {

DataScene::DataScene(GameContext& oya, int returnObj, int position)
    : Scene(oya, "DataScene"), returnObjNo(returnObj), backPosition(position) {
  // Written at once, since tick first rewrites it on the 25th frame.
  writePlayTime();
  handles.push_back(oya.stage().onEnterFrame([this] { tick(); }));
  if (auto* back = maybe("menu_box.back_btn"))
    handles.push_back(back->onPress.connect([this](platform::PointerEvent&) {
      parentMC->sound.clickSE();
      if (returnObjNo == 1) parentMC->nav.toJapan(backPosition);
      else if (returnObjNo == 2) parentMC->nav.toWorld(backPosition);
      else parentMC->nav.toHome();
    }));
  wireSoundButton(&need("menu_box.sound_btn"));
  wireOwnAppsButton(&need("osusume_btn"));
  need("menu_box.help_btn").visible = false;

  shougouArray = oya.enemyTable.getShougouArray();
  clear_joukyou = oya.checkSO_CA();
  auto& progress = oya.progress;
  // The sum of three upgrade levels of at most three each, so 9 means that the shop is bought out.
  got_item = progress.whole(record::bonus) + progress.whole(record::walkUP) + progress.whole(record::rushUP);

  writeLine("rush_cnt_txt", "フィーバー突入回数 " + std::to_string(progress.whole(record::rushCounter)) + "回");
  int complete = 0;
  for (int n = 1; n <= 18; ++n) complete += progress.whole(record::Area_Comp, n) == 1 ? 1 : 0;
  writeLine("complete_txt", "完全感染済みエリア数\u3000" + std::to_string(complete) + "ヶ所");
  int share = progress.openedShare();
  writeLine("kaihou_txt", "エリア開放率\u3000" + std::to_string(share) + "％");
  if (auto* t = maybe("get_allZombie_txt"))
    TextFit::write(*t, MyUtil::spritNumber(progress.number(record::totalZombie)) + "体");
  int title = shougouNo(clear_joukyou, got_item, progress.whole(record::walkUP), progress.whole(record::rushCounter));
  // The field is sized for the longest title: every title keeps its place and size.
  if (auto* t = maybe("shougou_txt"); t && title < static_cast<int>(shougouArray.size()))
    t->setText(shougouArray[title]);
}

std::pair<std::string, std::string> DataScene::splitLine(const std::string& line) {
  // The label ends at the first ideographic space (an ordinary one in the rush line).
  const std::string wide = "\u3000";
  std::size_t at = line.find(wide), skip = wide.size();
  std::size_t space = line.find(' ');
  // The ordinary space wins only when it comes first; its skip is one byte, while the ideographic
  // space takes several in UTF-8.
  if (space != std::string::npos && (at == std::string::npos || space < at)) {
    at = space;
    skip = 1;
  }
  if (at == std::string::npos) return {line, ""};
  return {line.substr(0, at), line.substr(at + skip)};
}

void DataScene::writeLine(const char* name, const std::string& line) {
  if (auto* t = maybe(name)) t->setText(line);
  auto [label, value] = splitLine(line);
  const std::string base = name;
  if (auto* t = maybe((base + "_label").c_str())) t->setText(label);
  if (auto* t = maybe((base + "_value").c_str())) TextFit::write(*t, value);
}

// Later tests overwrite earlier ones, so their order ranks the titles, not the numbers. With clear
// 14, items 6 and walkUP 3 the title goes 2, 3, 4, 5, 6, 9 and ends at 7: title 9 gives way to 7
// once more than 13 areas are cleared. Moving a line changes who gets which title.
int DataScene::shougouNo(int clear, int items, int walkUP, int rushCounter) {
  int title = 1;
  if (clear > 3) title = 2;
  if (clear > 6) title = 3;
  if (items >= 3) title = 4;
  if (clear > 10) title = 5;
  if (items >= 6) title = 6;
  if (walkUP >= 3) title = 9;
  if (clear > 13) title = 7;
  if (clear > 15 && items >= 6) title = 8;
  if (rushCounter >= 50) title = 10;
  if (clear >= 18 && items >= 9) title = 11;
  if (clear >= 19) title = 12;
  return title;
}

std::string DataScene::playTimeText(double seconds) {
  long long s = static_cast<long long>(seconds);
  // Fractions are already cut off: 3725.9 becomes 3725, which gives 1, 2 and 5 and reads 01:02:05.
  long long h = s / 3600, m = (s % 3600) / 60, r = s % 60;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", h, m, r);
  return buf;
}

void DataScene::writePlayTime() {
  double seconds = double(parentMC->progress.whole(record::play_jikan)) + parentMC->play.timerCnt;
  writeLine("playTime_txt", "プレイ時間\u3000" + playTimeText(seconds));
}

void DataScene::tick() {
  // The count runs from 1 to 25 and restarts at 0, so the text is rewritten once in 25 frames.
  if (++frameCnt > 24) {
    writePlayTime();
    frameCnt = 0;
  }
}

void DataScene::_start() {
  removeLoading();
  placeIcons({1, 2});
  need("menu_box.sound_btn").gotoAndStop(parentMC->sound.soundNg == 0 ? 1 : 2);
}

void DataScene::_remove() {
  handles.clear();
  parentMC->ads.stopAds({kFooter, 1, 2});
}

std::optional<platform::FieldValue> DataScene::field(std::string_view name) const {
  static const platform::FieldTable<DataScene> table{{
      {"returnObjNo", &DataScene::returnObjNo},
      {"backPosition", &DataScene::backPosition},
      {"clear_joukyou", &DataScene::clear_joukyou},
      {"got_item", &DataScene::got_item},
      {"frameCnt", &DataScene::frameCnt},
  }};
  return table.find(*this, name);
}

}  // namespace murko
