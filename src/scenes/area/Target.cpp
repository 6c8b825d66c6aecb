/*
 * Runs one human as a small state machine in stat: 0 wanders between markers, 1 flees, 2 is
 * caught. _set() picks the look and speed, _start() the limits and the catch distance, and until
 * _start() has set timerFlg play_loop() does nothing. play_loop() chooses the state and a target;
 * idou() plans the way there, moves one step, measures the distance to the zombie again and ends
 * the state on arrival. Both share timer_cnt, where 0 means that a new way is due.
 */
#include "scenes/area/Target.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "scenes/area/GameScene.hpp"
#include "shell/GameContext.hpp"

namespace murko {

namespace {
// Frames of the `body` clip: kind N walks on 3(N-1)+1 and +2 and is caught on +3.
int walkFrame(int kind, int pose) { return 3 * (kind - 1) + 1 + pose; }
// Kind 2 gives 6, just after its walking frames 4 and 5.
int caughtFrame(int kind) { return 3 * (kind - 1) + 3; }
constexpr int kPoseFrames = 6;  // frames each walking pose is held
}  // namespace

Target::Target(GameScene& scene) : platform::Clip("Target"), callObj_(scene) {
  scene.parentMC->assets().build(*this, "Target");
  body_ = getChildByName("body");
  mouseEnabled = false;
  mouseChildren = false;
}

void Target::showWalk(int pose) {
  // Called every frame: the body, with a frame for every pose of every kind,
  // only goes to a frame when the pose changes.
  int frame = walkFrame(tableNo, pose);
  if (body_ && (body_->currentFrame() != frame || body_->isPlaying())) body_->gotoAndStop(frame);
}

void Target::showCaught() {
  if (body_) body_->gotoAndStop(caughtFrame(tableNo));
}

void Target::_set(int n, int shurui, int area, int rush) {
  HitStopCnt = 0;
  HitStopEndFlg = 0;
  rushOnly = rush;
  repopFlg = 0;
  addZombie = callObj_.humanExp;
  // A humanSpd of 5 gives 3 (3.75 cut down); slow areas still get 2.
  speed2 = std::max(2, static_cast<int>(callObj_.humanSpd * 0.75));
  humanTable = callObj_.getMapTable(area);
  // A kind outside the table falls back to 1, and the clamp keeps the frame numbers within 1 to
  // 120. showWalk() below reads tableNo, so it has to be set first.
  tableNo = shurui >= 0 && shurui < static_cast<int>(humanTable.size()) ? humanTable[shurui] : 1;
  tableNo = std::clamp(tableNo, 1, 40);
  animCnt_ = 0;
  showWalk(0);
  no = n;
  country = area;
}

void Target::measure() {
  if (!callObj_.zombie) return;
  kyoriX = std::abs(x - callObj_.zombie->x);
  kyoriY = std::abs(y - callObj_.zombie->y);
}

void Target::_start() {
  timer_cnt = 0;
  int halfW = static_cast<int>(width() / 2), halfH = static_cast<int>(height() / 2);
  // The limits shrink by half the human's size so that its edge, not its centre, stops at the
  // border: 40 wide in a field of 0 to 640 gives 20 to 620.
  ue = callObj_.ue + halfH;
  shita = callObj_.shita - halfH;
  hidari = callObj_.hidari + halfW;
  migi = callObj_.migi - halfW;
  if (auto* z = callObj_.zombie) {
    eatX = static_cast<int>(z->width() / 2);
    eatY = static_cast<int>(z->height() / 2);
  }
  measure();
  timerFlg = 1;
}

void Target::walkToRandomMarker(double mode) {
  int m = callObj_.parentMC->myUtil.xGetRandom(1, 8);
  platform::Clip* t = callObj_.marker(m);
  idou(t ? t->x : x, t ? t->y : y, mode);
  animCnt_ = 0;
  showWalk(0);
  // Set after idou(), which may turn the human itself, so the marker's parity has the last word.
  scaleX = m % 2 == 0 ? 1 : -1;
}

void Target::play_loop(int mode) {
  if (!timerFlg || notRunningFlg) return;
  if (x > 10 && x < 630) repopFlg = 1;

  if (stat != 2 || HitStopEndFlg) {
    // The counter runs from 0 to 11: pose 0 for 0 to 5, pose 1 for 6 to 11. A frozen human skips
    // this and keeps its caught frame.
    if (++animCnt_ >= 2 * kPoseFrames) animCnt_ = 0;
    showWalk(animCnt_ / kPoseFrames);
  }

  if (stat == 2) {
    // The hold on the zombie ends once, after 24 frames of freeze.
    if (!HitStopEndFlg && ++HitStopCnt > 24) {
      HitStopCnt = 0;
      HitStopEndFlg = 1;
      animCnt_ = 0;
      showWalk(0);
      callObj_.eatFlg = 0;
    }
    if (HitStopEndFlg) idou(targetX, targetY, 0.5);
    return;
  }

  if (kyoriX <= eatX && kyoriY <= eatY) {
    GameContext& shell = *callObj_.parentMC;
    shell.sound.playSound("HoshokuSound", 0, 1, shell.sound.hoshokuSoundTransform);
    // stat must change before idou() below, which picks the step length by it, and the zeroed
    // timer_cnt forces a new plan even if the target happens to be the same.
    stat = 2;
    timer_cnt = 0;
    callObj_.eatFlg = 1;
    // Pulled out on its own side of the field.
    const int parity = x < 320 ? 0 : 1;
    // Draws again until the parity fits: even markers for a human left of 320, odd ones otherwise.
    int m;
    do m = shell.myUtil.xGetRandom(1, 8);
    while (m % 2 != parity);
    platform::Clip* exit = callObj_.marker(m);
    idou(exit ? exit->x : x, exit ? exit->y : y, 0.5);
    callObj_.popNumber(static_cast<int>(x), static_cast<int>(y), addZombie);
    callObj_.progress->catchHuman(country, addZombie);
    showCaught();
    scaleX = m % 2 == 0 ? 1 : -1;
    return;
  }

  // The zombie has come within twice the catch distance during a run, so the escape is chosen
  // anew. The timer lets a run to a new target last a few frames first, or the human would dither.
  if (stat == 1 && kyoriX <= 2.0 * eatX && kyoriY <= 2.0 * eatY && timer_cnt > 5) {
    nigeteruFlg = 1;
    stat = 0;
  }

  if (stat == 0) {
    // nigeteruFlg forces an escape whatever the distance; it is set just above or when a run ended
    // with the zombie still near.
    if ((kyoriX <= 180 && kyoriY <= 180) || nigeteruFlg) {
      nigeteruFlg = 0;
      stat = 1;
      chooseEscape(mode);
    } else if (timer_cnt == 0) {
      walkToRandomMarker(mode);
    } else {
      idou(targetX, targetY, mode);
    }
  } else if (stat == 1) {
    idou(targetX, targetY, mode);
  }
}

void Target::chooseEscape(int mode) {
  // The margin for counting an edge as reached is two steps: speed2 3 gives 6 in mode 1 and 3 in
  // mode 2. A human not yet on the field uses 1.
  const int h = repopFlg ? static_cast<int>(speed2 * 2 / mode) : 1;
  const platform::Clip& z = *callObj_.zombie;
  const bool toLeft = z.x > x;
  const double hx = toLeft ? hidari : migi;
  const double vy = z.y > y ? ue : shita;
  const bool hBlocked = toLeft ? x - h <= hidari : x + h >= migi;
  const bool vBlocked = z.y > y ? y - h <= ue : y + h >= shita;
  auto runHorizontal = [&](double tx, bool left) {
    scaleX = left ? 1 : -1;
    idou(tx, y, mode);
  };
  // A coin decides which axis is tried first; the run goes along one axis only, away from the
  // zombie.
  const bool horizontalFirst = callObj_.parentMC->myUtil.xGetRandom(0, 1) == 1;
  if (horizontalFirst) {
    scaleX = toLeft ? 1 : -1;  // stays even when this way is blocked
    if (!hBlocked) return runHorizontal(hx, toLeft);
    if (!vBlocked) return idou(x, vy, mode);
  } else {
    if (!vBlocked) return idou(x, vy, mode);
    if (!hBlocked) return runHorizontal(hx, toLeft);
  }
  // Cornered: run the other way along the axis on which the zombie is nearer.
  if (kyoriX < kyoriY) runHorizontal(toLeft ? migi : hidari, !toLeft);
  else idou(x, z.y > y ? shita : ue, mode);
}

void Target::idou(double nextX, double nextY, double mode) {
  const int nx = static_cast<int>(nextX), ny = static_cast<int>(nextY);
  // Calling again with the same target carries on the plan under way; a new target restarts it.
  if (nx != targetX || ny != targetY) {
    targetX = nx;
    targetY = ny;
    timer_cnt = 0;
  }
  ++timer_cnt;
  if (timer_cnt == 1) {
    const double dx = targetX - x, dy = targetY - y;
    const bool horizontal = std::abs(dx) > std::abs(dy);
    const double major = horizontal ? std::abs(dx) : std::abs(dy);
    const bool rushing = callObj_.rushStat == 2;
    const bool outside = rushing && !repopFlg;  // still walking onto the field in a rush
    double step;
    // A larger mode mostly shortens the step, so the pull's 0.5 lengthens it: vertically 2 / 0.5 =
    // 4. Sideways it is 1 outside a rush, and speed2 / 0.5 in one.
    if (stat == 2) step = horizontal ? (rushing ? speed2 / mode : speed * mode) : speed / mode;
    else if (stat == 1) step = horizontal ? (outside ? 7 : speed2 / mode) : (outside ? speed / mode : speed2 / mode);
    else step = horizontal ? (outside ? 7 : speed / 2.0 / mode) : speed / mode;
    step = std::min(step, major);
    // Rounding up the frame count makes the last step land on the target. Wandering in mode 1 from
    // (100, 200) to (130, 280) has a major distance of 80 and a step of 2: 40 frames of 0.75 and
    // 2. A distance of 0 gives one frame without movement.
    loop_num = step > 0 ? std::max(1, static_cast<int>(std::ceil(major / step))) : 1;
    moveX = dx / loop_num;
    moveY = dy / loop_num;
    if (moveX < 0 && dotti == 2) {
      scaleX = 1;
      dotti = 1;
    } else if (moveX > 0 && dotti == 1) {
      scaleX = -1;
      dotti = 2;
    }
  }
  x += moveX;
  y += moveY;
  measure();
  const bool reached = timer_cnt >= loop_num;

  // Flight starts within 180 on both axes but ends at 300 on either, a gap that keeps the human
  // from flickering between states.
  if (stat == 1 && (reached || kyoriX >= 300 || kyoriY >= 300)) {
    if (kyoriX >= 300 || kyoriY >= 300) {
      // Cleared before walkToRandomMarker(), which calls idou() again: that inner call must plan a
      // wandering step and not come back into this branch.
      stat = 0;
      nigeteruFlg = 0;
      timer_cnt = 0;
      walkToRandomMarker(mode);
    } else {
      stat = 0;
      nigeteruFlg = 1;
    }
    timer_cnt = 0;
  } else if (stat == 0 && reached) {
    timer_cnt = 0;
  } else if (stat == 2 && reached) {
    if (!rushOnly) respawn(0);
    else if (callObj_.rushStat == 2) respawn(1);
    else {
      visible = false;
      // From here on play_loop() returns at once for this human.
      notRunningFlg = 1;
      stat = 0;
      timer_cnt = 0;
      park();
      y = platform::kOffStage;
    }
  }
}

void Target::respawn(int asRushOnly) {
  GameContext& shell = *callObj_.parentMC;
  stat = 0;
  timer_cnt = 0;
  if (auto* t = callObj_.marker(shell.myUtil.xGetRandom(1, 8))) {
    x = t->x;
    y = t->y;
  }
  // _set() reads the scene's current worth and speed again, so changes there reach a human when it
  // comes back. It also clears repopFlg, which gives the faster walk in during a rush.
  _set(no, shell.myUtil.xGetRandom(0, 9), country, asRushOnly);
  visible = true;
  // Measured at the new place, so that the old place's distances cannot catch it.
  measure();
}

std::optional<platform::FieldValue> Target::field(std::string_view name) const {
  using platform::FieldValue;
  // Built on the first call and shared by all humans; visible needs a function because it is
  // reported as 1 or 0.
  static const platform::FieldTable<Target> table{{
      {"no", &Target::no},
      {"country", &Target::country},
      {"rushOnly", &Target::rushOnly},
      {"tableNo", &Target::tableNo},
      {"addZombie", &Target::addZombie},
      {"speed2", &Target::speed2},
      {"stat", &Target::stat},
      {"repopFlg", &Target::repopFlg},
      {"timerFlg", &Target::timerFlg},
      {"notRunningFlg", &Target::notRunningFlg},
      {"HitStopCnt", &Target::HitStopCnt},
      {"targetX", &Target::targetX},
      {"targetY", &Target::targetY},
      {"moveX", &Target::moveX},
      {"moveY", &Target::moveY},
      {"loop_num", &Target::loop_num},
      {"x", &Target::x},
      {"y", &Target::y},
      {"visible", [](const Target& t) { return FieldValue{t.visible ? 1.0 : 0.0}; }},
  }};
  return table.find(*this, name);
}

}  // namespace murko
