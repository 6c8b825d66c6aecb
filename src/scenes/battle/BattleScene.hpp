#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/Services.hpp"
#include "platform/audio/SoundService.hpp"
#include "scenes/battle/Kidou2.hpp"
#include "scenes/battle/ZombieParts.hpp"
#include "shell/Scene.hpp"

namespace murko {

// The defence-force battle of one area (2..18): the horde advances up a road
// at the player's taps, fights the army's three enemies one after another and,
// once the road is clear, marches into the town, which opens the next area.
// The horde's strength is the stock itself: every enemy hit is written back.
class BattleScene : public Scene {
 public:
  // callObjNo must be an area with an army (EnemyTable::hasArmy); the shell
  // refuses to switch to any other.
  BattleScene(GameContext& oya, int callObjNo);
  ~BattleScene() override;
  const char* sceneClass() const override { return "BattleScene"; }
  void _start() override;
  void _remove() override;
  std::optional<platform::FieldValue> field(std::string_view name) const override;

  // Called by the shell on deactivation and again on reactivation: holds and
  // resumes the looping step sound of a step under way.
  void OnOffSE(int onOff = 0);

  void toClear();
  void toWin();
  void toLose();
  void checkHaikei();
  void _CharSet();
  void restart(int pos);
  std::vector<double> enemy_StatusSet(int area) const;
  void play_loop();
  void _advance();
  void _advanceMouseUP();
  void dmgPop();

  // --- scene state ---
  int CallObjNo = 0;
  int selectMusic = 0;
  std::string enemyName;
  double nowHP = 0, maxHP = 0;
  int enemyNo = 1;
  std::vector<double> enemy_nowHP, enemy_maxHP, use_AtkArray, aspdArray;
  double enemy_power = 0;
  int ASPD = 20;
  // Where the battle stands. Every press and every frame acts by it.
  enum class Phase {
    arriving,   // the camera flies over the road and back; nothing can be pressed
    halted,     // on the road, for a press to take a step
    stepping,   // a step up the road
    facing,     // an enemy is met: a press raises the attack
    fighting,   // each press strikes; the enemy strikes back
    atTheGate,  // every enemy beaten: a press walks on to the gate, escape is over
    toTheGate,  // the walk to the gate
    intoTown,   // the battle is won and the horde marches into the town
    won,        // the win is shown
  };
  Phase phase = Phase::arriving;
  // The phase as the game's own flags, read by the driver and the tests.
  int attack_mode() const { return phase == Phase::facing ? 1 : phase == Phase::fighting ? 3 : 0; }
  int stepPlayFlg() const { return phase == Phase::stepping || phase == Phase::toTheGate ? 1 : 0; }
  int unable_esc() const {
    return phase == Phase::arriving || phase == Phase::atTheGate || phase == Phase::toTheGate || clearFlg() ? 1 : 0;
  }
  int clearFlg() const { return phase == Phase::intoTown || phase == Phase::won ? 1 : 0; }
  int goTown_flg() const { return phase == Phase::intoTown ? 1 : 0; }
  int Latest_Area = 0;
  double start_position = 0;
  int walkSpeed = 10;
  int notice_openFlg = 0, EscCheckFlg = 0, helpOpenFlg = 0;
  int waitFlg = 0, waitCnt = 0;
  int off_flg = 0;
  int maxDmgLength = 0;
  int DisplayUe = 0, DisplayShita = 960, DisplayHidari = 0, DisplayMigi = 640;
  double armyRestY = 0;

  // --- loop state ---
  int walkCnt = 0;
  int motion_flg = 0;
  int coolCnt = 0;
  int attackStandBy = 0;
  int goAttack = 0;
  int enemy_AtkCnt = 0;
  int damageStartFlg = 0, damageCnt = 0, colorSwitch = 0;
  int EnemyAttackStartFlg = 0, whiteCnt = 0;
  int EnemyDamageStartFlg = 0, eDamageCnt = 0;
  int EnemyColorSwitch = 0;
  int muki = 0;
  double eArray_def = 0;
  int dmgFrCnt = 0, stringLength = 0;
  int saveFlg = 0, saveCnt = 0;
  double textSize = 0;  // the strength texts' size chosen at set-up

  // The enemies' pictures, 1..3; null before they are made and once fallen.
  platform::Clip* eArray[4] = {};
  // The horde's rows, 1..4, owned by zombie_Army.Contents.
  ZombieParts* rows[5] = {};
  std::unique_ptr<Kidou2> kidou;

 private:
  platform::Clip* currentEnemy() const;
  // The steps of one frame of play_loop, in order.
  void countNoticeDelay();
  void riseDamagePop();
  void flashHorde();
  bool fight();
  void coolDown();
  void enemyHits();
  void warnOfTheEnemysHit();
  bool playerHits();
  void shakeTheEnemy();
  void walkToEnemy();
  void walkToTheGate();
  void countSaveMessage();
  void marchIntoTown();
  void startView();
  void viewStep();
  void checkPOP();
  void turnHorde();
  void setBar(platform::Clip& bar, double current, double full);
  void tintRows(const platform::ColorTransform& tint);
  void playStepSound();
  void stopStepSound();
  void showEnemyIfInside(platform::Clip& enemy, bool byHeightBelow);
  void leaveToMap();
  std::string hpText(double value) const;

  void _Esc_btn();
  void _yes();
  void _no();
  void _help();
  void removeHelp();
  void _closeNotice();
  void _close_btn();
  void _tw();
  void _line();

  platform::Clip *haikei_ = nullptr, *goal_ = nullptr, *horde_ = nullptr, *hantei_ = nullptr;
  platform::Clip *enemyBar_ = nullptr, *armyBar_ = nullptr, *myHP_ = nullptr, *saveText_ = nullptr;
  int viewPhase_ = 0;  // start view: 1 outbound, 2 return, 0 over
  std::vector<platform::Clip*> digits_;
  platform::Clip* sign_ = nullptr;
  platform::ChannelPtr stepChannel_;
  platform::Connection loop_, view_;
  platform::Connection advancePress_, helpPress_, noticePress_;
  platform::Connection yes_, no_, close_, tw_, line_;
};

}  // namespace murko
