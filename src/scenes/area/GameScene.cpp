/*
 * Runs the play screen of one area, from filling the street with humans to moving on to the next
 * area. The constructor reads the save record and the level tables, places everything and wires
 * the controls; _start then connects play_loop to the frame, and _remove lets go of both. Each
 * frame refreshes the stock texts if the record changed, moves humans and zombie, then sorts the
 * humans by depth. rushStat ties the parts together: 0 waits, 1 is ready, 2 is running, when shop,
 * map and news ignore presses. Reaching the needed infection rate raises standByPopFlg, which
 * play_loop turns into a notice and onNotice into a map change.
 */
#include "scenes/area/GameScene.hpp"

#include "common/Popup.hpp"
#include "common/TextFit.hpp"
#include "scenes/news/NewsPop.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "shell/GameContext.hpp"
#include "common/NumberPop.hpp"
#include "scenes/area/RushCurtain.hpp"
#include "shell/MakerButtons.hpp"

namespace murko {

namespace {

// Area music track by area number (index 0 unused).
constexpr int kTrack[19] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 5, 8, 3, 2, 4, 7, 6, 9, 1};

// Pads to at least two digits and never cuts: 7 gives "07", 999 stays "999", which the capped
// countdown relies on.
std::string twoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// Rounds to a whole number without point or exponent, so the length of the text can serve as the
// digit count for the number pop.
std::string wholeText(double n) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.0f", n);
  return buf;
}

}  // namespace

