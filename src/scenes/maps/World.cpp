#include "scenes/maps/World.hpp"

#include <algorithm>
#include <cmath>

#include "shell/GameContext.hpp"

namespace murko {

namespace {

constexpr int kButtons = 10;
// How far the map scrolls: its left end at the stage's left edge, its right end at the right edge.
constexpr double kMinX = -40;
constexpr double kMaxX = 680;
// A drag farther than this from the press is a swipe.
constexpr int kSwipeDistance = 10;
const char* const kShareMessage = "ただいま世界を侵攻中！";

std::string key(const char* name, int n) { return name + std::to_string(n); }

// Where the map rests to show the button a visit starts on.
double scrollFor(int button) {
  static const double xs[] = {320, 328, -40, 680, 680, 71, 328, -40, 420, 560, 680};
  return button >= 1 && button <= kButtons ? xs[button] : 320;
}

// When the arrow points to a country: while the map's x lies beyond the
// threshold the country is off screen, on the right (arrow as drawn) or on
// the left (arrow mirrored). Australia lies mid-map and has none.
struct ArrowRule {
  int button;
  bool right;
  double threshold;
};
constexpr ArrowRule kArrows[] = {
    {2, true, 263}, {3, false, 446}, {4, false, 263}, {5, true, 312},
    {7, true, 123}, {8, false, 130}, {9, false, 225}, {10, false, 400},
};

}  // namespace

World::World(GameContext& oya, int stayPosition, int backNewsFlg)
    : MapScene(oya, "World", 2, "MAP.", kShareMessage, stayPosition, backNewsFlg) {
  auto& progress = oya.progress;
  bindControls();
  need("menu_box.world_btn").gotoAndStop(1);
  shiftForScreen();
  handles.push_back(onPress.connect([this](platform::PointerEvent& e) {
    pressedCountry_ = 0;
    for (int k = 1; k <= kButtons && e.target; ++k)
      if (auto* t = onMap(key("t", k)); t && t->contains(*e.target)) pressedCountry_ = k;
    onSwipe(e.stageX);
  }));
  // Moves and releases are followed on the whole stage, so a drag that leaves the map still ends.
  handles.push_back(oya.stage().onMove.connect([this](platform::PointerEvent& e) { swipeHandler(e.stageX); }));
  handles.push_back(oya.stage().onRelease.connect([this](platform::PointerEvent&) { offSwipe(); }));

  NormaArray = oya.enemyTable.getAreaNormaArray();
  seihaNormaArray = oya.enemyTable.getSeihaNormaArray();

  for (int k = 1; k <= kButtons; ++k) {
    show(key("t", k), false);
    show(key("kaikin.kaikin", k), false);
    show(key("seiha.seiha", k), false);
    show(key("complete_Wrd.complete", k - 1), false);
  }
  show("t1", true);
  bindCountry(1);

  if (progress.whole(record::standBy, 10) == 1 && progress.whole(record::Next_Area_Wrd) < 2) {
    progress.set(record::Next_Area_Wrd, 2);
    progress.flush();
  }
  // Known before _start: a press may come before it.
  ClearedArea = progress.whole(record::Next_Area_Wrd) - 1;

  bool japanComplete = true;
  for (int n = 1; n <= 9; ++n) japanComplete = japanComplete && progress.whole(record::Area_Comp, n) == 1;
  if (japanComplete) show("complete_Wrd.complete0", true);
  else if (progress.whole(record::standBy, 10) == 1) show("seiha.seiha1", true);
  else show("kaikin.kaikin1", true);

  completion();
  countryRules();
  // The whole earth taken: the land between the countries is drawn taken
  // too, and so is Japan when its last region was completed on this visit
  // (its overlay above was chosen from the record as it was before).
  bool allComplete = true;
  for (int n = 1; n <= 18; ++n) allComplete = allComplete && progress.whole(record::Area_Comp, n) == 1;
  show("earth_complete", allComplete);
  if (allComplete) {
    show("complete_Wrd.complete0", true);
    show("seiha.seiha1", false);
    show("kaikin.kaikin1", false);
  }

  int w = progress.whole(record::Next_Area_Wrd);
  if (w >= 2 && w <= kButtons) {
    new_country = w;
    if (progress.whole(record::standBy, w + 8) == 1) next_area = w;
  }
  if (progress.whole(record::standBy, 19) == 1) next_area = 0;
  if (next_area != 0) {
    boss_pos = next_area;
    placeBoss();
    if (auto* boss = onMap("boss_icon")) {
      boss->visible = true;
      boss->play();
    }
  }

  header(true);
  if (auto* guide = maybe("haikei_dummy")) {
    guide->visible = false;
    setChildIndex(*guide, 0);
  }
  need("map_detail").visible = false;
  need("notice_pop").park();
  checkAllComplete();
}

void World::bindCountry(int k) {
  auto* t = onMap(key("t", k));
  if (!t) return;
  // Countries act on the release, so that a swipe can still cancel them.
  handles.push_back(t->onRelease.connect([this, k](platform::PointerEvent&) {
    if (swipeMode == 1 || pressedCountry_ != k) return;
    parentMC->sound.clickSE();
    _checkSD(k);
  }));
}

void World::completion() {
  auto& progress = parentMC->progress;
  for (int n = 1; n <= 18; ++n) {
    if (progress.whole(record::Area_Comp, n) != 0 || rate(n) < 100) continue;
    progress.completeArea(n);
    completePopFlg = n;
  }
}

void World::countryRules() {
  auto& progress = parentMC->progress;
  int w = progress.whole(record::Next_Area_Wrd);
  for (int k = 2; k <= kButtons; ++k) {
    int a = k + 8;
    if (progress.whole(record::Area_Comp, a) == 1) {
      show(key("t", k), true);
      bindCountry(k);
      show(key("complete_Wrd.complete", k - 1), true);
    } else if (w >= k) {
      // The army of the following area has come: this country is conquered.
      show(key("seiha.seiha", k), progress.whole(record::standBy, a + 1) == 1);
      if (progress.whole(record::standBy, a) == 1) {
        show(key("t", k), true);
        bindCountry(k);
        show(key("kaikin.kaikin", k), k != w);
      }
    }
  }
}

void World::_start() {
  removeLoading();
  placeIcons({1, 2});
  auto& progress = parentMC->progress;
  handles.push_back(parentMC->stage().onEnterFrame([this] { play_loop(); }));
  startNews(99);
  setChildIndex(need("MAP"), 0);
  autoPlayQueuedNews();
  // The win notice names the country just beaten, or opens the whole world after the last one.
  if (progress.whole(record::noticeFlg) == 1) noticeAfterNews(new_country != 0 ? 7 : 10);
  _checkSD(stayPosition);
  need("MAP").x = scrollFor(stayPosition);
  keepNamesOnDisplay();
  if (backNewsFlg == 1) callNewsPOP();
  need("menu_box.sound_btn").gotoAndStop(parentMC->sound.soundNg == 0 ? 1 : 2);
}

void World::play_loop() {
  auto& progress = parentMC->progress;
  loopNews();
  if (progress.whole(record::standBy, 19) != 1) arrow();
  loopCompletionNotice();
  loopMarkers();
  // After the markers have moved, so that a name steps aside in the same frame.
  keepNamesOnDisplay();
  loopDeferredNotice();
  loopGuard();
  if (next_area != 0 && ++frCnt > 12) {
    frCnt = 0;
    if (auto* k = onMap(key("kaikin.kaikin", next_area))) k->visible = !k->visible;
  }
}

void World::arrow() {
  int target = next_area != 0 ? next_area : new_country;
  auto* yajirushi = &need("yajirushi");
  auto* map = &need("MAP");
  if (!yajirushi || !map) return;
  const auto* rule =
      std::find_if(std::begin(kArrows), std::end(kArrows), [target](auto& r) { return r.button == target; });
  if (rule == std::end(kArrows)) return;
  bool offScreen = rule->right ? map->x > rule->threshold : map->x < rule->threshold;
  if (offScreen) {
    yajirushi->x = rule->right ? 600 : 60;
    yajirushi->y = 500;
    yajirushi->scaleX = rule->right ? std::abs(yajirushi->scaleX) : -std::abs(yajirushi->scaleX);
    yajirushi->visible = true;
    if (!yajirushi->isPlaying()) yajirushi->play();
  } else {
    yajirushi->visible = false;
    yajirushi->stop();
  }
}

void World::keepNamesOnDisplay() {
  auto* map = &need("MAP");
  if (!map) return;
  double half = (parentMC->visibleArea.width - parentMC->settings.stageWidth) / 2.0;
  double left = -half + 4, right = parentMC->settings.stageWidth + half - 4;
  if (nameX_.empty()) {
    nameX_.assign(kButtons + 1, 0);
    nameY_.assign(kButtons + 1, 0);
    for (int k = 1; k <= kButtons; ++k)
      if (auto* name = onMap("labels.label" + std::to_string(k))) {
        nameX_[k] = name->x;
        nameY_[k] = name->y;
      }
  }
  // What a name must not lie on, in stage units: the records button over the
  // map and the markers (with room for their bobbing), then each name placed.
  std::vector<platform::Rect> taken;
  auto* records = maybe("data_btn");
  if (records && records->visible) taken.push_back(records->bounds(this));
  for (auto* marker : {bossIcon_, selectIcon_})
    if (marker && marker->visible && marker->x > -1000) {
      auto r = marker->bounds(this);
      taken.push_back({r.x - 2, r.y - 10, r.width + 4, r.height + 20});
    }
  auto clear = [&](double mid, double halfWidth, double top, double height) {
    if (mid - halfWidth < left || mid + halfWidth > right) return false;
    for (auto& r : taken)
      if (mid + halfWidth > r.x && mid - halfWidth < r.right() && top + height > r.y && top < r.bottom()) return false;
    return true;
  };
  for (int k = 1; k <= kButtons; ++k) {
    auto* name = onMap("labels.label" + std::to_string(k));
    auto* land = onMap(key("t", k));
    auto* text = name ? name->textContent() : nullptr;
    if (!text || !land) continue;
    int glyphs = 0;
    for (unsigned char c : text->text) glyphs += (c & 0xc0) != 0x80;
    double textHalf = glyphs * text->size / 2 + 2, boxHalf = text->width / 2;
    auto landBox = land->bounds(map);
    double at = map->x + nameX_[k] + boxHalf;
    double lo = std::max(left, map->x + landBox.x) + textHalf;
    double hi = std::min(right, map->x + landBox.right()) - textHalf;
    bool shows = map->x + landBox.right() > left && map->x + landBox.x < right;
    if (lo <= hi) {
      at = std::clamp(at, lo, hi);
    } else if (shows) {
      // Less of the land shows than its name is wide: the whole name stands
      // at the display's edge beside that sliver, rather than cut in half.
      at = std::clamp(at, left + textHalf, right - textHalf);
      lo = hi = at;
    }
    // A land off the display takes its name with it, wholly.
    if (!shows && at + textHalf > left - 4 && at - textHalf < right + 4)
      at = at < (left + right) / 2 ? left - 8 - textHalf : right + 8 + textHalf;
    double top = map->y + nameY_[k];
    if (shows && !clear(at, textHalf, top, text->height)) {
      // Something lies where the name would stand: the nearest place beside
      // it or just above or below it, along the land where that can be.
      std::vector<std::pair<double, double>> places;
      for (auto& r : taken) {
        for (double x : {r.x - 2 - textHalf, r.right() + 2 + textHalf})
          if (x >= lo && x <= hi) places.emplace_back(x, top);
        for (double y : {r.bottom() + 2, r.y - 2 - text->height}) places.emplace_back(at, y);
      }
      std::stable_sort(places.begin(), places.end(), [&](auto& a, auto& b) {
        return std::abs(a.first - at) + std::abs(a.second - top) < std::abs(b.first - at) + std::abs(b.second - top);
      });
      for (auto& [x, y] : places)
        if (clear(x, textHalf, y, text->height)) {
          at = x;
          top = y;
          break;
        }
    }
    name->x = at - boxHalf - map->x;
    name->y = top - map->y;
    if (shows) taken.push_back({at - textHalf, top, 2 * textHalf, text->height});
  }
}

void World::onSwipe(double x) {
  def_clickX = click_X = move_X = static_cast<int>(x);
  following_ = true;
}

void World::swipeHandler(double x) {
  if (!following_ || !parentMC->stage().pointerIsDown()) return;
  move_X = static_cast<int>(x);
  int move = click_X - move_X;
  if (auto* map = maybe("MAP")) map->x = std::clamp(map->x - move, kMinX, kMaxX);
  click_X = move_X;
  totalMove += move;
  if (std::abs(totalMove) > kSwipeDistance) swipeMode = 1;
}

void World::offSwipe() {
  following_ = false;
  pressedCountry_ = 0;
  swipeMode = 0;
  totalMove = 0;
}

void World::_checkSD(int funNo) {
  if (swipeMode == 1) return;
  MapScene::_checkSD(funNo);
}

void World::_tap(int selectCountry) {
  auto& progress = parentMC->progress;
  int k = selectCountry;
  placeOver("select_icon", k, 0);
  auto* panel = &need("map_detail");
  if (!panel) return;
  if (k == 1) {
    fillOpenPanel(10, "", "日本に戻る");
    return;
  }
  if (k <= ClearedArea) {
    fillOpenPanel(k + 9, "感染率:" + std::to_string(percent[k + 8]) + "%", "この国へいく");
    return;
  }
  panel->gotoAndStop(1);
  need("map_detail.map_name").gotoAndStop(k + 9);
  int w = progress.whole(record::Next_Area_Wrd);
  if (new_country != 0 && progress.whole(record::standBy, new_country + 8) == 1) {
    setLockedText("防衛軍を撃退する");
  } else if (progress.whole(record::Next_Area_Jpn) > 9 && new_country != 0 && w <= kButtons) {
    // The area before the next country calls its army: 沖縄 for the first one.
    int target = w + 7;
    int norma = static_cast<int>(seihaNormaArray[target]);
    if (norma - rate(target) <= 0) {
      setLockedText("防衛軍を撃退する");
      progress.callArmy(new_country + 8);
    } else {
      setLockedText("解禁条件\n" + areaName(target) + "エリア\n" + "感染率：" + std::to_string(norma) + "%以上");
    }
  }
}

void World::onDoubleClick(int selectNo) {
  if (selectNo == 1) parentMC->nav.toJapan();
  else if (selectNo <= ClearedArea) parentMC->nav.toGame(selectNo + 8);
  else if (parentMC->progress.whole(record::standBy, selectNo + 8) == 1) parentMC->nav.toBattle(selectNo + 8);
}

void World::toJapanOrWorld() { parentMC->nav.toJapan(); }

void World::noticeTexts(int frame) {
  auto& progress = parentMC->progress;
  auto text = [this](const char* name, const std::string& value) {
    need(std::string("notice_pop.") + name).setText(value);
  };
  switch (frame) {
    case 7: {
      progress.set(record::noticeFlg, 0);
      progress.flush();
      std::string won = areaName(new_country + 7);
      text("Won_enemyName", won + "エリアの防衛軍に勝利！");
      text("kaihou_txt", won + "エリア");
      break;
    }
    case 10:
      progress.set(record::noticeFlg, 0);
      progress.flush();
      text("Won_enemyName", "全世界を解禁しました。");
      text("kaihou_txt", "全世界感染率100％を\n目指そう！");
      break;
    default:
      MapScene::noticeTexts(frame);
      break;
  }
}

std::optional<platform::FieldValue> World::field(std::string_view name) const {
  using F = platform::FieldValue;
  static const platform::FieldTable<World> table{{
      {"next_area", &World::next_area},
      {"swipeMode", &World::swipeMode},
      {"click_X", &World::click_X},
      {"def_clickX", &World::def_clickX},
      {"move_X", &World::move_X},
      {"totalMove", &World::totalMove},
      // Where the map is scrolled to.
      {"mapX",
       [](const World& s) {
         auto* m = s.find("MAP");
         return F{m ? m->x : 0.0};
       }},
  }};
  if (auto v = table.find(*this, name)) return v;
  return MapScene::field(name);
}

}  // namespace murko
