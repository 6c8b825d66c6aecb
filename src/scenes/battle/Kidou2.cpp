/*
 * Each play_loop call moves the clip vertically by an equal share of the way to the target and
 * shrinks it by a fiftieth. Once its y is no more than 50 above targetY, calls lead to the scene's
 * toWin instead. start sets the target and zeroes timer_cnt, and the first counted step plans the
 * rest.
 */
#include "scenes/battle/Kidou2.hpp"

#include <algorithm>
#include <cmath>

#include "scenes/battle/BattleScene.hpp"

namespace murko {

Kidou2::Kidou2(BattleScene* owner, platform::Clip* clip) : callObj(owner), ballMC(clip) {
  ball_x_def = ballMC->x;
  ball_y_def = ballMC->y;
  ball_y_now = ballMC->y;
}

void Kidou2::start(double x, double y) {
  targetX = x;
  targetY = y;
  timer_cnt = 0;
  ball_y_now = ballMC->y;
  is_play = 1;
}

void Kidou2::init() {
  ballMC->x = ball_x_def;
  ballMC->y = ball_y_def;
  ball_y_now = ball_y_def;
  timer_cnt = 0;
}

void Kidou2::changeTarget(double x, double y) {
  targetX = x;
  targetY = y;
  timer_cnt = 0;
}

void Kidou2::play_loop() {
  // Arrival is tested before anything else, so a start already at the goal wins at once.
  if (ballMC->y <= targetY + 50) {
    if (callObj) callObj->toWin();
    return;
  }
  if (is_play != 1) return;
  ++timer_cnt;
  if (timer_cnt == 1) {
    // Rounding the step count up keeps a step within speed: from y 700 to 100, kyoriY 600 gives
    // 200 steps of -3.
    kyoriY = std::fabs(targetY - ballMC->y);
    double step = std::min<double>(speed, kyoriY);
    loop_num = step > 0 ? static_cast<int>(std::ceil(kyoriY / step)) : 1;
    if (loop_num < 1) loop_num = 1;
    moveY = (targetY - ballMC->y) / loop_num;
    mukiY = moveY < 0 ? 0 : 1;
  }
  ball_y_now += moveY;
  if (mukiY == 0 && ball_y_now < ue) ball_y_now = ue;
  if (mukiY == 1 && ball_y_now > shita) ball_y_now = shita;
  ballMC->y = ball_y_now;
  ballMC->setHeight(ballMC->height() - ballMC->height() / 50);
  ballMC->setWidth(ballMC->width() - ballMC->width() / 50);
}

}  // namespace murko