GameScene::GameScene(GameContext& oya, int selectCountry, int backNews) : Scene(oya, "GameScene") {
  progress = &oya.progress;
  // These views hold pointers to the arrays, not copies, so a driver query sees the humans as they
  // are at that moment.
  targetList_.list = &targetArray;
  rushList_.list = &rushOnlyTargetArray;
  auto* box = &need("Stock_Box");
  if (box) {
    // A quarter of the way into the stock box: popNumber shows its second number here.
    wakuX = box->x + box->width() / 4;
    wakuY = box->y + box->height() / 4;
  }
  // A first play is a stock of exactly 1, after cutting any fraction, with area 2 not yet called.
  // _start answers it with notice frame 3.
  if (selectCountry == 1 && progress->whole(record::standBy, 2) == 0 &&
      static_cast<long long>(std::trunc(progress->number(record::stock))) == 1)
    firstPlayFlg = 1;

  backNewsFlg = backNews;
  callObjNo = selectCountry;
  if (auto* in = maybe("Haikei._in")) in->gotoAndStop(std::clamp(callObjNo, 1, in->totalFrames()));
  // An area outside 1 to 18 falls back to track 0. Areas may share a track: area 10 takes
  // kTrack[10], which is 5, the same as area 5.
  selectMusic = callObjNo >= 1 && callObjNo <= 18 ? kTrack[callObjNo] : 0;
  if (backNewsFlg == 0) oya.sound.setMainSound(Music::town, selectMusic);

  const EnemyTable& tables = oya.enemyTable;
  // Turns a saved level into its table value. Level 0, a negative one or one past the table's end
  // gives 0, so a record that doesn't match the tables never reads out of bounds.
  auto level = [&](const RecordKey& item, const std::vector<double>& table) {
    int l = progress->whole(item);
    return l >= 1 && l < static_cast<int>(table.size()) ? table[l] : 0.0;
  };
  // The bonus multiplies what a catch is worth, so it must not be 0: no bonus level, or a level
  // that finds no value, counts as 1.
  getBonus = progress->whole(record::bonus) != 0 ? level(record::bonus, tables.bonusArr) : 1;
  if (getBonus == 0) getBonus = 1;
  walkBoost = static_cast<int>(level(record::walkUP, tables.walkArr));
  rushBoost = static_cast<int>(level(record::rushUP, tables.rushArr));
  NormaArray = tables.getAreaNormaArray();
  seihaNormaArray = tables.getSeihaNormaArray();

  // Looks the markers up once, since humans ask for them by number. Slot 0 is left alone because
  // the names start at "t1"; a name without a clip leaves a null that callers of marker() test
  // for.
  for (int n = 1; n < static_cast<int>(markers_.size()); ++n) markers_[n] = getChildByName("t" + std::to_string(n));
  // Has to come before Kidou is built below, which is handed the four walking bounds set here.
  adaptToScreen();

  if (auto* b = menu("sound_btn")) b->gotoAndStop(oya.sound.soundNg == 0 ? 1 : 2);
  if (auto* b = menu("world_btn")) b->gotoAndStop(3);

  stock = progress->number(record::stock);
  showStock();

  // Must run before _Hissu_Check, which compares NextAreaNo with the area being played.
  NextAreaCheck();
  if (auto* t = maybe("Stock_Box.Area_title")) t->gotoAndStop(std::clamp(callObjNo, 1, t->totalFrames()));
  _Kansenritsu();
  _Hissu_Check();

  curtain = std::make_unique<RushCurtain>(*this);

  attachHandlers();
  if (auto* help = maybe("help")) {
    help->park();
    help->visible = false;
  }

  const auto worth = tables.getHumanExp();
  const auto escape = tables.getHumanEscSpd();
  // Keeps the index inside the tables even if the scene was opened with an area number beyond 18
  // or below 0.
  const int area = std::clamp(callObjNo, 0, 18);
  humanSpd = static_cast<int>(escape[area]);
  // Counted in ticks of rushClock, one per 24 played frames: a boost of 5 makes a rush of 25
  // ticks.
  Rush_FinishTime = 20 + rushBoost;
  // Rounded up, so a fractional bonus is never lost: a worth of 3 with a bonus of 1.5 gives 4.5,
  // and a catch counts 5.
  humanExp = std::ceil(worth[area] * getBonus);

  // Number pop: created once, as many digits as a catch is worth plus one.
  Explen = static_cast<int>(wholeText(humanExp).size()) + 1;
  auto& assets = oya.assets();
  // The scene owns the clip and the arrays keep only its address. It goes in just beneath the
  // topmost child for now; _start lifts the digits and signs to their final order. Mouse input is
  // off so that a number over the street doesn't swallow a tap.
  auto makePopClip = [&](const char* symbol) {
    auto c = assets.createClip(symbol);
    c->park();
    c->mouseEnabled = false;
    c->mouseChildren = false;
    c->gotoAndStop(1);
    return &addChildAt(std::move(c), numChildren() - 1);
  };
  for (int i = 0; i < Explen; ++i) numArray1.push_back(makePopClip("NormalNumBig"));
  fugou1 = makePopClip("Fugou");
  for (int i = 0; i < Explen; ++i) numArray2.push_back(makePopClip("NormalNum"));
  fugou2 = makePopClip("Fugou");

  zombie = &need("zombie");
  // Humans stand below the zombie and the touch field.
  auto humanLayer = [this] {
    // Inserting at the zombie's own index pushes the zombie up by one, so the index is asked for
    // anew for each human and all of them end up beneath it.
    if (zombie) return getChildIndex(*zombie);
    auto* tap = maybe("tapArea");
    return tap ? getChildIndex(*tap) : numChildren() - 1;
  };
  auto& random = oya.myUtil;
  for (int i = 0; i < Max_Human; ++i) {
    int shurui = random.xGetRandom(0, 9);
    auto t = std::make_unique<Target>(*this);
    // Without a marker clip the human keeps the position it was created with.
    if (auto* m = marker(random.xGetRandom(1, 20))) {
      t->x = m->x;
      t->y = m->y;
    }
    t->_set(i, shurui, callObjNo);
    targetArray.push_back(&static_cast<Target&>(addChildAt(std::move(t), humanLayer())));
  }
  // The extra humans of a rush are made now and wait off stage; _rush_btn places and starts them,
  // so a rush creates no clips. They are not started here, unlike those of targetArray.
  for (int i = 0; i < Max_Human; ++i) {
    auto t = std::make_unique<Target>(*this);
    t->park();
    t->y = platform::kOffStage;
    rushOnlyTargetArray.push_back(&static_cast<Target&>(addChildAt(std::move(t), humanLayer())));
  }

  if (zombie) {
    zombie->mouseEnabled = false;
    zombie->mouseChildren = false;
    // Frames 1 to 14 are the walk; 15, eating, is only ever shown by a goto.
    platform::Clip* z = zombie;
    if (z->totalFrames() >= 15) z->addFrameScript(14, [z] { z->gotoAndPlay(1); });
    kidou = std::make_unique<Kidou>(Kidou::Host{eatFlg, rushStat, ue, shita, hidari, migi}, *zombie);
    // The fraction is dropped: no boost gives 6 * 0.75 = 4.5, so 4, and a boost of 2 gives 8 *
    // 0.75 = 6.
    kidou->speed = static_cast<int>((6 + walkBoost) * 0.75);
  }
  for (auto* t : targetArray) t->_start();

  // The flag is used up on entering an area and written out at once, so it doesn't come back with
  // the next launch.
  if (progress->whole(record::news_playFlg) == 1) {
    progress->set(record::news_playFlg, 0);
    progress->flush();
  }

  lastRushTime = progress->number(record::LAST_RUSH_TIME);
  // At exactly Rush_Interval the scene still starts in the waiting state; rushClock, which tests
  // with >=, then makes the button ready on its first tick.
  if (oya.now() - lastRushTime > Rush_Interval) {
    rushStat = 1;
    need("rush_btn").gotoAndStop(2);
  } else {
    rushStat = 0;
    need("rush_btn").gotoAndStop(1);
  }
  showRushTime(rushStat == 0 ? countdownText() : "");
}

