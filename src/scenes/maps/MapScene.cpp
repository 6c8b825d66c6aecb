/*
 * Runs what both maps have in common: selection, notices, news viewer, header and markers. A first
 * press on an area goes through _checkSD to the map's _tap, and a second one to its onDoubleClick,
 * with open_pop holding the selection in between. Notices and news share one screen, so flags such
 * as news_open, afterNoticeFlg and completePopFlg hold a notice back until the per-frame pieces
 * find its turn. A map fills NormaArray before it asks for rates, and calls startNews before any
 * news can open.
 */
#include "scenes/maps/MapScene.hpp"

#include <cmath>
#include <iterator>

#include "common/Popup.hpp"
#include "common/TextFit.hpp"
#include "scenes/news/NewsPop.hpp"
#include "shell/GameContext.hpp"
#include "shell/MakerButtons.hpp"

namespace murko {

namespace {

const char* const kEndingMessage = "全世界をゾンビで埋め尽くしました！";

std::string key(const char* name, int n) { return name + std::to_string(n); }

}  // namespace

MapScene::MapScene(GameContext& oya, const std::string& symbol, int mapNo, std::string root, std::string shareMessage,
                   int stayPosition, int backNewsFlg)
    : Scene(oya, symbol),
      stayPosition(stayPosition),
      backNewsFlg(backNewsFlg),
      mapNo_(mapNo),
      root_(std::move(root)),
      shareMessage_(std::move(shareMessage)) {
  oya.sound.setMainSound(Music::map);
  // The markers move every frame: found once.
  bossIcon_ = onMap("boss_icon");
  selectIcon_ = onMap("select_icon");
  // Entry 0 stays null so that the index equals the button's number. A button the map lacks leaves
  // a null entry, which placeOver checks for.
  for (int k = 1; k < static_cast<int>(std::size(buttons_)); ++k) buttons_[k] = onMap(key("t", k));
}

MapScene::~MapScene() = default;

// Does nothing when the clip is not in the layout. The connection is kept in handles, so it lasts
// until _remove clears them.
void MapScene::bind(const std::string& path, std::function<void()> action) {
  if (auto* c = maybe(path))
    handles.push_back(c->onPress.connect([action = std::move(action)](platform::PointerEvent&) { action(); }));
}

void MapScene::show(const std::string& mapPath, bool on) {
  if (auto* c = onMap(mapPath)) c->visible = on;
}

// The name table holds an empty slot between Japan and the world.
std::string MapScene::areaName(int n) const { return parentMC->enemyTable.getEnemyName(n <= 9 ? n : n + 1); }

int MapScene::rate(int n) const {
  // An area outside the table, or one with no positive norma, counts as 0 percent. This lets
  // callers loop over fixed area numbers without checking the table's size.
  if (n < 1 || n >= static_cast<int>(NormaArray.size()) || NormaArray[n] <= 0) return 0;
  return parentMC->progress.infectionRate(n, NormaArray[n]);
}

// Called from the maps' constructors. The actions reach virtual methods such as toJapanOrWorld
// when pressed, not during construction.
void MapScene::bindControls() {
  bind("menu_box.world_btn", [this] {
    parentMC->sound.clickSE();
    toJapanOrWorld();
  });
  bind("menu_box.news_btn", [this] {
    parentMC->sound.clickSE();
    callNewsPOP();
  });
  bind("menu_box.shop_btn", [this] {
    parentMC->sound.clickSE();
    // With nothing selected the shop is handed area 1 rather than 0, and the selection itself
    // changes with it. The records button passes open_pop as it stands.
    if (open_pop == 0) open_pop = 1;
    parentMC->nav.toShop(mapNo_, open_pop);
  });
  bind("data_btn", [this] {
    parentMC->sound.clickSE();
    parentMC->nav.toData(mapNo_, open_pop);
  });
  bind("menu_box.help_btn", [this] {
    parentMC->sound.clickSE();
    if (auto* help = maybe("help")) {
      help->gotoAndStop(3);
      showKeys(*help);
      Popup::open(*help);
    }
  });
  bind("help", [this] {
    parentMC->sound.clickSE();
    need("help").park();
  });
  wireSoundButton(&need("menu_box.sound_btn"), [this] {
    // The button works before startNews has made the viewer, hence the check.
    if (newsPop) newsPop->soundFrameSynchro();
  });
  wireOwnAppsButton(&need("osusume_btn"));
  bind("review_btn", [this] { parentMC->server._review(); });
  bind("tw_btn", [this] { parentMC->server._tw(shareMessage_); });
  bind("line_btn", [this] { parentMC->server._line(shareMessage_); });
  for (const char* name : {"review_btn", "tw_btn", "line_btn"}) MakerButtons::dim(parentMC->settings, &need(name));
  bind("notice_pop", [this] {
    // A notice ignores presses for its first frames, so a press meant for the map does not close
    // it unread. loopGuard lifts this.
    if (waitFlg == 1) return;
    parentMC->sound.clickSE();
    hideNotice();
  });
  // The ending notice's own share buttons; a press on them also reaches the notice.
  if (auto* notice = maybe("notice_pop")) {
    notice->addFrameScript(11, [this] {
      bind("notice_pop.tw_btn", [this] { parentMC->server._tw(kEndingMessage); });
      bind("notice_pop.line_btn", [this] { parentMC->server._line(kEndingMessage); });
      MakerButtons::dim(parentMC->settings, &need("notice_pop.tw_btn"));
      MakerButtons::dim(parentMC->settings, &need("notice_pop.line_btn"));
    });
  }
  // An open sheet or notice is the only thing a press reaches: one beside it
  // lands on its cover and stops there.
  for (const char* sheet : {"help.cover", "notice_pop.cover"})
    if (auto* c = &need(sheet))
      handles.push_back(c->onPress.connect([](platform::PointerEvent& e) { e.stopPropagation(); }));
  bind("map_detail", [this] {
    // Stands in for the second press on the selected area, but unlike _checkSD it leaves the
    // selection in place.
    if (open_pop == 0) return;
    parentMC->sound.clickSE();
    onDoubleClick(open_pop);
  });
  need("help").park();
}

void MapScene::shiftForScreen() {
  // The layout holds the header and the menu to the display's edges. The
  // menu stands above the maker's footer ad; with no server no ad ever
  // comes, so the menu takes the display's bottom edge instead of leaving the
  // ad's empty bed under it. Decided once, so the menu never moves under a finger.
  constexpr double kFooterBand = 100;
  if (!MakerButtons::available(parentMC->settings)) need("menu_box").y += kFooterBand;
}

void MapScene::checkAllComplete() { parentMC->progress.checkAllComplete(); }

void MapScene::header(bool completeIsFull) {
  auto& progress = parentMC->progress;
  int sum = 0;
  // All 18 areas are computed on either map, because the world rate needs them all.
  for (int n = 1; n <= 18; ++n) {
    percent[n] = completeIsFull && progress.whole(record::Area_Comp, n) == 1 ? 100 : std::clamp(rate(n), 0, 100);
    sum += percent[n];
  }
  // The mean of the 18 capped rates, rounded up: a sum of 45 is 2.5 and shows 3, and a sum of 1
  // already shows 1.
  world_percent = static_cast<int>(std::ceil(sum / 1800.0 * 100));
  need("major_data.world_percent").setText("全世界の感染率:" + std::to_string(world_percent) + "%");
  TextFit::write(need("major_data.stock_txt"), parentMC->myUtil.spritNumber(progress.number(record::stock)) + "体");
}

void MapScene::startNews(int callObjNo) {
  auto pop = std::make_unique<NewsPop>(*this, 2, callObjNo);
  pop->visible = false;
  newsPop = &add(std::move(pop));
  // Each move to the last index puts a clip above those moved before it, so the order of this list
  // is the stacking order from the bottom up.
  for (const char* name : {"map_detail", "help", "notice_pop"}) setChildIndex(need(name), numChildren() - 1);
  setChildIndex(*newsPop, numChildren() - 1);
  newsPop->_start();
}

bool MapScene::autoPlayQueuedNews() {
  auto& progress = parentMC->progress;
  int news = progress.whole(record::news_playFlg);
  if (news == 0) return false;
  callNewsPOP(news);
  // Makes noticeAfterNews hold its notice back. The queued number is then cleared in the record so
  // that the next visit does not play it again.
  firstCallNewsFlg = 1;
  progress.set(record::news_playFlg, 0);
  progress.flush();
  return true;
}

void MapScene::noticeAfterNews(int frame) {
  if (firstCallNewsFlg == 0) callNotice(frame);
  else afterNoticeFlg = frame;
}

void MapScene::_remove() {
  // Cleared first, so that no press or frame callback kept here runs while the viewer is taken
  // down.
  handles.clear();
  parentMC->ads.stopAds({kFooter, 1, 2, 3, 4});
  if (newsPop) {
    newsPop->_remove();
    parentMC->stage().discard(removeChild(*newsPop));
    // The loops, callNewsPOP and newsViewer test this pointer, so it must not outlive the viewer.
    newsPop = nullptr;
  }
}

platform::Clip* MapScene::newsViewer() const { return newsPop; }

void MapScene::placeOver(const std::string& marker, int k, double dy) {
  auto* m = marker == "boss_icon" ? bossIcon_ : marker == "select_icon" ? selectIcon_ : onMap(marker);
  auto* t = k >= 1 && k < static_cast<int>(std::size(buttons_)) ? buttons_[k] : onMap(key("t", k));
  if (!m || !t) return;
  m->x = t->x;
  // With the button at y 300, dy 7 and a marker 40 high, the marker goes to 300 - 7 - 20 = 273.
  m->y = t->y - dy - m->height() / 2;
}

// Falls back on new_country because Japan places the boss before it sets boss_pos.
void MapScene::placeBoss() { placeOver("boss_icon", boss_pos != 0 ? boss_pos : new_country, 0); }

void MapScene::loopNews() {
  if (news_open == 1 && newsPop) newsPop->play_loop();
}

void MapScene::loopDeferredNotice() {
  // Waits until the auto-played news has closed. callNotice resets firstCallNewsFlg, and
  // afterNoticeFlg is cleared here, so the notice comes up once.
  if (firstCallNewsFlg != 0 && afterNoticeFlg != 0 && news_open == 0) {
    callNotice(afterNoticeFlg);
    afterNoticeFlg = 0;
  }
}

void MapScene::loopCompletionNotice() {
  auto& progress = parentMC->progress;
  // Queued news and a pending win notice go first. completePopFlg is cleared in noticeTexts, so a
  // map that overrides it must pass frames 2 and 11 on, or the notice would reopen on each frame.
  if (progress.whole(record::news_playFlg) == 0 && progress.whole(record::noticeFlg) == 0 && news_open == 0 &&
      completePopFlg != 0)
    callNotice(progress.whole(record::ALL_COMPLETE) == 1 ? 11 : 2);
}

void MapScene::loopGuard() {
  // The guard ends on the 21st frame after the notice opened.
  if (waitFlg == 1 && ++waitCnt > 20) waitFlg = waitCnt = 0;
}

void MapScene::loopMarkers() {
  if (boss_pos == 0) return;
  auto* boss = bossIcon_;
  auto* select = selectIcon_;
  if (boss_pos == open_pop) {
    // Boss and selection on one button are moved apart by half their own widths: both at x 200
    // with widths 60 and 40 end at 170 and 220. idou makes this happen once; without it they would
    // drift further each frame.
    if (idou == 0 && boss && select) {
      boss->x -= boss->width() / 2;
      select->x += select->width() / 2;
      idou = 1;
    }
  } else {
    idou = 0;
    placeBoss();
  }
}

void MapScene::callNotice(int selectFrame) {
  auto* notice = &need("notice_pop");
  if (!notice) return;
  parentMC->sound._noticeSE();
  // The frame is chosen before noticeTexts fills it, since the text fields differ from frame to
  // frame.
  notice->gotoAndStop(selectFrame);
  Popup::open(*notice);
  noticeTexts(selectFrame);
  firstCallNewsFlg = 0;
  waitFlg = 1;
}

void MapScene::noticeTexts(int frame) {
  auto text = [this](const char* name, const std::string& value) {
    need(std::string("notice_pop.") + name).setText(value);
  };
  switch (frame) {
    case 2:
      text("Area_Name_txt", areaName(completePopFlg) + "エリア");
      completePopFlg = 0;
      break;
    case 11:
      text("Area_Name_txt", areaName(completePopFlg) + "エリア\nの感染率が100％になりました。");
      completePopFlg = 0;
      break;
    default:
      break;
  }
}

void MapScene::hideNotice() { need("notice_pop").park(); }

void MapScene::callNewsPOP(int autoPlay) {
  // Without a viewer, before startNews or after _remove, the call has no effect.
  if (!newsPop) return;
  newsPop->x = 0;
  newsPop->y = 0;
  newsPop->visible = true;
  // From here loopNews drives the viewer, and the deferred and completion notices wait until this
  // is 0 again.
  news_open = 1;
  parentMC->ads.stopAds({1, 2});
  if (autoPlay != 0) {
    parentMC->sound.newsSokuhou();
    newsPop->autoPlayMode(autoPlay);
  } else {
    newsPop->NewsOpen();
  }
}

void MapScene::_checkSD(int funNo) {
  need("map_detail").visible = true;
  // From no selection, pressing 3 selects it and pressing 3 again acts on it and clears the
  // selection; pressing 5 instead moves the selection to 5.
  if (funNo != open_pop) {
    open_pop = funNo;
    _tap(funNo);
  } else {
    open_pop = 0;
    onDoubleClick(funNo);
  }
}

void MapScene::fillOpenPanel(int nameFrame, const std::string& percentText, const std::string& lockText) {
  // Frame 2 is the panel's open face and frame 1 the locked one. The face is switched before its
  // fields are written.
  need("map_detail").gotoAndStop(2);
  need("map_detail.map_name").gotoAndStop(nameFrame);
  need("map_detail.area_percent").setText(percentText);
  need("map_detail.lock_txt").setText(lockText);
}

void MapScene::setLockedText(const std::string& text) {
  // The wording itself is the switch: just this exact string brings up the button and hides the
  // text. Changing it means changing it in both maps' _tap as well.
  bool army = text == "防衛軍を撃退する";
  if (auto* t = maybe("map_detail.hissuKansen_txt")) {
    t->setText(text);
    t->visible = !army;
  }
  need("map_detail.army_btn").visible = army;
}

void MapScene::flipSound() { parentMC->sound.flipSound(&need("menu_box.sound_btn")); }

void MapScene::_resetSound() { parentMC->sound.setMainSound(Music::map); }

void MapScene::_news_sound() {
  parentMC->sound.clickSE();
  flipSound();
}

void MapScene::toViewStory(int storyNo) {
  // Other story numbers are ignored.
  if (storyNo == 1) parentMC->nav.toStory(1, mapNo_, open_pop);
}

std::optional<platform::FieldValue> MapScene::field(std::string_view name) const {
  using F = platform::FieldValue;
  static const platform::FieldTable<MapScene> table{{
      {"stayPosition", &MapScene::stayPosition},
      {"backNewsFlg", &MapScene::backNewsFlg},
      {"open_pop", &MapScene::open_pop},
      {"ClearedArea", &MapScene::ClearedArea},
      {"new_country", &MapScene::new_country},
      {"boss_pos", &MapScene::boss_pos},
      {"world_percent", &MapScene::world_percent},
      {"completePopFlg", &MapScene::completePopFlg},
      {"firstCallNewsFlg", &MapScene::firstCallNewsFlg},
      {"afterNoticeFlg", &MapScene::afterNoticeFlg},
      {"waitFlg", &MapScene::waitFlg},
      {"waitCnt", &MapScene::waitCnt},
      {"news_open", &MapScene::news_open},
      {"idou", &MapScene::idou},
      {"frCnt", &MapScene::frCnt},
      // The frame of the notice on screen, 0 while it is parked.
      {"noticeFrame",
       [](const MapScene& s) {
         // A parked notice is recognised by its position: an x of -1000 or less counts as off
         // screen.
         auto* n = s.find("notice_pop");
         return F{double(n && n->x > -1000 ? n->currentFrame() : 0)};
       }},
  }};
  // percent1 .. percent18
  if (name.size() > 7 && name.starts_with("percent")) {
    // A suffix that is not a number gives 0, and that or a number above 18 falls through to the
    // table.
    int n = std::atoi(std::string(name.substr(7)).c_str());
    if (n >= 1 && n <= 18) return F{double(percent[n])};
  }
  return table.find(*this, name);
}

const platform::Queryable* MapScene::member(std::string_view name) const {
  if (name == "newsPop") return newsPop;
  return nullptr;
}

}  // namespace murko
