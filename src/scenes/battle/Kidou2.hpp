#pragma once
#include "platform/display/Clip.hpp"

namespace murko {

class BattleScene;

// Carries the horde up to the town gate once the road is clear, shrinking it
// as if it walked into the distance, and tells the scene when it is there.
// It moves the clip vertically only.
class Kidou2 {
 public:
  Kidou2(BattleScene* callObj, platform::Clip* ballMC);
  Kidou2(const Kidou2&) = delete;
  Kidou2& operator=(const Kidou2&) = delete;

  void start(double targetX, double targetY);
  // One step; the battle loop calls it once a frame during the march.
  void play_loop();
  void init();
  void stop() { is_play = 0; }
  void stop2() { is_play = 0; }
  void changeTarget(double targetX, double targetY);
  void _remove() {}

  BattleScene* callObj;
  platform::Clip* ballMC;
  double ball_x_def = 0, ball_y_def = 0;
  double ball_y_now = 0;
  double targetX = 0, targetY = 0;
  int timer_cnt = 0;
  double kyoriY = 0, moveY = 0;
  int loop_num = 0;
  int mukiY = 0;
  int is_play = 0;
  int speed = 3;
  int ue = 0, shita = 960, hidari = 0, migi = 640;
};

}  // namespace murko
