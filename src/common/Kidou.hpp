#pragma once
#include <optional>
#include <string_view>

#include "platform/display/Clip.hpp"
#include "platform/Queryable.hpp"

namespace murko {

// Walks the player's zombie to a tapped point in a straight line at a fixed
// step, on through the point until it is stuck in a corner of the field. A
// catch holds it (outside a rush) and it eats for a moment; in a rush its
// steps are twice as long. The scene calls start() on a tap and play_loop()
// once a frame, after the humans have moved.
class Kidou : public platform::Queryable {
 public:
  // What the walker reads of its scene: two flags it watches every frame and
  // the field's bounds, taken once.
  struct Host {
    const int& eatFlg;
    const int& rushStat;
    int ue, shita, hidari, migi;
  };

  static constexpr int kStandFrame = 1;
  static constexpr int kEatFrame = 15;

  Kidou(Host callObj, platform::Clip& ballMC);
  Kidou(const Kidou&) = delete;
  Kidou& operator=(const Kidou&) = delete;

  // A new point: the next frame plans a new walk.
  void start(double targetX, double targetY);
  // One frame; mode 1 normally, 2 in a rush.
  void play_loop(int mode);

  std::optional<platform::FieldValue> field(std::string_view name) const override;

  platform::Clip& ballMC;
  double ball_x_now, ball_y_now;
  double targetX = 0, targetY = 0;
  int speed = 6;
  int is_play = 0;
  int timer_cnt = 0, loop_num = 1;
  double moveX = 0, moveY = 0;
  double kyoriX = 0, kyoriY = 0;
  int mukiX = 1, mukiY = 1;
  int hidari, migi, ue, shita;
  int frameCnt = 0, frameCntStart = 0;

 private:
  void plan(int mode);
  Host callObj_;
};

}  // namespace murko