// Defined here because the unique_ptr members need the full types of what they delete, and this
// file includes them.
GameScene::~GameScene() = default;

// Gives null if the menu box or the button in it is missing, so callers test the result before
// using it.
platform::Clip* GameScene::menu(const char* name) const {
  auto* box = maybe("menu_box");
  return box ? box->getChildByName(name) : nullptr;
}

// Numbers within the cache come from markers_; others are looked up by name. Either way the result
// may be null.
platform::Clip* GameScene::marker(int n) const {
  return n >= 1 && n < static_cast<int>(markers_.size()) ? markers_[n] : getChildByName("t" + std::to_string(n));
}

void GameScene::adaptToScreen() {
  // The layout holds the ads, the menu and the edge markers to the display's
  // edges; the touch field grows with the display, about its centre.
  const double dw = parentMC->visibleArea.width - parentMC->settings.stageWidth;
  // Half of the extra height, for one edge. A display 100 taller than the stage gives 50 here, and
  // the touch field grows by twice that, the full 100.
  const double up = (parentMC->visibleArea.height - parentMC->settings.stageHeight) / 2.0;
  auto* tap = &need("tapArea");
  if (tap) {
    tap->setWidth(tap->width() + dw);
    tap->setHeight(tap->height() + up * 2);
  }
  ue = 310;
  shita = 760;
  if (tap) {
    // Taken after the field was widened, so the walking range grows with the display. The sum
    // treats x as the field's centre: x 320 and width 640 give 0 to 640. The upper and lower
    // bounds are fixed.
    hidari = static_cast<int>(tap->x - tap->width() / 2);
    migi = static_cast<int>(tap->x + tap->width() / 2);
  }
}

void GameScene::attachHandlers() {
  // Each connection is kept in handles, so clearing that list in _remove cuts all of them at once.
  // A button missing from the layout is skipped.
  auto on = [this](platform::Clip* c, void (GameScene::*fn)()) {
    if (c) handles.push_back(c->onPress.connect([this, fn](platform::PointerEvent&) { (this->*fn)(); }));
  };
  on(menu("shop_btn"), &GameScene::onShop);
  on(menu("help_btn"), &GameScene::onHelp);
  on(menu("world_btn"), &GameScene::onMap);
  wireSoundButton(menu("sound_btn"), [this] {
    if (newsPop) newsPop->soundFrameSynchro();
  });
  on(menu("news_btn"), &GameScene::callNews);
  if (auto* tap = maybe("tapArea"))
    handles.push_back(tap->onPress.connect([this](platform::PointerEvent& e) {
      if (!kidou) return;
      // The press arrives in stage coordinates and the zombie walks in the scene's own, so the
      // point is converted first.
      platform::Point p = globalToLocal({e.stageX, e.stageY});
      kidou->start(p.x, p.y);
    }));
  on(&need("rush_btn"), &GameScene::_rush_btn);
  on(&need("notice_pop"), &GameScene::onNotice);
  on(&need("help"), &GameScene::onHelpSheet);
  // The condition is asked through a callback because rushStat changes after the button is wired.
  wireOwnAppsButton(&need("osusume_btn"), [this] { return rushStat != 2; });

  // Menu and rush button sit just above the touch field, the cover stays on top.
  if (auto* tap = maybe("tapArea"))
    for (const char* name : {"menu_box", "rush_btn"}) setChildIndex(need(name), getChildIndex(*tap) + 1);
}

// Brings the built scene to life: the frame loop, the news viewer and the final stacking. The
// viewer starts parked and stays so until callNewsPOP moves it to 0, 0.
void GameScene::_start() {
  removeLoading();
  loop_ = parentMC->stage().onEnterFrame([this] { play_loop(); });
  placeIcons({1, 2});

  auto pop = std::make_unique<NewsPop>(*this, 1, callObjNo);
  pop->park();
  newsPop = &add(std::move(pop));
  newsPop->_start();

  // From the top: help, news viewer, notice, signs, then their digits.
  auto toTop = [this](platform::Clip* c) {
    // setChildIndex works on the scene's direct children only, so null and clips held elsewhere
    // are passed over.
    if (c && c->parent() == this) setChildIndex(*c, numChildren() - 1);
  };
  // Each call puts its clip above all before it, so the last one, the help sheet, ends on top.
  // Changing the order of the calls changes what covers what.
  for (auto* d : numArray2) toTop(d);
  for (auto* d : numArray1) toTop(d);
  toTop(fugou2);
  toTop(fugou1);
  toTop(&need("notice_pop"));
  toTop(newsViewer());
  toTop(&need("help"));

  // eatPopFlg lives outside the scene, so coming back to the area doesn't show this notice again.
  if (firstPlayFlg == 1 && parentMC->play.eatPopFlg == 0) {
    showNotice(3);
    parentMC->play.eatPopFlg = 1;
  }
  if (backNewsFlg == 1) callNewsPOP(0);
}

