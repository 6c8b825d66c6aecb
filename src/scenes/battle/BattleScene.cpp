/*
 * Runs one battle from set-up to result. The constructor finds the parts, takes over the rows and
 * reads the stock, _start adds the enemies and flies the camera along the road, and viewStep then
 * hands over to play_loop, which works once a frame. Presses and frames meet in phase: _advance
 * changes it or leaves an order in goAttack, and the next frame carries it out. enemyNo picks the
 * entry of the enemy tables in use and reaches 4 once the road is clear. The road, gate and
 * enemies are separate clips that must move alike.
 */
#include "scenes/battle/BattleScene.hpp"

#include <cmath>
#include <cstdio>

#include "common/Popup.hpp"
#include "common/TextFit.hpp"
#include "common/NumberPop.hpp"
#include "scenes/battle/BattleRows.hpp"
#include "shell/GameContext.hpp"
#include "shell/MakerButtons.hpp"

namespace murko {

namespace {

using platform::ColorTransform;

const ColorTransform kRed{1, 0.5, 0.5, 1, 200, 0, 0, 0};
const ColorTransform kWhite{1, 1, 1, 1, 255, 255, 255, 0};
const ColorTransform kNormal{};
const ColorTransform kCaution{0, 0, 0, 1, 255, 128, 0, 0};
const ColorTransform kDanger{1, 0, 0, 1, 255, 0, 0, 0};

// setBar compares against 44 and 110, a fifth and a half of this width, so a new width needs new
// limits there.
constexpr double kMeterWidth = 220;
constexpr int kStepLoops = 10000;

int musicOf(int area) {
  switch (area) {
    case 4:
    case 7:
    case 14:
    case 15:
    case 18:
      return 1;
    case 2:
    case 5:
    case 8:
    case 10:
    case 11:
    case 13:
      return 2;
    default:
      return 3;
  }
}

std::string wholeText(double v) {
  char buf[64];
  // Truncated first, because the format alone would round: 12.7 gives 12, not 13.
  std::snprintf(buf, sizeof buf, "%.0f", std::trunc(v));
  return buf;
}

// Characters, not bytes: the counter word 体 is one character.
std::size_t charCount(const std::string& s) {
  std::size_t n = 0;
  // In UTF-8 the bytes after a character's first all begin with the bits 10, so counting the
  // others counts characters: 体 is three bytes and adds one.
  for (unsigned char c : s)
    if ((c & 0xc0) != 0x80) ++n;
  return n;
}

}  // namespace

BattleScene::BattleScene(GameContext& oya, int callObjNo) : Scene(oya, "BattleScene"), CallObjNo(callObjNo) {
  // The parts every frame uses, found once.
  haikei_ = &need("Haikei");
  goal_ = &need("goal");
  horde_ = &need("zombie_Army");
  hantei_ = &need("hantei_line");
  enemyBar_ = &need("enemy_HP_meter");
  armyBar_ = &need("Army_HP_meter");
  myHP_ = &need("Hp_Box.my_HP");
  saveText_ = &need("save_txt");

  // Music; the effect sounds take their volumes when they are played.
  selectMusic = musicOf(CallObjNo);
  oya.sound.setMainSound(Music::battle, selectMusic);

  armyRestY = horde_->y;
  need("smork").visible = false;
  need("smork").addFrameScript(20, [this] { need("smork").visible = false; });
  if (auto* pop = maybe("enemy_pop")) {
    pop->addFrameScript(1, [pop] { pop->visible = true; });
    pop->addFrameScript(26, [pop] {
      pop->park();
      pop->visible = false;
    });
  }

  // The display's edges in stage units: the road is culled beyond them.
  DisplayUe = static_cast<int>(oya.visibleArea.top());
  DisplayShita = static_cast<int>(oya.visibleArea.bottom());
  DisplayHidari = static_cast<int>(oya.visibleArea.left());
  DisplayMigi = static_cast<int>(oya.visibleArea.right());

  handles.push_back(need("help").onPress.connect([this](platform::PointerEvent&) { removeHelp(); }));

  const EnemyTable& table = oya.enemyTable;
  aspdArray = table.enemyAspdArray.at(CallObjNo);

  need("Haikei._in").gotoAndStop(CallObjNo);

  // The horde's rows, shown from the start view on.
  oya.rows.activateBitmapLine(CallObjNo == 11 ? 9 : CallObjNo - 1);
  // The rows change owner here: Contents takes each clip out of the array, while the scene keeps
  // plain pointers that hold good only as long as Contents keeps the clips.
  auto& contents = need("zombie_Army.Contents");
  for (int r = 1; r <= oya.settings.Lane && r < static_cast<int>(oya.rows.zombiePartsArray.size()); ++r) {
    auto& owned = oya.rows.zombiePartsArray[r];
    if (!owned) continue;
    auto* row = dynamic_cast<ZombieParts*>(owned.get());
    if (!row) continue;
    row->y = (r - 1) * 50;
    row->no = r;
    row->visible = true;
    contents.addChild(std::move(owned));
    rows[r] = row;
  }

  enemy_maxHP = enemy_StatusSet(CallObjNo);
  enemy_nowHP = enemy_StatusSet(CallObjNo);
  use_AtkArray = table.getEnemyAtk().at(CallObjNo);
  // The longest of the three enemies' damage numbers fixes how many digit clips are made below:
  // powers of 5, 120 and 1500 need four.
  for (int n = 1; n <= 3; ++n)
    maxDmgLength = std::max(maxDmgLength, static_cast<int>(wholeText(use_AtkArray[n]).size()));

  enemyName = table.getEnemyName(CallObjNo <= 9 ? CallObjNo : CallObjNo + 1);
  need("Hp_Box.Area_Name_txt").setText(enemyName + "エリア");
  need("enemy_pop.banner.name_txt").setText(enemyName + "防衛軍");

  kidou = std::make_unique<Kidou2>(this, horde_);

  // Strength texts.
  double stock = oya.progress.number(record::stock);
  auto& maxText = need("Hp_Box.max_HP");
  auto& myText = *myHP_;
  std::string maxLine = "/ " + MyUtil::spritNumber(stock) + "体";
  std::size_t len = charCount(maxLine);
  // Longer texts step down to 22, then 18; a stock too long even for 18 steps
  // on down until it fits its box. Both texts share the size of the longer one.
  double size = len > 15 ? 18 : len > 12 ? 22 : 0;
  TextFit::write(maxText, maxLine, size);
  // Read back because the writer may have gone below the size asked for; the current strength is
  // then written in the size really used.
  size = maxText.textContent() ? maxText.textContent()->size : 0;
  TextFit::write(myText, MyUtil::spritNumber(stock) + "体", size);
  textSize = myText.textContent() ? myText.textContent()->size : 0;
  nowHP = stock;
  maxHP = stock;

  handles.push_back(need("Esc_btn").onPress.connect([this](platform::PointerEvent&) { _Esc_btn(); }));
  handles.push_back(need("advance_btn").onRelease.connect([this](platform::PointerEvent&) { _advanceMouseUP(); }));

  // Only the frontier battle keeps a checkpoint: its next attempt starts at the enemy reached.
  if (CallObjNo <= 9) Latest_Area = oya.progress.whole(record::Next_Area_Jpn) == CallObjNo ? 1 : 0;
  else Latest_Area = oya.progress.whole(record::Next_Area_Wrd) == CallObjNo - 8 ? 1 : 0;
  // World areas are numbered from 10 here but from 2 in the record: area 10 is the frontier when
  // the record holds 2. A checkpoint other than 2 or 3 leaves the battle at the first enemy.
  if (Latest_Area == 1) {
    int pos = oya.progress.whole(record::restart_pos);
    if (pos == 2 || pos == 3) restart(pos);
  }

  // Read after restart, which may have moved enemyNo on to 2 or 3.
  enemy_power = use_AtkArray[enemyNo];

  // The damage pop's clips, made once and parked.
  for (int k = 0; k < maxDmgLength; ++k) {
    auto digit = oya.assets().createClip("DMGNum");
    digit->setName("dmg" + std::to_string(k + 1));
    digit->mouseEnabled = false;
    digit->mouseChildren = false;
    digit->park();
    digits_.push_back(&add(std::move(digit)));
  }
  auto sign = oya.assets().createClip("Fugou");
  sign->setName("fugou");
  sign->mouseEnabled = false;
  sign->mouseChildren = false;
  sign->scaleX = sign->scaleY = 2;
  sign->park();
  sign_ = &add(std::move(sign));

  // Upgrades shorten the cool-down; the top level makes it negative.
  ASPD = 20;
  int level = oya.progress.whole(record::AspdUP);
  if (level >= 1 && level <= 3) ASPD += static_cast<int>(table.getAttackSpeedItemArray()[level]);

  need("Esc_btn").visible = true;
  need("advance_btn").visible = true;
  need("help").visible = false;
  need("help_btn").gotoAndStop(2);
  auto& bar = *armyBar_;
  bar.x = 253;
  bar.y = 583;
  bar.visible = false;
  enemyBar_->visible = false;
  saveText_->setText("");
  need("notice_pop").visible = false;
  need("battle_pop").visible = false;
  walkSpeed = 10;
}

BattleScene::~BattleScene() = default;

std::vector<double> BattleScene::enemy_StatusSet(int area) const { return parentMC->enemyTable.getEnemyHP().at(area); }

// Starts the battle at enemy pos by moving road and gate 1000 units for each enemy passed: pos 3
// gives 2000. start_position keeps the same offset, by which _CharSet places the enemies and
// viewStep knows where the camera's return ends, so this has to run before either.
void BattleScene::restart(int pos) {
  enemyNo = pos;
  double offset = 1000.0 * (pos - 1);
  haikei_->y += offset;
  start_position = offset;
  goal_->y += offset;
}

// Adds the pictures of the enemies still to be fought, settles the drawing order and starts the
// camera flight. _CharSet must come before startView, whose steps move everything from the places
// set there.
void BattleScene::_start() {
  removeLoading();
  placeIcons({1});
  for (int n = enemyNo; n <= 3; ++n) {
    std::string name = (CallObjNo <= 9 ? "J" + std::to_string(CallObjNo) : "W" + std::to_string(CallObjNo - 9)) + "-" +
                       std::to_string(n);
    auto enemy = std::make_unique<platform::Clip>("enemy" + std::to_string(n));
    enemy->setPicture(parentMC->assets().picture(name));
    enemy->x = 3000;
    enemy->y = 3000;
    enemy->visible = false;
    enemy->mouseEnabled = false;
    // Below the horde and the controls: right above the road and the gate.
    int at = getChildIndex(*goal_) + 1;
    eArray[n] = &addChildAt(std::move(enemy), at);
  }
  // Each call lifts its part to the very top, so later ones lie over earlier ones: the damage
  // digits cover the meters, and the pop-up and the help sheet cover both.
  for (const char* name : {"enemy_HP_meter", "Hp_Box", "Esc_btn", "advance_btn"})
    setChildIndex(need(name), numChildren() - 1);
  setChildIndex(*sign_, numChildren() - 1);
  for (auto* d : digits_) setChildIndex(*d, numChildren() - 1);
  for (const char* name : {"battle_pop", "help"}) setChildIndex(need(name), numChildren() - 1);
  _CharSet();
  startView();
}

// Puts the horde and the remaining enemies at their starting places. It runs in _start and again
// when the camera returns, where it wipes out the overshoot of the flight's last step.
void BattleScene::_CharSet() {
  for (int n = enemyNo; n <= 3; ++n) {
    auto* e = eArray[n];
    if (!e) continue;
    e->x = 320 - e->width() / 2;
    // The enemies stand 700 units apart up the road. With no checkpoint and a height of 200, enemy
    // 1 lands at -600 and enemy 2 at -1300.
    e->y = -400 - 700.0 * (n - 1) + start_position - 100 - e->height() / 2;
  }
  horde_->y = armyRestY;
  if (enemyNo <= 3 && eArray[enemyNo]) eArray_def = eArray[enemyNo]->x;
}

// --- start view ---

void BattleScene::startView() {
  need("Esc_btn").alpha = 0.5;
  need("advance_btn").alpha = 0.5;
  phase = Phase::arriving;
  viewPhase_ = 1;
  view_ = parentMC->stage().onEnterFrame([this] { viewStep(); });
}

// Moves horde, road, gate and enemies by one shared amount, which looks like a moving camera: 15
// down a frame on the way out, 60 up on the way back. A road starting at 0 turns at 2505 after 167
// frames and is back 42 frames later at -15, just past its rest.
void BattleScene::viewStep() {
  auto& haikei = *haikei_;
  auto& horde = *horde_;
  double d = viewPhase_ == 1 ? 15 : -60;
  horde.y += d;
  haikei.y += d;
  goal_->y += d;
  for (int n = enemyNo; n <= 3; ++n)
    if (eArray[n]) eArray[n]->y += d;
  double hh = horde.height() / 2;
  horde.visible = horde.y + hh > DisplayUe && horde.y - hh < DisplayShita;
  for (int n = enemyNo; n <= 3; ++n)
    if (eArray[n]) eArray[n]->visible = eArray[n]->y + eArray[n]->height() > DisplayUe && eArray[n]->y < DisplayShita;
  checkHaikei();
  if (viewPhase_ == 1) {
    if (haikei.y > 2500) viewPhase_ = 2;
    return;
  }
  if (haikei.y > start_position) return;
  // The camera is back: the goal follows the background to its resting place.
  goal_->y += start_position - haikei.y;
  _CharSet();
  // Set only after the gate was corrected, since that correction needs the overshoot: a road
  // stopped at -15 with its rest at 0 moves the gate down by 15.
  haikei.y = start_position;
  horde.visible = true;
  checkHaikei();
  viewPhase_ = 0;
  view_.disconnect();
  advancePress_ = need("advance_btn").onPress.connect([this](platform::PointerEvent&) { _advance(); });
  helpPress_ = need("help_btn").onPress.connect([this](platform::PointerEvent&) { _help(); });
  loop_ = parentMC->stage().onEnterFrame([this] { play_loop(); });
  phase = Phase::halted;
  need("help_btn").gotoAndStop(1);
  need("Esc_btn").alpha = 1;
  need("advance_btn").alpha = 1;
  armyBar_->visible = true;
  // Last, because the notice dims the buttons that were just brought to full strength.
  checkPOP();
}

// Hides road pieces that lie wholly outside the display. Code that moves the road calls this
// afterwards, as the pieces' own places are relative to it.
void BattleScene::checkHaikei() {
  auto& haikei = *haikei_;
  auto cull = [&](platform::Clip* piece, double margin) {
    if (!piece) return;
    double top = haikei.y + piece->y;
    double bottom = top + piece->height();
    bool show = bottom >= DisplayUe - margin && top <= DisplayShita + margin;
    if (piece->visible != show) piece->visible = show;
  };
  for (const char* name : {"stage1", "stage2", "stage3", "stage4"}) cull(haikei.getChildByName(name), 20);
  cull(haikei.getChildByName("_in"), 0);
}

// --- notice, help, escape ---

void BattleScene::checkPOP() {
  auto& notice = need("notice_pop");
  if (CallObjNo != 2 || parentMC->progress.whole(record::restart_pos) > 1) {
    notice.visible = false;
    return;
  }
  parentMC->sound._noticeSE();
  Popup::open(notice);
  notice.gotoAndStop(8);
  notice.visible = true;
  setChildIndex(notice, numChildren() - 1);
  noticePress_ = notice.onPress.connect([this](platform::PointerEvent&) { _closeNotice(); });
  // The notice asks for a tap first: the buttons beside it wait, the help's too.
  for (const char* name : {"Esc_btn", "advance_btn", "help_btn"}) need(name).alpha = 0.5;
  // notice_openFlg stops the battle steps of play_loop, while waitFlg keeps the notice from
  // closing until countNoticeDelay has counted 21 frames, so a tap straight away does not dismiss
  // it.
  notice_openFlg = 1;
  waitFlg = 1;
}

void BattleScene::_closeNotice() {
  if (waitFlg == 1) return;
  parentMC->sound.clickSE();
  auto& notice = need("notice_pop");
  notice.park();
  notice.visible = false;
  for (const char* name : {"Esc_btn", "advance_btn", "help_btn"}) need(name).alpha = 1;
  notice_openFlg = 0;
  noticePress_.disconnect();
}

void BattleScene::_help() {
  // Under the start notice the sheet would open unseen, beneath it.
  if (notice_openFlg == 1) return;
  parentMC->sound.clickSE();
  auto& help = need("help");
  Popup::open(help);
  help.gotoAndStop(2);
  showKeys(help);
  help.visible = true;
  helpOpenFlg = 1;
}

void BattleScene::removeHelp() {
  auto& help = need("help");
  help.park();
  help.visible = false;
  parentMC->sound.clickSE();
  helpOpenFlg = 0;
}

void BattleScene::_Esc_btn() {
  if (notice_openFlg == 1 || unable_esc() == 1) return;
  // The question is already up, or the battle is over.
  if (EscCheckFlg == 1 || !loop_.connected()) return;
  parentMC->sound.clickSE();
  auto& pop = need("battle_pop");
  Popup::open(pop);
  pop.gotoAndStop(3);
  pop.visible = true;
  yes_ = need("battle_pop.yes_btn").onPress.connect([this](platform::PointerEvent&) { _yes(); });
  no_ = need("battle_pop.no_btn").onPress.connect([this](platform::PointerEvent&) { _no(); });
  EscCheckFlg = 1;
  need("Esc_btn").visible = false;
  need("advance_btn").visible = false;
}

void BattleScene::_yes() {
  parentMC->sound.clickSE();
  yes_.disconnect();
  no_.disconnect();
  need("battle_pop").gotoAndStop(1);
  EscCheckFlg = 0;
  // Losses stay: enemyHits wrote each one to the stock as it happened.
  leaveToMap();
}

void BattleScene::_no() {
  parentMC->sound.clickSE();
  yes_.disconnect();
  no_.disconnect();
  auto& pop = need("battle_pop");
  pop.park();
  pop.visible = false;
  need("Esc_btn").visible = true;
  need("advance_btn").visible = true;
  EscCheckFlg = 0;
}

void BattleScene::leaveToMap() {
  if (CallObjNo <= 9) parentMC->nav.toJapan(CallObjNo);
  else parentMC->nav.toWorld(CallObjNo - 8);
}

// --- outcome ---

void BattleScene::toClear() {
  // The win goes to the progress before the march, so it does not wait for the result pop-up. Once
  // phase is intoTown, clearFlg shuts out the advance button and escape.
  parentMC->progress.winBattle(CallObjNo);
  auto& goal = *goal_;
  kidou->start(goal.x, goal.y);
  phase = Phase::intoTown;
}

void BattleScene::toWin() {
  loop_.disconnect();
  phase = Phase::won;
  parentMC->sound.winSE();
  // The step sound begun at the gate is not stopped by toClear, so it runs on into the march and
  // ends here.
  stopStepSound();
  parentMC->sound.setMainSound(Music::silence);
  auto& pop = need("battle_pop");
  Popup::raise(pop);
  pop.gotoAndStop(1);
  close_ = need("battle_pop.close_btn").onPress.connect([this](platform::PointerEvent&) { _close_btn(); });
  Popup::open(pop);
  pop.visible = true;
  need("battle_pop.battle_msg1").setText(enemyName + "軍に勝利！");
  need("battle_pop.battle_msg2").setText(enemyName + "エリアを\n開放した!!");
  parentMC->progress.set(record::noticeFlg, 1);
  tw_ = need("battle_pop.tw_btn").onPress.connect([this](platform::PointerEvent&) { _tw(); });
  line_ = need("battle_pop.line_btn").onPress.connect([this](platform::PointerEvent&) { _line(); });
  MakerButtons::dim(parentMC->settings, &need("battle_pop.tw_btn"));
  MakerButtons::dim(parentMC->settings, &need("battle_pop.line_btn"));
  parentMC->progress.flush();
  need("Esc_btn").visible = false;
  need("advance_btn").visible = false;
}

void BattleScene::toLose() {
  // A loss has no phase of its own: phase stays at fighting, and the cut loop is what tells
  // _Esc_btn that the battle is over.
  loop_.disconnect();
  parentMC->sound.loseSE();
  parentMC->sound.setMainSound(Music::silence);
  auto& pop = need("battle_pop");
  Popup::raise(pop);
  Popup::open(pop);
  pop.gotoAndStop(2);
  close_ = need("battle_pop.close_btn").onPress.connect([this](platform::PointerEvent&) { _close_btn(); });
  need("battle_pop.battle_msg1").setText(enemyName + "軍に敗北！");
  need("battle_pop.battle_msg2").setText("いちど撤退します。");
  pop.visible = true;
  // The loss pop-up shows icons 2 to 4 on its own guides; the scene's icon 1 goes.
  for (int n = 2; n <= 4; ++n)
    if (auto* guide = pop.find("icon" + std::to_string(n))) parentMC->ads.placeIcon(n, *guide);
  parentMC->ads.stopAds({1});
  need("Esc_btn").visible = false;
  need("advance_btn").visible = false;
}

void BattleScene::_close_btn() {
  parentMC->sound.clickSE();
  stopStepSound();
  if (need("battle_pop").currentFrame() == 1) {
    tw_.disconnect();
    line_.disconnect();
  }
  close_.disconnect();
  leaveToMap();
}

void BattleScene::_tw() { parentMC->server._tw(enemyName + "エリアを開放しました！"); }
void BattleScene::_line() { parentMC->server._line(enemyName + "エリアを開放しました！"); }

// --- sound ---

void BattleScene::playStepSound() {
  if (stepChannel_) stepChannel_->stop();
  stepChannel_ = parentMC->sound.playSound("StepSound", 0, kStepLoops, parentMC->sound.soundTransform70);
}

void BattleScene::stopStepSound() {
  if (stepChannel_) stepChannel_->stop();
}

// Tells the two calls apart by off_flg, not by its argument: the first silences a step under way
// and sets the flag, the next starts the sound again and clears it. With no step under way the
// first call changes nothing, so the next has nothing to resume.
void BattleScene::OnOffSE(int) {
  if (off_flg == 0 && stepPlayFlg() == 1) {
    stopStepSound();
    off_flg = 1;
  } else if (off_flg == 1) {
    playStepSound();
    off_flg = 0;
  }
}

void BattleScene::_remove() {
  handles.clear();
  parentMC->ads.stopAds({kFooter, 1, 2, 3, 4});
  loop_.disconnect();
  view_.disconnect();
  advancePress_.disconnect();
  helpPress_.disconnect();
  noticePress_.disconnect();
  yes_.disconnect();
  no_.disconnect();
  close_.disconnect();
  tw_.disconnect();
  line_.disconnect();
  if (stepPlayFlg() == 1) stopStepSound();
}

// --- the loop ---

std::string BattleScene::hpText(double value) const { return MyUtil::spritNumber(value) + "体"; }

// Sets a meter's width and colour from a share: 19 of 100 gives 41 units and the danger colour, 30
// gives 66 and caution, 50 gives 110 and normal. A full value of 0 counts as empty, and a negative
// strength, which enemyHits can pass on the losing blow, is held at 0.
void BattleScene::setBar(platform::Clip& bar, double current, double full) {
  auto* meter = bar.getChildByName("meter");
  if (!meter) return;
  double w = full > 0 ? std::floor(kMeterWidth * current / full) : 0;
  if (w < 0) w = 0;
  meter->setWidth(w);
  if (w == 0) meter->scaleX = 0;
  meter->colorTransform = w < 44 ? kDanger : w < 110 ? kCaution : kNormal;
}

void BattleScene::tintRows(const ColorTransform& tint) {
  for (int r = 1; r <= 4; ++r)
    if (rows[r]) rows[r]->colorTransform = tint;
}

// Mirrors the horde, which looks like walking when repeated every eighth frame. The shared walkCnt
// times it in the cool-down, on the road and in the town.
void BattleScene::turnHorde() {
  motion_flg = motion_flg == 0 ? 1 : 0;
  double sx = motion_flg == 1 ? -1 : 1;
  if (auto* sh = maybe("zombie_Army.sh")) sh->scaleX = sx * std::fabs(sh->scaleX);
  for (int r = 1; r <= 4; ++r) {
    if (!rows[r]) continue;
    for (int k = 1; k <= 9; ++k)
      if (auto* slot = rows[r]->slot(k); slot && slot->bitmap) slot->scaleX = sx;
  }
}

// While walking, an enemy stays shown for one more height below the display: with the edge at 960
// and a height of 200 it disappears at 1160 instead of 960.
void BattleScene::showEnemyIfInside(platform::Clip& e, bool walking) {
  double h = e.height();
  e.visible = e.y + h > DisplayUe && (walking ? e.y - h : e.y) < DisplayShita;
}

// One frame of the battle, in named steps. Each runs only when its state says so.
void BattleScene::play_loop() {
  countNoticeDelay();
  // The notice, the escape question and the help sheet all pause the battle here, the enemy's
  // attack count included.
  if (notice_openFlg == 1 || EscCheckFlg == 1 || helpOpenFlg == 1) return;
  riseDamagePop();
  flashHorde();
  // fight returns false when the last enemy falls; the frame ends there, and the walk to the gate
  // waits for a press.
  if (phase == Phase::fighting && !fight()) return;
  walkToEnemy();
  walkToTheGate();
  countSaveMessage();
  marchIntoTown();
}

// Null at enemyNo 4, where eArray has no entry; callers test for it, also because a fallen enemy's
// entry is null.
platform::Clip* BattleScene::currentEnemy() const { return enemyNo <= 3 ? eArray[enemyNo] : nullptr; }

// The notice's closing delay counts even while paused.
void BattleScene::countNoticeDelay() {
  if (waitFlg == 1) {
    ++waitCnt;
    if (waitCnt > 20) waitFlg = waitCnt = 0;
  }
}

void BattleScene::riseDamagePop() {
  // 0 means no number is showing; dmgPop sets 1. The number then rises 2 units a frame and is
  // parked on the 22nd, and only the digits in use are moved.
  if (dmgFrCnt <= 0) return;
  ++dmgFrCnt;
  for (int k = 0; k < stringLength && k < static_cast<int>(digits_.size()); ++k) digits_[k]->y -= 2;
  sign_->y -= 2;
  if (dmgFrCnt > 22) {
    dmgFrCnt = 0;
    for (auto* d : digits_) d->y = platform::kOffStage;
    sign_->y = platform::kOffStage;
  }
}

// The horde's red flash after a hit.
void BattleScene::flashHorde() {
  if (damageStartFlg != 1) return;
  ++damageCnt;
  if (damageCnt % 4 == 1) {
    colorSwitch = colorSwitch == 0 ? 1 : 0;
    tintRows(colorSwitch == 1 ? kRed : kNormal);
  }
  if (damageCnt > 18) {
    tintRows(kNormal);
    damageStartFlg = 0;
    colorSwitch = 0;
  }
}

bool BattleScene::fight() {
  ++enemy_AtkCnt;
  coolDown();
  int interval = static_cast<int>(aspdArray[enemyNo]);
  // The flash starts seven frames ahead of the blow: with an interval of 60 it begins at count 54
  // and the blow falls at 61. The test is for equality, so an enemy shaking from a hit at that
  // very count strikes without a new warning this round.
  if (enemy_AtkCnt == interval - 6 && EnemyDamageStartFlg != 1) {
    EnemyAttackStartFlg = 1;
    EnemyColorSwitch = 0;
  }
  if (enemy_AtkCnt > interval) enemyHits();
  warnOfTheEnemysHit();
  // Without the goAttack test a negative ASPD would mark the player ready again before the ordered
  // blow is struck, as a coolCnt of 0 already exceeds it.
  if (goAttack != 1 && coolCnt > ASPD) {
    attackStandBy = 1;
    coolCnt = 0;
  }
  if (goAttack == 1 && currentEnemy() && !playerHits()) return false;
  shakeTheEnemy();
  return true;
}

// The cool-down counts the frames after an attack has landed, not the frame
// that carries out an ordered one: the player is ready again in the
// (ASPD + 1)-th frame after it, or in the very next one when ASPD < 0.
void BattleScene::coolDown() {
  if (attackStandBy == 1 || goAttack == 1) return;
  ++coolCnt;
  ++walkCnt;
  if (walkCnt > 7) {
    walkCnt = 0;
    turnHorde();
  }
}

void BattleScene::enemyHits() {
  auto& progress = parentMC->progress;
  parentMC->sound.playSound("DamageSound", 0, 1, parentMC->sound.soundTransform50);
  nowHP -= enemy_power;
  progress.set(record::stock, nowHP);
  dmgPop();
  setBar(*armyBar_, nowHP, maxHP);
  damageStartFlg = 1;
  damageCnt = 0;
  double share = maxHP > 0 ? nowHP / maxHP : 0;
  auto hide = [this](int r) {
    if (rows[r]) rows[r]->visible = false;
  };
  // Rows thin out with the losses: of 1000, 700 left hides row 4, 500 hides 4 and 3, 250 hides 4,
  // 3 and 2. Row 1 is left alone.
  if (share <= 0.25) hide(4), hide(3), hide(2);
  else if (share <= 0.5) hide(4), hide(3);
  else if (share <= 0.75) hide(4);
  if (nowHP <= 0) {
    nowHP = 0;
    progress.set(record::stock, 0);
    progress.flush();
    myHP_->setText("0体");
    toLose();
  }
  progress.flush();
  myHP_->setText(hpText(nowHP));
  enemy_AtkCnt = 0;
}

// The white flash before the enemy's hit.
void BattleScene::warnOfTheEnemysHit() {
  auto* enemy = currentEnemy();
  if (EnemyAttackStartFlg != 1 || !enemy) return;
  ++whiteCnt;
  if (whiteCnt == 1) enemy->x = eArray_def;
  // White on frames 1 to 4 and 9 to 12, normal between, finished on frame 17. EnemyColorSwitch is
  // shared with shakeTheEnemy, which is why fight zeroes it before the flash.
  if (whiteCnt % 4 == 1) {
    EnemyColorSwitch = EnemyColorSwitch == 0 ? 1 : 0;
    enemy->colorTransform = EnemyColorSwitch == 1 ? kWhite : kNormal;
  }
  if (whiteCnt > 16) {
    enemy->colorTransform = kNormal;
    EnemyAttackStartFlg = 0;
    whiteCnt = 0;
    eArray_def = enemy->x;
  }
}

// The player's attack ordered by last frame's tap; false when it felled the
// last enemy, which ends the frame.
bool BattleScene::playerHits() {
  auto& progress = parentMC->progress;
  auto* enemy = currentEnemy();
  goAttack = 0;
  parentMC->sound.playSound("AttackSound", 0, 1, parentMC->sound.soundTransform70);
  // Each blow takes 5, so an enemy with 12 falls to the third: 7, 2, -3.
  enemy_nowHP[enemyNo] -= 5;
  EnemyDamageStartFlg = 1;
  // A blow breaks off the warning flash but not the attack behind it: enemy_AtkCnt runs on, and an
  // enemy that survives still strikes on time.
  EnemyAttackStartFlg = 0;
  if (enemy_nowHP[enemyNo] <= 0) {
    parentMC->sound.deadEnemy();
    EnemyAttackStartFlg = 0;
    EnemyDamageStartFlg = 0;
    enemy->colorTransform = kNormal;
    if (auto* m = enemyBar_->getChildByName("meter")) m->scaleX = 0;
    enemyBar_->visible = false;
    phase = Phase::halted;
    enemy_AtkCnt = 0;
    // The entry is emptied before the clip is discarded, so no later loop over eArray touches a
    // dead clip.
    eArray[enemyNo] = nullptr;
    parentMC->stage().discard(removeChild(*enemy));
    ++enemyNo;
    if (enemyNo == 4) {
      phase = Phase::atTheGate;
      return false;
    }
    if (Latest_Area == 1) {
      progress.set(record::restart_pos, enemyNo);
      parentMC->sound.buySE();
      saveText_->setText("クリア状況をセーブしました。");
      saveFlg = 1;
      progress.flush();
    }
    enemy_power = use_AtkArray[enemyNo];
    if (auto* next = currentEnemy()) eArray_def = next->x;
  }
  // After a fall enemyNo already names the next enemy, so this refills the hidden meter for that
  // one.
  setBar(*enemyBar_, enemy_nowHP[enemyNo], enemy_maxHP[enemyNo]);
  coolCnt = 0;
  return true;
}

// The enemy's red flash and shake once hit.
void BattleScene::shakeTheEnemy() {
  auto* enemy = currentEnemy();
  if (EnemyDamageStartFlg != 1 || !enemy) return;
  ++eDamageCnt;
  if (eDamageCnt == 1) enemy->x = eArray_def;
  if (eDamageCnt % 4 == 1) {
    EnemyColorSwitch = EnemyColorSwitch == 0 ? 1 : 0;
    enemy->colorTransform = EnemyColorSwitch == 1 ? kRed : kNormal;
  }
  if (eDamageCnt % 2 == 1) {
    if (muki == 0) {
      enemy->x = eArray_def - 10;
      muki = 1;
    } else {
      enemy->x = eArray_def + 10;
    }
  }
  if (eDamageCnt > 16) {
    enemy->colorTransform = kNormal;
    EnemyColorSwitch = 0;
    eDamageCnt = 0;
    EnemyDamageStartFlg = 0;
    enemy->x = eArray_def;
    muki = 0;
  }
}

// A step up the road towards the next enemy, until it is met.
void BattleScene::walkToEnemy() {
  if ((phase != Phase::halted && phase != Phase::stepping) || enemyNo >= 4) return;
  if (phase == Phase::stepping) {
    haikei_->y += walkSpeed;
    goal_->y += walkSpeed;
    checkHaikei();
    ++walkCnt;
    // Begun with walkCnt at 0, a step lasts eight frames and covers 80 units. The count is shared
    // with the cool-down, so a step after a fight may start from a higher one and be shorter.
    if (walkCnt > 7) {
      walkCnt = 0;
      phase = Phase::halted;
      stopStepSound();
      turnHorde();
    }
    for (int n = enemyNo; n <= 3; ++n) {
      if (!eArray[n]) continue;
      eArray[n]->y += walkSpeed;
      showEnemyIfInside(*eArray[n], true);
    }
    enemyBar_->visible = false;
  }
  auto* enemy = currentEnemy();
  // Met when the enemy's lower edge reaches the marker line: with a height of 200 and the line at
  // 500, from y 300 on.
  if (enemy && enemy->y + enemy->height() >= hantei_->y) {
    // Noted before phase changes: a step cut short by the meeting still has its sound running,
    // while a finished one has stopped it above.
    const bool stepping = phase == Phase::stepping;
    phase = Phase::facing;
    enemyBar_->visible = true;
    if (stepping) stopStepSound();
  }
}

// The last walk, to the end of the road.
void BattleScene::walkToTheGate() {
  if (phase != Phase::toTheGate || enemyNo != 4) return;
  haikei_->y += walkSpeed;
  goal_->y += walkSpeed;
  ++walkCnt;
  if (walkCnt > 7) {
    walkCnt = 0;
    turnHorde();
  }
  checkHaikei();
  // toClear changes phase, so this calls it once. The march begins in this same frame, since
  // marchIntoTown comes later in play_loop.
  if (haikei_->y > 2380) toClear();
}

// The checkpoint message stays five seconds.
void BattleScene::countSaveMessage() {
  if (saveFlg != 1) return;
  ++saveCnt;
  if (saveCnt > 120) {
    saveText_->setText("");
    saveFlg = saveCnt = 0;
  }
}

void BattleScene::marchIntoTown() {
  if (phase != Phase::intoTown) return;
  ++walkCnt;
  if (walkCnt > 7) {
    walkCnt = 0;
    turnHorde();
  }
  kidou->play_loop();
}

void BattleScene::_advance() {
  if (notice_openFlg == 1 || clearFlg() == 1) return;
  need("advance_btn").gotoAndStop(8);
  if (enemyNo == 4) {
    if (phase == Phase::atTheGate) {
      phase = Phase::toTheGate;
      parentMC->sound.clickSE();
      playStepSound();
    }
    return;
  }
  if (phase == Phase::arriving) return;
  if (phase == Phase::halted || phase == Phase::stepping) {
    parentMC->sound.clickSE();
    if (phase == Phase::halted) {
      phase = Phase::stepping;
      playStepSound();
      auto& smoke = need("smork");
      smoke.gotoAndPlay(1);
      smoke.visible = true;
    }
  } else if (phase == Phase::facing) {
    phase = Phase::fighting;
    // The opening press does not strike but leaves the player ready, so the next press can strike
    // without a cool-down.
    attackStandBy = 1;
    if (auto* e = eArray[enemyNo]) e->visible = true;
    auto& ebar = *enemyBar_;
    ebar.x = 253;
    ebar.y = 335;
  } else if (phase == Phase::fighting && attackStandBy == 1) {
    parentMC->sound.clickSE();
    // Only an order: fight carries it out in the next frame that is not paused. Clearing
    // attackStandBy makes further presses idle until the cool-down has passed.
    goAttack = 1;
    attackStandBy = 0;
  }
}

void BattleScene::_advanceMouseUP() { need("advance_btn").gotoAndStop(1); }

void BattleScene::dmgPop() {
  if (digits_.empty()) return;
  dmgFrCnt = 1;
  std::string text = wholeText(enemy_power);
  stringLength = static_cast<int>(text.size());
  double ax = std::trunc(armyBar_->x + armyBar_->width() / 3);
  double ay = std::trunc(armyBar_->y - armyBar_->height() - digits_[0]->height());
  NumberPop(digits_, sign_).show(text, 2, ax, ay, DisplayHidari, DisplayMigi);
}

std::optional<platform::FieldValue> BattleScene::field(std::string_view name) const {
  using F = platform::FieldValue;
  // Built on the first call and shared by later scenes, as the entries hold members and functions,
  // not one scene's values. enemy_nowHP gives 0 once enemyNo is 4, past the last enemy.
  static const platform::FieldTable<BattleScene> table{{
      {"CallObjNo", &BattleScene::CallObjNo},
      {"selectMusic", &BattleScene::selectMusic},
      {"enemyName", &BattleScene::enemyName},
      {"nowHP", &BattleScene::nowHP},
      {"maxHP", &BattleScene::maxHP},
      {"enemyNo", &BattleScene::enemyNo},
      {"enemy_power", &BattleScene::enemy_power},
      {"ASPD", &BattleScene::ASPD},
      {"attack_mode", [](const BattleScene& s) { return F{double(s.attack_mode())}; }},
      {"stepPlayFlg", [](const BattleScene& s) { return F{double(s.stepPlayFlg())}; }},
      {"unable_esc", [](const BattleScene& s) { return F{double(s.unable_esc())}; }},
      {"clearFlg", [](const BattleScene& s) { return F{double(s.clearFlg())}; }},
      {"goTown_flg", [](const BattleScene& s) { return F{double(s.goTown_flg())}; }},
      {"Latest_Area", &BattleScene::Latest_Area},
      {"start_position", &BattleScene::start_position},
      {"notice_openFlg", &BattleScene::notice_openFlg},
      {"EscCheckFlg", &BattleScene::EscCheckFlg},
      {"helpOpenFlg", &BattleScene::helpOpenFlg},
      {"waitFlg", &BattleScene::waitFlg},
      {"maxDmgLength", &BattleScene::maxDmgLength},
      {"attackStandBy", &BattleScene::attackStandBy},
      {"coolCnt", &BattleScene::coolCnt},
      {"enemy_AtkCnt", &BattleScene::enemy_AtkCnt},
      {"whiteCnt", &BattleScene::whiteCnt},
      {"eDamageCnt", &BattleScene::eDamageCnt},
      {"saveFlg", &BattleScene::saveFlg},
      {"off_flg", &BattleScene::off_flg},
      {"enemy_nowHP", [](const BattleScene& s) { return F{s.enemyNo <= 3 ? s.enemy_nowHP[s.enemyNo] : 0.0}; }},
  }};
  return table.find(*this, name);
}

}  // namespace murko
