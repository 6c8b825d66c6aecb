/*
 * Moves one clip towards a tapped point, a step per frame, and picks the animation frame it shows.
 * start() only stores the target and zeroes timer_cnt; the next play_loop() that gets as far as
 * moving calls plan(), which turns the distance into moveX and moveY. The position is kept in
 * ball_x_now and ball_y_now and copied to the clip at the end of a moving frame, so a held, eating
 * or idle frame leaves the clip where it was.
 */
#include "common/Kidou.hpp"

#include <algorithm>
#include <cmath>

namespace murko {

// The bounds move inward by half the clip's width and height, measured once here: a left bound of
// 0 and a width of 80 give hidari 40.
Kidou::Kidou(Host callObj, platform::Clip& clip)
    : ballMC(clip),
      ball_x_now(clip.x),
      ball_y_now(clip.y),
      hidari(callObj.hidari + static_cast<int>(clip.width() / 2)),
      migi(callObj.migi - static_cast<int>(clip.width() / 2)),
      ue(callObj.ue + static_cast<int>(clip.height() / 2)),
      shita(callObj.shita - static_cast<int>(clip.height() / 2)),
      callObj_(callObj) {
  ballMC.gotoAndStop(kStandFrame);
}

void Kidou::start(double x, double y) {
  targetX = x;
  targetY = y;
  timer_cnt = 0;
  if (!is_play) ballMC.gotoAndPlay(1);
  is_play = 1;
}

void Kidou::plan(int mode) {
  kyoriX = targetX - ball_x_now;
  kyoriY = targetY - ball_y_now;
  // With no horizontal distance the clip keeps the way it last faced.
  if (kyoriX != 0) ballMC.scaleX = kyoriX > 0 ? -1 : 1;  // drawn facing left
  // The longer axis sets the frame count, so both axes reach the target together. At speed 6 and
  // mode 1, a distance of 100 by 30 gives loop_num ceil(100 / 6) = 17 and moves of about 5.88 and
  // 1.76. Nothing counts loop_num down, which is why the walk carries on past the target.
  double major = std::abs(kyoriX) > std::abs(kyoriY) ? std::abs(kyoriX) : std::abs(kyoriY);
  double step = std::min(static_cast<double>(speed * mode), major);
  // A tap on the zombie itself plans a zero step: it walks in place.
  loop_num = step > 0 ? std::max(1, static_cast<int>(std::ceil(major / step))) : 1;
  moveX = kyoriX / loop_num;
  moveY = kyoriY / loop_num;
  mukiX = moveX < 0 ? 0 : 1;
  mukiY = moveY < 0 ? 0 : 1;
}

void Kidou::play_loop(int mode) {
  const bool held = callObj_.eatFlg != 0;
  if (!held && is_play) ballMC.play();
  if (held && callObj_.rushStat != 2) {
    // A tap while a catch holds the zombie is lost.
    ballMC.gotoAndStop(kEatFrame);
    is_play = 0;
    frameCntStart = 1;
    frameCnt = 0;
    return;
  }
  if (held) ballMC.gotoAndStop(kEatFrame);  // in a rush it eats on the move
  // After a hold, three frames show the eating frame and the fourth the standing one, all without
  // moving. A tap in that time leaves timer_cnt at 0, so its walk is planned once they are over.
  if (frameCntStart) {
    if (++frameCnt > 3) {
      ballMC.gotoAndStop(kStandFrame);
      frameCntStart = 0;
      frameCnt = 0;
    } else {
      ballMC.gotoAndStop(kEatFrame);
    }
    return;
  }
  if (!is_play) {
    ballMC.gotoAndStop(kStandFrame);
    return;
  }
  // The mode counts only on a walk's first frame; a rush that begins midway changes the step from
  // the next start().
  if (++timer_cnt == 1) plan(mode);
  ball_x_now += moveX;
  ball_y_now += moveY;
  // A zero step counts as a positive one: it pins only on the right or bottom bound.
  bool pinX = false, pinY = false;
  // Each axis is pinned by itself, so a clip that meets one edge slides along it.
  if (mukiX == 0 && ball_x_now <= hidari) {
    ball_x_now = hidari;
    pinX = true;
  } else if (mukiX == 1 && ball_x_now >= migi) {
    ball_x_now = migi;
    pinX = true;
  }
  if (mukiY == 0 && ball_y_now <= ue) {
    ball_y_now = ue;
    pinY = true;
  } else if (mukiY == 1 && ball_y_now >= shita) {
    ball_y_now = shita;
    pinY = true;
  }
  if (pinX && pinY) is_play = 0;
  ballMC.x = ball_x_now;
  ballMC.y = ball_y_now;
}

std::optional<platform::FieldValue> Kidou::field(std::string_view name) const {
  using platform::FieldValue;
  static const platform::FieldTable<Kidou> table{{
      {"speed", &Kidou::speed},
      {"is_play", &Kidou::is_play},
      {"loop_num", &Kidou::loop_num},
      {"timer_cnt", &Kidou::timer_cnt},
      {"moveX", &Kidou::moveX},
      {"moveY", &Kidou::moveY},
      {"ball_x_now", &Kidou::ball_x_now},
      {"ball_y_now", &Kidou::ball_y_now},
      {"hidari", &Kidou::hidari},
      {"migi", &Kidou::migi},
      {"ue", &Kidou::ue},
      {"shita", &Kidou::shita},
      {"frameCnt", &Kidou::frameCnt},
  }};
  return table.find(*this, name);
}

}  // namespace murko