// Input and the frame loop are cut here, and newsPop is set to null once its clip is removed,
// because the methods that use it test the pointer.
void GameScene::_remove() {
  handles.clear();
  parentMC->ads.stopAds({kFooter, 1, 2, 3, 4});
  loop_.disconnect();
  if (newsPop) {
    newsPop->_remove();
    parentMC->stage().discard(removeChild(*newsPop));
    newsPop = nullptr;
  }
  // The children go with the scene, which the shell frees after the current event.
}

platform::Clip* GameScene::newsViewer() const { return newsPop; }

void GameScene::showStock() { TextFit::write(need("Stock_Box.stock_txt"), MyUtil::spritNumber(stock) + "体"); }

// A country without a table gets ten equal entries of 1 instead of an empty list.
std::vector<int> GameScene::getMapTable(int country) const {
  auto list = parentMC->enemyTable.getMapHito(country);
  return list ? *list : std::vector<int>(10, 1);
}

// --- the frame ---

void GameScene::stackHumansByDepth() {
  // The humans keep the places they hold among the scene's children; within
  // them, whoever stands lower on the street is drawn in front.
  // Ties go to the order of the lists. The order of the last frame is kept,
  // so the sort mostly finds everyone where they were.
  const std::size_t count = targetArray.size() + rushOnlyTargetArray.size();
  // Only the number of humans is compared, so the lists may grow or shrink but must not swap one
  // human for another at the same size. The rank counts through targetArray first, then the rush
  // humans, and settles equal heights.
  if (depthOrder_.size() != count) {
    depthOrder_.clear();
    for (auto* t : targetArray) depthOrder_.push_back({t, 0, 0});
    for (auto* t : rushOnlyTargetArray) depthOrder_.push_back({t, 0, 0});
    for (std::size_t i = 0; i < count; ++i) depthOrder_[i].rank = int(i);
    // With no places known, the check below fails and restackHumans lays the full order down.
    depthPlaces_.clear();
  }
  // While every human still stands where the last frame put it, each swap of
  // the sort is a swap of two places among the children. Anything else (the
  // first frame, a child added or moved since) lays the whole order down.
  const auto& kids = children();
  bool inPlace = depthPlaces_.size() == count;
  for (std::size_t r = 0; r < count; ++r) {
    Standing& s = depthOrder_[r];
    s.y = s.human->y;
    // Place r must hold exactly the human at position r of the order. One mismatch is enough to
    // give up on swapping, since swaps would then move the wrong children.
    inPlace = inPlace && depthPlaces_[r] < static_cast<int>(kids.size()) && kids[depthPlaces_[r]].get() == s.human;
  }
  // Sorts even when the children can't follow: restackHumans needs depthOrder_ finished before it
  // copies it.
  sortByDepth(inPlace);
  if (!inPlace) restackHumans();
}

void GameScene::sortByDepth(bool mirrorOnChildren) {
  // An insertion sort: from the back, whoever stands lower than the one
  // behind moves back step by step. With hundreds of humans half of them
  // move each frame, and a branch on each would go wrong as often as not:
  // those out of place are listed first, without one. The moves are those
  // of a visit of every human, in the same order.
  auto lower = [](const Standing& a, const Standing& b) { return (a.y < b.y) | ((a.y == b.y) & (a.rank < b.rank)); };
  // Shifts at least once without testing, so the caller must have i above 0 and know that this
  // human belongs behind its neighbour.
  auto moveBack = [&](std::size_t i) {
    const Standing moving = depthOrder_[i];
    std::size_t j = i;
    do {
      depthOrder_[j] = depthOrder_[j - 1];
      // The two humans trade their child slots, while depthPlaces_ stays as it is: the same slots
      // remain in use, only by others.
      if (mirrorOnChildren) swapChildrenAt(depthPlaces_[j], depthPlaces_[j - 1]);
      --j;
    } while (j > 0 && lower(moving, depthOrder_[j - 1]));
    depthOrder_[j] = moving;
  };
  const std::size_t count = depthOrder_.size();
  outOfPlace_.resize(count);
  std::size_t listed = 0;
  for (std::size_t i = 1; i < count; ++i) {
    outOfPlace_[listed] = i;
    // The index is written every time, but the list grows only by the comparison's 0 or 1, so a
    // human in its place is overwritten by the next candidate.
    listed += lower(depthOrder_[i], depthOrder_[i - 1]);
  }
  for (std::size_t k = 0; k < listed; ++k) {
    // Heights 30, 10, 20 show why the loop goes on past a listed human. Only index 1 is listed, as
    // 10 is less than 30. Moving it gives 10, 30, 20, and now 20 stands wrongly after 30 though it
    // was never listed; the inner loop moves it too and gives 10, 20, 30.
    std::size_t i = outOfPlace_[k];
    if (lower(depthOrder_[i], depthOrder_[i - 1])) moveBack(i);
    // The one that stood behind it now stands behind the next, which may
    // have to move back too; a listed one waits for its turn.
    while (++i < count && !(k + 1 < listed && outOfPlace_[k + 1] == i) && lower(depthOrder_[i], depthOrder_[i - 1]))
      moveBack(i);
  }
}

