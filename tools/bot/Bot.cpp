/*
 * Drives a whole game by sending text commands to the driver, the way a player would tap the
 * screen. play() loops: it looks up the live scene, lets the handler for that scene decide on a
 * tap, then frame() books the frame to an area and advances the game by one. The handlers pace
 * themselves with frame numbers kept in lastTap_, sceneSince_ and noticeSince_, so a handler may
 * run on many frames without acting. Decisions come from the record through latestArea(),
 * huntArea(), areaDone() and wantedItem(). The first failing command sets failed_, which stops
 * later commands and ends the loop.
 */
#include "Bot.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iomanip>
#include <ostream>
#include <random>

#include "platform/display/Clip.hpp"
#include "scenes/area/GameScene.hpp"
#include "scenes/area/Target.hpp"
#include "scenes/battle/BattleScene.hpp"
#include "scenes/maps/Japan.hpp"
#include "scenes/maps/World.hpp"
#include "scenes/news/NewsPop.hpp"
#include "scenes/shop/ItemScene.hpp"
#include "shell/Main.hpp"
#include "shell/Scene.hpp"

namespace bot {

namespace {

// In milliseconds: 2,400,000 is 40 minutes. onArea() measures the time since the last rush against
// it.
constexpr double kRushInterval = 2'400'000;
// Frames a new scene gets before the bot acts in it: the frame-rate gate
// starts a scene only after half a second of steady frames.
constexpr long kSettle = 14;
// A notice takes presses from its 21st frame on.
constexpr long kNoticeGuard = 22;

// The catches that fill an area, compared with its Area_Norma count. Over all 18 areas this adds
// up to 9 x 200 + 5 x 500 + 4 x 1000 = 8300.
double norma(int area) { return area <= 9 ? 200 : area <= 14 ? 500 : 1000; }

// The shop's prices, as its buttons show them (the bot reads the price off the
// button before it presses).
double price(const murko::Main& game, int item) { return game.enemyTable().getCostArray()[item]; }

// Rounds to a whole number and writes all its digits without an exponent, so large stocks stay
// readable in tables and in the sleep-ms command.
std::string fmt(double v) {
  char b[64];
  std::snprintf(b, sizeof b, "%.0f", v);
  return b;
}

}  // namespace

// Builds the result from the last digit backwards, putting a comma in front after each third
// digit. The sign test keeps -123 from becoming "-,123".
std::string withCommas(double v) {
  std::string s = fmt(v), o;
  int n = 0;
  for (auto it = s.rbegin(); it != s.rend(); ++it) {
    if (n && n % 3 == 0 && *it != '-') o.insert(o.begin(), ',');
    o.insert(o.begin(), *it);
    ++n;
  }
  return o;
}

// Without a given folder the bot makes its own under the temp directory. create_directory returns
// false for a name that already exists, so another random name is tried, up to 100 times. A failed
// launch is remembered by run(), and play() then ends before its first frame.
Bot::Bot(BotOptions options) : options_(std::move(options)) {
  dataDir_ = options_.dataDir;
  if (dataDir_.empty()) {
    std::random_device rd;
    auto base = std::filesystem::temp_directory_path();
    for (int i = 0; i < 100 && dataDir_.empty(); ++i) {
      auto p = base / ("murko-bot-" + std::to_string(rd()));
      if (std::filesystem::create_directory(p)) dataDir_ = p.string();
    }
    ownDir_ = true;
  }
  app::Options o;
  o.dataDir = dataDir_;
  o.seed = options_.seed;
  o.recordSession = options_.recordSession;
  driver_ = std::make_unique<app::Driver>(o, sink_);
  run("launch");
}

Bot::~Bot() {
  // The driver must go before the folder it was given as its data directory. The error_code form
  // of remove_all reports trouble without throwing out of the destructor.
  driver_.reset();
  if (ownDir_ && !dataDir_.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(dataDir_, ec);
  }
}

// Reads 0 while there is no game, so latestArea() then answers 1.
double Bot::record(const std::string& key) const { return driver_->game() ? driver_->game()->so->number(key) : 0; }

bool Bot::run(const std::string& command) {
  if (failed_) return false;
  // Emptied before each command, so that failure_ quotes the output of the failing command alone.
  sink_.str("");
  if (!driver_->run(command, ++line_)) {
    failed_ = true;
    failure_ = command + ": " + sink_.str();
    return false;
  }
  return true;
}

// The frame is booked before it runs, to the area that is current at that moment. Once area 18 is
// open, an eager player's frames go to the area being refilled instead of to 18.
void Bot::frame() {
  int area = options_.eager && latestArea() == 18 ? huntArea() : latestArea();
  // 4294967296 is 2^32, the first value that no longer fits in 32 bits. The first area to reach it
  // is kept.
  if (!past32_ && record("stock") >= 4294967296.0) past32_ = area;
  if (area != currentRow_) {
    // A change of area closes the row being left with the stock at that moment. currentRow_ starts
    // at 0, so the first call closes nothing. An eager player can return to an area, and leaving
    // it again overwrites the earlier figure.
    if (currentRow_ >= 1) rows_[currentRow_].stockAtEnd = record("stock");
    currentRow_ = area;
  }
  if (area >= 1 && area <= 18) ++rows_[area].frames;
  ++frames_;
  run("frames 1");
  // For a person looking into a game: MURKO_BOT_SHOTS=DIR:EVERY draws the screen now and then.
  static const char* shots = std::getenv("MURKO_BOT_SHOTS");
  if (shots) {
    // With "out:500" the frames 500, 1000 and so on go to out/f500.png, out/f1000.png. Without a
    // colon the interval is 1000; an interval that reads as 0 draws nothing.
    std::string s = shots;
    auto colon = s.find(':');
    long every = colon == std::string::npos ? 1000 : std::atol(s.c_str() + colon + 1);
    if (every > 0 && frames_ % every == 0)
      run("screenshot " + s.substr(0, colon) + "/f" + std::to_string(frames_) + ".png");
  }
}

// Noting the frame here gives the handlers one shared clock for spacing their taps.
void Bot::tap(double x, double y) {
  char b[96];
  std::snprintf(b, sizeof b, "tap %.1f %.1f", x, y);
  run(b);
  lastTap_ = frames_;
}

// True means that the clip was found and a tap was sent, not that the game reacted to it.
bool Bot::tapOn(const std::string& path) {
  double x, y;
  if (!pointOn(path, x, y)) return false;
  tap(x, y);
  return true;
}

// A point of the clip that a press would reach: its centre unless something
// lies over it there, as a marker may lie over a country.
bool Bot::pointOn(const std::string& path, double& x, double& y) const {
  auto* c = driver_->clip(path);
  if (!c) return false;
  auto r = c->bounds(nullptr);
  auto& stage = driver_->app()->stage;
  x = r.x + r.width / 2;
  y = r.y + r.height / 2;
  static const double kSpots[][2] = {{0.5, 0.5},   {0.5, 0.75},  {0.5, 0.25}, {0.25, 0.5},  {0.75, 0.5},
                                     {0.25, 0.75}, {0.75, 0.75}, {0.5, 0.9},  {0.25, 0.25}, {0.75, 0.25},
                                     {0.1, 0.5},   {0.9, 0.5},   {0.5, 0.1}};
  // The spots are fractions of the clip's bounds, tried in order until the topmost thing there
  // belongs to the clip. For bounds at (100, 200) sized 80 x 40 the first try is (140, 220), the
  // second (140, 230).
  for (auto& s : kSpots) {
    double px = r.x + r.width * s[0], py = r.y + r.height * s[1];
    if (c->contains(*stage.hitTest(px, py))) {
      x = px;
      y = py;
      return true;
    }
  }
  // With no spot free the centre set above stands and the answer is still true; false means that
  // the clip does not exist.
  return true;
}

bool Bot::onStage(const std::string& path) const {
  auto* c = driver_->clip(path);
  // A clip far to the side counts as gone even when its visible flag is set.
  return c && c->visible && c->x > -1000 && c->x < 2000;
}

// The newest area open: the one whose army was beaten last.
int Bot::latestArea() const {
  // Next_Area_Jpn runs one ahead of the open area: 5 means area 4, and small values are held at 1.
  // Past 9 the world counter takes over with an offset of 7, so 2 still gives area 9, 3 gives area
  // 10 and 11 gives area 18.
  double jpn = record("Next_Area_Jpn"), wrd = record("Next_Area_Wrd");
  if (jpn <= 9) return std::max(1, int(jpn) - 1);
  if (wrd >= 2 && wrd <= 11) return int(wrd) + 7;
  return 9;
}

// Where to hunt: the newest area; an eager player, once every army is
// beaten, goes back to the areas it left before they were full.
int Bot::huntArea() const {
  // Before area 18 opens this equals latestArea(). After that an eager player gets the lowest area
  // still under its quota, or 18 when none is left.
  int latest = latestArea();
  if (!options_.eager || latest < 18) return latest;
  for (int n = 1; n <= 18; ++n)
    if (record("Area_Norma" + std::to_string(n)) < norma(n)) return n;
  return 18;
}

// Done with an area: every human needed for 100 % caught and enough horde
// for the next army; an eager player moves on as soon as the army has come.
bool Bot::areaDone(int area) const {
  // battleNeed() is 0 until that army has won once, so the first attempt needs no particular
  // stock. Area 18 has no army after it.
  bool enough = area >= 18 || record("stock") >= battleNeed(area + 1);
  if (options_.eager && area == latestArea() && area < 18)
    return record("standBy" + std::to_string(area + 1)) == 1 && enough;
  return record("Area_Norma" + std::to_string(area)) >= norma(area) && enough;
}

// Filled by onBattle() after a loss; an army that has not beaten the bot needs 0.
double Bot::battleNeed(int area) const {
  auto it = need_.find(area);
  return it == need_.end() ? 0 : it->second;
}

// The purchase rule: the cheapest next level of any line that costs at most
// half the stock, so that the other half stays for the battles.
int Bot::wantedItem() const {
  // Returns an item number, or 0 for nothing to buy, which callers use as a plain yes or no.
  if (!options_.buy) return 0;
  const auto& game = *driver_->game();
  double stock = record("stock");
  int best = 0;
  // Each line starts at the given item and has three levels. At level 1 the line starting at 7
  // offers item 8; at level 3 it is finished. With a stock of 1000 a price of 500 passes and 501
  // does not. On equal prices the earlier line wins.
  for (int first : {4, 7, 10}) {
    int level = int(record(murko::ItemScene::levelKey(first).name));
    if (level >= 3) continue;
    int item = first + level;
    if (price(game, item) * 2 <= stock && (!best || price(game, item) < price(game, best))) best = item;
  }
  return best;
}

bool Bot::play() {
  while (!failed_ && !reached_ && frames_ < options_.maxFrames) {
    auto* scene = game().liveScene();
    std::string cls = scene ? scene->sceneClass() : "";
    // A new scene restarts the settle time and drops what was remembered about the old one.
    // lastSeen_ is keyed by object address, so an entry left over could be matched with a
    // different human in the next area.
    if (cls != lastScene_) {
      lastScene_ = cls;
      sceneSince_ = frames_;
      noticeSince_ = -1;
      battleCounted_ = false;
      lastSeen_.clear();
    }
    if (frames_ - sceneSince_ >= kSettle) {
      if (cls == "HomeScene") onTitle();
      else if (cls == "StoryScene") onStory();
      else if (cls == "Japan") onMap(false);
      else if (cls == "World") onMap(true);
      else if (cls == "GameScene") onArea();
      else if (cls == "BattleScene") onBattle();
      else if (cls == "ItemScene") onShop();
      else if (cls == "DataScene" && frames_ - lastTap_ > 6) tapOn("menu_box.back_btn");
    }
    // Tested again before stepping, so the handler that reaches the end adds no further frame to
    // the count.
    if (reached_ || failed_) break;
    frame();
  }
  // frame() closes a row when the area changes, which does not happen for the last one, so it is
  // closed here.
  int area = latestArea();
  rows_[area].stockAtEnd = record("stock");
  return reached_;
}

void Bot::onTitle() {
  // The tap is repeated if the title is still up more than 12 frames later.
  if (frames_ - lastTap_ > 12) tapOn("start_btn");
}

void Bot::onStory() {
  // Counts from the scene's start and not from the last tap. After the settle time of 14 frames
  // the first tap falls on frame 18.
  if ((frames_ - sceneSince_) % 6 == 0) tap(320, 480);
}

// News are tapped through, notices closed once they take presses; true while
// either is on screen.
bool Bot::newsOrNotice(int news_open) {
  auto& game = this->game();
  if (news_open) {
    // News 19 is one half of the end condition in onMap(); it has to be noted while it is playing.
    if (auto* pop = dynamic_cast<murko::NewsPop*>(game.liveScene()->newsViewer()))
      if (pop->playNo == 19) sawNews19_ = true;
    // Waits for the sound effect to finish as well as for 12 frames since the last tap.
    if ((frames_ - lastTap_) >= 12 && game.sound().sePlayFlg == 0) tap(320, 480);
    noticeSince_ = -1;
    return true;
  }
  if (onStage("notice_pop")) {
    // The first sighting starts the guard and remembers which notice it is, before the tap that
    // closes it.
    if (noticeSince_ < 0) {
      noticeSince_ = frames_;
      lastNoticeFrame_ = driver_->clip("notice_pop")->currentFrame();
    }
    if (frames_ - noticeSince_ >= kNoticeGuard) {
      tapOn("notice_pop");
      // The other half of the end condition. It counts on the two maps alone, so the same notice
      // frame during an area or a battle does not end the game.
      if (lastNoticeFrame_ == 11 && (lastScene_ == "Japan" || lastScene_ == "World")) sawNotice11_ = true;
      noticeSince_ = -1;
    }
    return true;
  }
  noticeSince_ = -1;
  return false;
}

void Bot::enterOnMap(bool world, int area) {
  // The world map numbers its countries from 2 for area 10: area 10 is MAP.t2 and area 18 is
  // MAP.t10. Japan's buttons carry the area number itself.
  int k = world ? area - 8 : area;
  std::string path = (world ? "MAP.t" : "t") + std::to_string(k);
  auto* button = driver_->clip(path);
  if (!button || !button->visible) return;
  double cx, cy;
  pointOn(path, cx, cy);
  if (world && (cx < 40 || cx > 600)) {
    // Off screen: drag the map until the country comes into view, from a
    // point of the map (its countries act only on release, which the drag
    // cancels), not of a control lying over it.
    double dx = std::clamp(320 - cx, -300.0, 300.0);
    auto* map = driver_->clip("MAP");
    auto& stage = driver_->app()->stage;
    // Searches from the middle outwards, 320 down to 100 and mirrored up to 540, on the country's
    // own height first and then on three fixed ones. A negative sx means that nothing was found,
    // and the bot tries again on a later frame.
    double sx = -1, sy = -1;
    for (double y : {cy, 500.0, 600.0, 420.0})
      for (double x = 320; x >= 100 && sx < 0; x -= 20)
        for (double at : {x, 640 - x})
          if (sx < 0 && map && map->contains(*stage.hitTest(at, y))) {
            sx = at;
            sy = y;
          }
    if (sx < 0) return;
    char b[96];
    std::snprintf(b, sizeof b, "press %.1f %.1f", sx, sy);
    run(b);
    // Six even moves: a country at x = 900 asks for -580, is held to -300, and the map is dragged
    // 50 to the left per move. One drag may not be enough; onMap() comes back after the tap pause
    // and measures again.
    for (int i = 1; i <= 6; ++i) {
      std::snprintf(b, sizeof b, "move %.1f %.1f", sx + dx * i / 6, sy);
      run(b);
    }
    std::snprintf(b, sizeof b, "release %.1f %.1f", sx + dx, sy);
    run(b);
    lastTap_ = frames_;
    return;
  }
  // The first press selects, the second acts.
  tap(cx, cy);
}

void Bot::onMap(bool world) {
  auto* map = dynamic_cast<murko::MapScene*>(game().liveScene());
  if (!map) return;
  // News and notices come first, since they lie over the map and the end condition below depends
  // on what was seen in them.
  if (newsOrNotice(map->news_open)) return;
  if (sawNews19_ && sawNotice11_) {
    reached_ = true;
    return;
  }
  if (options_.untilJapan && world && record("standBy10") == 1 && record("Next_Area_Wrd") == 2 &&
      dynamic_cast<murko::World*>(map)->next_area == 2) {
    reached_ = true;
    return;
  }
  if (frames_ - lastTap_ < 6) return;
  if (wantedItem()) {
    tapOn("menu_box.shop_btn");
    return;
  }
  // The hunting area is the default target. Once the newest area is done and the next army stands
  // by, the target becomes area + 1, whose button leads to the battle.
  int area = latestArea();
  int target = huntArea();
  if (areaDone(area) && area < 18) {
    if (record("standBy" + std::to_string(area + 1)) == 1) target = area + 1;
  }
  if (area == 18 && areaDone(huntArea())) {
    // Everything is caught: the world map marks the last area and plays the end.
    if (!world) tapOn("menu_box.world_btn");
    return;
  }
  // Areas 10 and up are on the world map. The same button switches in both directions.
  bool wantWorld = target >= 10;
  if (wantWorld != world) {
    tapOn("menu_box.world_btn");
    return;
  }
  enterOnMap(world, target);
}

void Bot::onArea() {
  auto* area = game().live<murko::GameScene>();
  if (!area) return;
  if (newsOrNotice(area->news_open)) return;
  // Despite its name this is the area to hunt in, which for an eager player may be an older one.
  int latest = huntArea();
  // State 1 means that a rush can be started. The state is read again right after the tap, and the
  // rush is counted if it has become 2.
  if (area->rushStat == 1) {
    tapOn("rush_btn");
    if (area->rushStat == 2) ++rows_[area->callObjNo].rushes;
    return;
  }
  bool leave = area->callObjNo != latest || areaDone(latest) || wantedItem();
  // A running rush (state 2) is played to its end before the bot leaves.
  if (leave && area->rushStat != 2) {
    if (frames_ - lastTap_ < 6) return;
    if (wantedItem()) tapOn("menu_box.shop_btn");
    else tapOn("menu_box.world_btn");
    return;
  }
  if (area->rushStat == 0 && options_.waitForRush && !leave) {
    // The phone is put down until the next rush can start.
    double wait = kRushInterval - (game().context().now() - area->lastRushTime);
    if (wait > 0) {
      run("sleep-ms " + fmt(std::ceil(wait) + 1000));
      rows_[latest].sleptMs += std::ceil(wait) + 1000;
    }
  }
  if (frames_ - lastTap_ < 4) return;
  // Tap where the nearest human is heading.
  murko::Target* nearest = nullptr;
  double best = 1e18;
  // Skips humans in state 2, invisible ones and those at the edges of the screen, then keeps the
  // one closest to the zombie.
  auto consider = [&](murko::Target* t) {
    if (t->stat == 2 || t->x < 10 || t->x > 630 || !t->visible) return;
    double d = std::hypot(t->x - area->zombie->x, t->y - area->zombie->y);
    if (d < best) best = d, nearest = t;
  };
  for (auto* t : area->targetArray) consider(t);
  for (auto* t : area->rushOnlyTargetArray) consider(t);
  if (!nearest) return;
  double lx = nearest->x, ly = nearest->y;
  // Must be looked up before the loops below overwrite it, or the movement would come out as zero.
  // A human last seen at x = 300 and now at 312 is aimed at 336, twice the step ahead.
  auto it = lastSeen_.find(nearest);
  if (it != lastSeen_.end()) {
    lx += (nearest->x - it->second.first) * 2;
    ly += (nearest->y - it->second.second) * 2;
  }
  // Where everyone stood, to see next time which way they go.
  for (auto* t : area->targetArray) lastSeen_[t] = {t->x, t->y};
  for (auto* t : area->rushOnlyTargetArray) lastSeen_[t] = {t->x, t->y};
  // Aims 30 above the point and keeps it inside the playing field: y = 350 becomes 320 and is
  // raised to 330.
  tap(std::clamp(lx, 20.0, 620.0), std::clamp(ly - 30, 330.0, 740.0));
}

void Bot::onBattle() {
  auto* battle = game().live<murko::BattleScene>();
  if (!battle) return;
  int area = battle->CallObjNo;
  // Frames 1 and 2 of this pop-up are the result of the battle, 1 for a win and 2 for a loss.
  if (onStage("battle_pop") && driver_->clip("battle_pop")->currentFrame() <= 2) {
    // The pop-up stays up for many frames; the flag lets the result count once until the scene
    // changes.
    if (!battleCounted_) {
      battleCounted_ = true;
      if (driver_->clip("battle_pop")->currentFrame() == 1) {
        ++rows_[area].won;
      } else {
        ++rows_[area].lost;
        // A loss sets the stock that areaDone() asks for before the next try: with maxHP 5000 that
        // is 10,100. A higher need from an earlier loss is kept.
        need_[area] = std::max(battleNeed(area), battle->maxHP * 2 + 100);
      }
      // Borrowed here as the time the result appeared, so that the close button is pressed 12
      // frames later.
      noticeSince_ = frames_;
    }
    if (frames_ - noticeSince_ >= 12) tapOn("battle_pop.close_btn");
    return;
  }
  if (onStage("notice_pop")) {
    newsOrNotice(0);
    return;
  }
  if ((frames_ - lastTap_) >= 3) tapOn("advance_btn");
}

void Bot::onShop() {
  auto& game = this->game();
  if (frames_ - lastTap_ < 4) return;
  if (onStage("check_pop")) {
    if (onStage("check_pop.buy_btn")) {
      // Whether the purchase went through is judged by the stock falling right after the tap. If
      // it did not, the pop-up is cancelled.
      double before = record("stock");
      tapOn("check_pop.buy_btn");
      if (record("stock") < before) {
        ++rows_[latestArea()].purchases;
        ++shopBought_;
      } else {
        tapOn("check_pop.cancel_btn");
      }
    } else {
      // A pop-up without a buy button is closed by tapping the pop-up itself.
      tapOn("check_pop");
    }
    return;
  }
  // Asked again after each purchase with the reduced stock, so one visit buys until nothing fits
  // the rule and then goes back.
  if (int item = wantedItem()) {
    tapOn("Item" + std::to_string(item));
    return;
  }
  (void)game;
  tapOn("menu_box.back_btn");
}

bool Bot::recordAgrees(std::string* why) const {
  auto say = [&](const std::string& s) {
    if (why) *why = s;
    return false;
  };
  if (!reached_) return say(failed_ ? failure_ : "the end of the game was not reached");
  // A game that stops after Japan has no final record to compare, so reaching the stop is enough.
  if (options_.untilJapan) return true;
  if (record("ALL_COMPLETE") != 1) return say("ALL_COMPLETE is " + fmt(record("ALL_COMPLETE")));
  for (int n = 1; n <= 18; ++n)
    if (record("Area_Comp" + std::to_string(n)) != 1) return say("Area_Comp" + std::to_string(n) + " is not 1");
  if (record("Next_Area_Wrd") != 11) return say("Next_Area_Wrd is " + fmt(record("Next_Area_Wrd")));
  return true;
}

AreaRow Bot::totals() const {
  AreaRow total;
  for (int n = 1; n <= std::min(latestArea(), 18); ++n) {
    const auto& r = rows_[n];
    total.frames += r.frames;
    // Catches are read from the record, since the rows do not collect them while playing.
    total.catches += record("Area_Norma" + std::to_string(n));
    total.rushes += r.rushes;
    total.purchases += r.purchases;
    total.won += r.won;
    total.lost += r.lost;
    total.sleptMs += r.sleptMs;
  }
  total.stockAtEnd = record("stock");
  return total;
}

void Bot::report(std::ostream& out) const {
  out << "area  name              frames  catches  rushes  bought  won  lost          stock at end\n";
  AreaRow total;
  int last = latestArea();
  const auto& table = driver_->game()->enemyTable();
  for (int n = 1; n <= std::min(last, 18); ++n) {
    const auto& r = rows_[n];
    double catches = record("Area_Norma" + std::to_string(n));
    // The enemy table has one entry between area 9 and area 10 that is no area, so area 10 reads
    // entry 11.
    std::string name = table.getEnemyName(n <= 9 ? n : n + 1);
    out << std::setw(4) << n << "  " << name;
    // Japanese names are three bytes a character and two columns wide.
    int columns = 0;
    // Counts screen columns from the UTF-8 lead bytes and skips continuation bytes. setw would
    // count bytes, so the padding is made by hand: アメリカ is 12 bytes but 8 columns and gets 8
    // spaces.
    for (unsigned char c : name) columns += (c & 0xC0) != 0x80 ? ((c >= 0xE0) ? 2 : 1) : 0;
    out << std::string(std::max(1, 16 - columns), ' ') << std::setw(8) << r.frames << std::setw(9) << fmt(catches)
        << std::setw(8) << r.rushes << std::setw(8) << r.purchases << std::setw(5) << r.won << std::setw(6) << r.lost
        << std::setw(22) << withCommas(n == last ? record("stock") : r.stockAtEnd) << "\n";
    total.frames += r.frames;
    total.catches += catches;
    total.rushes += r.rushes;
    total.purchases += r.purchases;
    total.won += r.won;
    total.lost += r.lost;
    total.sleptMs += r.sleptMs;
  }
  out << "total                 " << std::setw(8) << total.frames << std::setw(9) << fmt(total.catches) << std::setw(8)
      << total.rushes << std::setw(8) << total.purchases << std::setw(5) << total.won << std::setw(6) << total.lost
      << std::setw(22) << withCommas(record("stock")) << "\n";
  char b[256];
  // 86,400 frames make one game hour. The time slept for rushes is kept apart, as no frames are
  // counted for it.
  std::snprintf(b, sizeof b,
                "play time %.2f game hours (%ld frames at 24 a second); wall clock let run for rushes %.1f hours; "
                "records screen play time %s s\n",
                frames_ / 24.0 / 3600.0, frames_, total.sleptMs / 3'600'000.0,
                fmt(record("play_jikan") + driver_->game()->play().timerCnt).c_str());
  out << b;
  // past32_ stays 0 when the stock did not reach 2^32 at the start of any counted frame.
  std::string past = past32_ ? "passed 2^32 in area " + std::to_string(past32_) : "stayed within 32 bits";
  std::snprintf(b, sizeof b, "levels bought: bonus %s, rushUP %s, walkUP %s; the stock %s\n",
                fmt(record("bonus")).c_str(), fmt(record("rushUP")).c_str(), fmt(record("walkUP")).c_str(),
                past.c_str());
  out << b;
}

}  // namespace bot
