#pragma once
#include <optional>
#include <string_view>
#include <vector>

#include "platform/display/Clip.hpp"
#include "platform/Queryable.hpp"

namespace murko {

class GameScene;

// One human of an area. It wanders between the edge markers, flees when the
// zombie comes near and is caught when the zombie's box covers it: the catch
// pays the area's worth into the record, freezes the human, pulls it out to
// its own side of the field and brings it back as a new human (a rush-only
// human after its rush leaves instead). The scene moves it once a frame.
class Target : public platform::Clip, public platform::Queryable {
 public:
  explicit Target(GameScene& scene);

  // Sets up (again) as a human of area `country` of the kind at `shurui` (0..9).
  void _set(int no, int shurui, int country, int rushOnly = 0);
  void _start();
  // One frame; mode 1 normally, 2 in a rush.
  void play_loop(int mode);
  void idou(double nextX, double nextY, double mode);

  std::optional<platform::FieldValue> field(std::string_view name) const override;

  // What every frame reads and writes, from here to the doubles below, starts
  // a line of memory and fills two: a field of hundreds of humans then moves
  // with few trips to memory.
 private:
  alignas(64) platform::Clip* body_ = nullptr;
  GameScene& callObj_;
  int animCnt_ = 0;

 public:
  int stat = 0;
  int timerFlg = 0;
  int notRunningFlg = 0;
  int nigeteruFlg = 0;
  int repopFlg = 0;
  int HitStopCnt = 0, HitStopEndFlg = 0;
  int tableNo = 1;
  int targetX = 0, targetY = 0;
  int timer_cnt = 0, loop_num = 1;
  int eatX = 40, eatY = 50;
  int speed = 2;
  int speed2 = 3;
  int dotti = 1;
  double moveX = 0, moveY = 0;
  double kyoriX = 0, kyoriY = 0;

  // Set when the human comes (back) onto the field.
  int no = 0;
  int country = 99;
  int rushOnly = 0;
  std::vector<int> humanTable;
  double addZombie = 1;
  int ue = 0, shita = 0, hidari = 0, migi = 0;

 private:
  void chooseEscape(int mode);
  void walkToRandomMarker(double mode);
  void measure();
  void showWalk(int pose);
  void showCaught();
  void respawn(int asRushOnly);
};

}  // namespace murko