void GameScene::restackHumans() {
  depthClips_.clear();
  for (auto& s : depthOrder_) depthClips_.push_back(s.human);
  arrangeChildren(depthClips_);
  // The places they hold now, lowest first, for the frames to come.
  std::vector<const platform::Clip*> humans(depthClips_.begin(), depthClips_.end());
  // Sorted by address only to make the search below quick; this order says nothing about depth.
  std::sort(humans.begin(), humans.end());
  depthPlaces_.clear();
  for (int i = 0; i < numChildren(); ++i)
    if (std::binary_search(humans.begin(), humans.end(), getChildAt(i))) depthPlaces_.push_back(i);
}

void GameScene::play_loop() {
  // An open help sheet stops everything below, the rush clock and the notice's frame count
  // included. The wait between rushes still passes, as it is measured by the clock.
  if (open_helpFlg == 1 || parentMC->play.osusumeFlg == 1) return;

  // calledpopFlg lets the notice open once until onNotice clears it. During a rush the notice is
  // held back and opens after the end.
  if (standByPopFlg == 1 && rushStat != 2 && calledpopFlg == 0) {
    calledpopFlg = 1;
    if (NextAreaNo >= 3 && NextAreaNo <= 18) {
      showNotice(1);
      // Names from area 10 on sit one index higher in the table: area 9 reads 9, area 10 reads 11.
      const int index = NextAreaNo >= 10 ? NextAreaNo + 1 : NextAreaNo;
      need("notice_pop.Next_Area_txt").setText(parentMC->enemyTable.getEnemyName(index) + "エリア");
    } else if (NextAreaNo == 2) {
      showNotice(4);
      for (const char* name : {"news_btn", "world_btn"})
        if (auto* b = menu(name)) b->alpha = 1;
    }
  }

  // With the news open only the viewer runs; humans, zombie and rush clock stand still.
  if (news_open == 1 && newsPop) {
    newsPop->play_loop();
  } else {
    ++frameCnt;
    // The record may be changed by others, so it is compared with the scene's copy each frame. The
    // copy is updated first because showStock prints it.
    if (progress->number(record::stock) != stock) {
      stock = progress->number(record::stock);
      _Kansenritsu();
      _Hissu_Check();
      showStock();
    }
    // popNumber sets the count back to 0, so a number is put away on the eleventh count after the
    // latest catch.
    if (++NumFrCnt > 10) {
      hidePop();
      NumFrCnt = 0;
    }
    if (frameCnt >= 24) {
      rushClock();
      frameCnt = 0;
    }
    curtain->play_loop();

    // Read after rushClock, so a rush that ended in this frame already moves everyone in the
    // normal mode.
    const int mode = rushStat == 2 ? 2 : 1;
    for (auto* t : targetArray) t->play_loop(mode);
    for (auto* t : rushOnlyTargetArray) t->play_loop(mode);
    if (kidou) kidou->play_loop(mode);
    // Comes after the zombie's own step so that its bounds are those of this frame; the depth sort
    // likewise needs the humans' new heights.
    if (zombie) curtain->keepTickerClearOf(zombie->bounds(this));
    stackHumansByDepth();

    if (suuji_motion == 1) {
      ++motionCnt;
      auto each = [this](auto&& fn) {
        for (auto* d : numArray1) fn(*d);
        for (auto* d : numArray2) fn(*d);
        if (fugou1) fn(*fugou1);
        if (fugou2) fn(*fugou2);
      };
      // The numbers climb 2 units a frame for counts 1 to 14 and are parked from 15 on. popNumber
      // restarts the count.
      if (motionCnt < 15) each([](platform::Clip& c) { c.y -= 2; });
      else each([](platform::Clip& c) { c.park(); });
    }
  }

  // Counts frames since the notice opened, also while the news is open; onNotice ignores presses
  // until it has passed 20.
  if (popWaitFlg == 1) ++popCnt;
}

// --- number pop ---

void GameScene::hidePop() {
  for (auto* d : numArray1) d->park();
  for (auto* d : numArray2) d->park();
  if (fugou1) fugou1->park();
  if (fugou2) fugou2->park();
}

// Shows what a catch brought, in two places at once. The old digits are parked first, so a shorter
// number leaves none of a longer one behind.
void GameScene::popNumber(int targetX, int targetY, double addPoint) {
  NumFrCnt = 0;
  const std::string text = wholeText(addPoint);
  stringLength = static_cast<int>(text.size());
  hidePop();
  // Over the catch, and over the stock box.
  NumberPop(numArray1, fugou1).show(text, 1, targetX, targetY, hidari, migi);
  NumberPop(numArray2, fugou2).show(text, 1, wakuX, wakuY, hidari, migi);
  suuji_motion = 1;
  motionCnt = 0;
}

// --- rush ---

std::string GameScene::countdownText() const {
  double remaining = Rush_Interval - (parentMC->now() - lastRushTime);
  // With the clock set back the wait grows past 40 minutes, without bound; the
  // text stops at 999:59 so that it still reads inside its button.
  remaining = std::min(remaining, kLongestCountdownMs);
  // Both parts are rounded down: 125500 ms left gives 2 minutes, then 5500 ms gives 5 seconds,
  // shown as 02:05.
  const int minutes = static_cast<int>(std::floor(remaining / 60000));
  const int seconds = static_cast<int>(std::floor((remaining - minutes * 60000.0) / 1000));
  return "あと" + twoDigits(minutes) + ":" + twoDigits(seconds);
}

void GameScene::showRushTime(const std::string& text) {
  if (auto* disp = maybe("rush_btn.dispTime")) TextFit::write(*disp, text);
}

// Called by play_loop once every 24 played frames. Waiting compares clock times, while a running
// rush counts these ticks, so a pause stretches the rush but not the wait.
void GameScene::rushClock() {
  if (rushStat == 0) {
    if (parentMC->now() - lastRushTime >= Rush_Interval) {
      rushStat = 1;
      if (auto* b = maybe("rush_btn")) b->gotoAndStop(2);
      showRushTime("");
    } else {
      showRushTime(countdownText());
    }
  } else if (rushStat == 2) {
    // With 20 ticks the display runs from 19 down to 1 and the twentieth tick ends the rush
    // without showing 0.
    if (++rushCnt >= Rush_FinishTime) endRush();
    else showRushTime(std::to_string(Rush_FinishTime - rushCnt) + "秒");
  }
}

// Changes the look only; the presses are refused by the rushStat tests in onShop, onMap and
// callNews.
void GameScene::setLockedLook(bool locked) {
  if (auto* b = menu("shop_btn")) b->gotoAndStop(locked ? 2 : 1);
  if (auto* b = menu("news_btn")) b->gotoAndStop(locked ? 2 : 1);
  if (auto* b = menu("world_btn")) b->gotoAndStop(locked ? 4 : 3);
}

void GameScene::_rush_btn() {
  // Only a ready rush starts, so a press while waiting or during a rush does nothing, not even a
  // click sound.
  if (rushStat != 1) return;
  parentMC->sound.clickSE();
  parentMC->sound.setMainSound(Music::rush);
  rushStat = 2;
  if (auto* b = maybe("rush_btn")) b->gotoAndStop(3);
  showRushTime(std::to_string(Rush_FinishTime) + "秒");
  setLockedLook(true);
  // Saved with the next write of the record.
  progress->set(record::rushCounter, progress->number(record::rushCounter) + 1);
  auto& random = parentMC->myUtil;
  for (int i = 0; i < static_cast<int>(rushOnlyTargetArray.size()); ++i) {
    Target& t = *rushOnlyTargetArray[i];
    int shurui = random.xGetRandom(0, 9);
    // Rush humans enter at markers 1 to 8 only, while the normal ones draw from 1 to 20.
    if (auto* m = marker(random.xGetRandom(1, 8))) {
      t.x = m->x;
      t.y = m->y;
    }
    // The same humans serve every rush, so what the last one left in them is reset before they
    // start again.
    t.stat = 0;
    t.timer_cnt = 0;
    t.nigeteruFlg = 0;
    t._set(i, shurui, callObjNo, 1);
    t.notRunningFlg = 0;
    t.visible = true;
    t._start();
  }
  curtain->open();
}

// Closes the rush and begins the next wait. lastRushTime is set before countdownText, which
// measures from it, and the flush also carries the rush counter raised in _rush_btn.
void GameScene::endRush() {
  parentMC->sound.setMainSound(Music::town, selectMusic);
  lastRushTime = parentMC->now();
  progress->set(record::LAST_RUSH_TIME, lastRushTime);
  progress->flush();
  rushCnt = 0;
  if (auto* b = maybe("rush_btn")) b->gotoAndStop(1);
  showRushTime(countdownText());
  setLockedLook(false);
  rushStat = 0;
  curtain->close();
  // Brings the requirement line up to date now that the rush is over; a notice it asks for can
  // open, as rushStat is no longer 2.
  _Hissu_Check();
}

// --- infection rate and next area ---

void GameScene::_Kansenritsu() {
  int rate = 100;
  // A completed area shows 100% whatever the stock says; otherwise the rate is capped at 100.
  if (progress->whole(record::Area_Comp, callObjNo) != 1) {
    const int area = std::clamp(callObjNo, 0, 18);
    rate = std::min(100, progress->infectionRate(callObjNo, NormaArray[area]));
  }
  need("Stock_Box.kansen_txt").setText("感染率:" + std::to_string(rate) + "%");
}

// Not repeated when _Hissu_Check calls an area, so the notice and onNotice still refer to the area
// just called.
void GameScene::NextAreaCheck() { NextAreaNo = progress->nextArea(); }

void GameScene::_Hissu_Check() {
  auto* line = &need("Stock_Box.HissuKansen_txt");
  auto say = [line](const std::string& text) {
    if (line) line->setText(text);
  };
  const int N = NextAreaNo;
  if (N == 0) {
    // Every area is open: area 18 measures the last stage, the whole earth.
    if (callObjNo != 18) return say("");
    if (seihaNormaArray[18] - progress->infectionRate(18, NormaArray[18]) <= 0 &&
        progress->whole(record::standBy, 19) == 0)
      progress->callArmy(19);
    // standBy is read again after the possible call above, so the text already shows its result.
    return say(progress->whole(record::standBy, 19) == 1 ? "全世界感染拡大中！！" : "全世界感染拡大まで・・・。");
  }
  // Only the area right before the next one can open it: with N = 5 the line is filled in area 4
  // and blank elsewhere.
  if (N < 2 || N > 18 || callObjNo != N - 1) return say("");
  const int rate = progress->infectionRate(N - 1, NormaArray[N - 1]);
  const double missing = seihaNormaArray[N - 1] - rate;
  // Stays set for this scene once the rate was reached, so a rate that falls later doesn't take
  // the condition back. With 60 needed, 59 leaves 1 missing and 60 meets it.
  if (missing <= 0) hissuMet = 1;
  if (!hissuMet) return say("感染率" + wholeText(seihaNormaArray[N - 1]) + "%以上で次エリア出現");
  // Only an area not yet on stand-by is called, so later checks neither call it twice nor raise
  // the notice again.
  if (progress->whole(record::standBy, N) == 0) {
    progress->callArmy(N);
    standByPopFlg = 1;
    say("満たしています。");
  } else {
    // The confirmation stays until onNotice clears standByPopFlg; the next check then blanks the
    // line.
    say(standByPopFlg == 1 ? "満たしています。" : "");
  }
}

// --- notice, help, menu ---

void GameScene::showNotice(int frame) {
  parentMC->sound._noticeSE();
  if (auto* pop = maybe("notice_pop")) {
    Popup::open(*pop);
    pop->visible = true;
    pop->gotoAndStop(frame);
  }
  popWaitFlg = 1;
  popCnt = 0;
}

void GameScene::onNotice() {
  // Presses count only after more than 20 frames, so a tap meant for the street doesn't close a
  // notice that has just appeared.
  if (!(popWaitFlg == 1 && popCnt > 20)) return;
  calledpopFlg = 0;
  parentMC->sound.clickSE();
  // Remembered before the flag is cleared, as it decides below whether closing leads to the map.
  const bool toMap = standByPopFlg == 1;
  standByPopFlg = 0;
  if (auto* pop = maybe("notice_pop")) {
    pop->park();
    pop->visible = false;
  }
  popWaitFlg = 0;
  popCnt = 0;
  if (!toMap) return;
  // From area 10 on the world map is used and counts from 1: area 12 is passed as 3.
  if (NextAreaNo >= 10) parentMC->nav.toWorld(NextAreaNo - 9);
  else if (NextAreaNo >= 2) parentMC->nav.toJapan(NextAreaNo);
}

void GameScene::onHelp() {
  parentMC->sound.clickSE();
  if (auto* help = maybe("help")) {
    help->gotoAndStop(1);
    showKeys(*help);
    Popup::open(*help);
    help->visible = true;
  }
  // Stops play_loop until onHelpSheet clears it. Help may be opened during a rush, whose ticks
  // then wait as well.
  open_helpFlg = 1;
}

void GameScene::onHelpSheet() {
  parentMC->sound.clickSE();
  if (auto* help = maybe("help")) {
    help->park();
    help->visible = false;
  }
  open_helpFlg = 0;
}

void GameScene::onShop() {
  if (rushStat == 2) return;
  parentMC->sound.clickSE();
  parentMC->nav.toShop(3, callObjNo);
}

void GameScene::onMap() {
  if (rushStat == 2) return;
  parentMC->sound.clickSE();
  // Area 11 gives 3, the same value onNotice passes for area 12, the one that follows it.
  if (callObjNo >= 10) parentMC->nav.toWorld(callObjNo - 8);
  else parentMC->nav.toJapan(callObjNo >= 1 ? callObjNo : 1);
}

// --- news ---

void GameScene::callNews() {
  if (rushStat == 2) return;
  parentMC->sound.clickSE();
  callNewsPOP(0);
}

// Only autoPlay 0 calls NewsOpen; any other value just shows the viewer. In both cases news_open
// hands the frames to it.
void GameScene::callNewsPOP(int autoPlay) {
  if (!newsPop) return;
  newsPop->x = 0;
  newsPop->y = 0;
  newsPop->visible = true;
  news_open = 1;
  if (autoPlay == 0) newsPop->NewsOpen();
}

void GameScene::_resetSound() { parentMC->sound.setMainSound(Music::town, selectMusic); }

void GameScene::_news_sound() {
  parentMC->sound.clickSE();
  parentMC->sound.flipSound(menu("sound_btn"));
}

void GameScene::toViewStory(int storyNo) {
  // Other story numbers are ignored.
  if (storyNo == 1) parentMC->nav.toStory(1, 3, callObjNo);
}

// --- driver ---

const platform::Queryable* GameScene::TargetList::member(std::string_view name) const {
  // Reads the name as a decimal index: "12" goes from 1 to 1 * 10 + 2 = 12. An empty name leaves
  // -1 and, like a non-digit or an index past the end, gives null.
  int i = -1;
  for (char c : name) {
    if (c < '0' || c > '9') return nullptr;
    i = (i < 0 ? 0 : i * 10) + (c - '0');
  }
  return i >= 0 && i < static_cast<int>(list->size()) ? (*list)[i] : nullptr;
}

std::optional<platform::FieldValue> GameScene::TargetList::field(std::string_view name) const {
  if (name == "length") return platform::FieldValue{double(list->size())};
  return std::nullopt;
}

const platform::Queryable* GameScene::member(std::string_view name) const {
  // Null if the scene has no zombie, as Kidou is then never made.
  if (name == "kidou") return kidou.get();
  if (name == "targetArray") return &targetList_;
  if (name == "rushOnlyTargetArray") return &rushList_;
  if (name == "newsPop") return newsPop;
  return nullptr;
}

std::optional<platform::FieldValue> GameScene::field(std::string_view name) const {
  using platform::FieldValue;
  // Built once and shared by all scenes; each entry reads from the scene passed to find. The two
  // mirror flags go through curtain, which the constructor creates.
  static const platform::FieldTable<GameScene> table{{
      {"callObjNo", &GameScene::callObjNo},
      {"backNewsFlg", &GameScene::backNewsFlg},
      {"selectMusic", &GameScene::selectMusic},
      {"stock", &GameScene::stock},
      {"humanExp", &GameScene::humanExp},
      {"humanSpd", &GameScene::humanSpd},
      {"getBonus", &GameScene::getBonus},
      {"walkBoost", &GameScene::walkBoost},
      {"rushBoost", &GameScene::rushBoost},
      {"NextAreaNo", &GameScene::NextAreaNo},
      {"news_open", &GameScene::news_open},
      {"open_helpFlg", &GameScene::open_helpFlg},
      {"eatFlg", &GameScene::eatFlg},
      {"ue", &GameScene::ue},
      {"shita", &GameScene::shita},
      {"hidari", &GameScene::hidari},
      {"migi", &GameScene::migi},
      {"rushStat", &GameScene::rushStat},
      {"rushCnt", &GameScene::rushCnt},
      {"Rush_FinishTime", &GameScene::Rush_FinishTime},
      {"lastRushTime", &GameScene::lastRushTime},
      {"frameCnt", &GameScene::frameCnt},
      {"mirrorInFlg", [](const GameScene& s) { return FieldValue{double(s.curtain->mirrorInFlg)}; }},
      {"mirrorOutFlg", [](const GameScene& s) { return FieldValue{double(s.curtain->mirrorOutFlg)}; }},
      {"standByPopFlg", &GameScene::standByPopFlg},
      {"calledpopFlg", &GameScene::calledpopFlg},
      {"popWaitFlg", &GameScene::popWaitFlg},
      {"popCnt", &GameScene::popCnt},
      {"firstPlayFlg", &GameScene::firstPlayFlg},
      {"Explen", &GameScene::Explen},
      {"stringLength", &GameScene::stringLength},
      {"NumFrCnt", &GameScene::NumFrCnt},
      {"motionCnt", &GameScene::motionCnt},
  }};
  return table.find(*this, name);
}

}  // namespace murko
