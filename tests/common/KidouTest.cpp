/*
 * Drives the zombie's walk frame by frame and checks where it goes, where the field stops it and
 * which pose it shows. Each test builds a Walk, gives a target with start and runs play_loop
 * through frames. Catches and rushes are simulated by changing eatFlg and rushStat, which the
 * walker reads through its Host while it runs.
 */
#include <gtest/gtest.h>

#include "common/Kidou.hpp"

namespace {

// A 90 by 120 zombie in a field from (0, 310) to (640, 760): the walker keeps
// its centre between x 45..595 and y 370..700.
struct Walk {
  // The Host passes these on so that later changes reach the walker, so a Walk has to stay where
  // it was built.
  int eatFlg = 0;
  int rushStat = 0;
  platform::Clip zombie{"zombie"};
  std::unique_ptr<murko::Kidou> kidou;
  Walk(double x, double y, int speed) {
    // The shape is centred on the clip's origin, which gives margins of 45 and 60 inside the
    // field.
    zombie.setShape({{-45, -60, 90, 120}});
    zombie.setTotalFrames(15);
    zombie.x = x;
    zombie.y = y;
    kidou = std::make_unique<murko::Kidou>(murko::Kidou::Host{eatFlg, rushStat, 310, 760, 0, 640}, zombie);
    kidou->speed = speed;
  }
  void frames(int n, int mode = 1) {
    for (int i = 0; i < n; ++i) kidou->play_loop(mode);
  }
};

}  // namespace

TEST(Kidou, ATapAHundredToTheRightEndsPressedOnTheRightBound) {
  Walk w(300, 500, 4);
  w.kidou->start(400, 500);
  w.frames(1);
  // A distance of 100 at speed 4 takes 25 steps.
  EXPECT_EQ(w.kidou->loop_num, 25);
  EXPECT_EQ(w.kidou->moveX, 4);
  w.frames(24);
  EXPECT_EQ(w.zombie.x, 400);
  // The target only sets the direction: after 25 frames the zombie is at 400 and walks on until
  // the bound at 595.
  w.frames(100);
  EXPECT_EQ(w.zombie.x, 595);
  EXPECT_EQ(w.zombie.y, 500);
  EXPECT_EQ(w.kidou->is_play, 1) << "a zero vertical step pins only on the bottom bound";
  EXPECT_EQ(w.zombie.scaleX, -1) << "faces right";
}

TEST(Kidou, ATapBelowLeftEndsInTheCorner) {
  Walk w(300, 500, 6);
  w.kidou->start(200, 600);
  w.frames(200);
  EXPECT_EQ(w.zombie.x, 45);
  EXPECT_EQ(w.zombie.y, 700);
  // Both steps are nonzero here, so both bounds pin and the walk ends, unlike the level walk
  // above.
  EXPECT_EQ(w.kidou->is_play, 0);
  EXPECT_EQ(w.zombie.currentFrame(), murko::Kidou::kStandFrame);
}

TEST(Kidou, ATapOnItselfWalksInPlace) {
  Walk w(300, 500, 4);
  w.kidou->start(300, 500);
  w.frames(10);
  EXPECT_EQ(w.zombie.x, 300);
  EXPECT_EQ(w.zombie.y, 500);
  EXPECT_EQ(w.kidou->is_play, 1);
}

TEST(Kidou, ARushDoublesTheStep) {
  for (auto [speed, mode, step] : std::vector<std::tuple<int, int, double>>{{4, 1, 4}, {4, 2, 8}, {10, 2, 20}}) {
    Walk w(100, 500, speed);
    w.kidou->start(500, 520);
    w.frames(1, mode);
    EXPECT_EQ(w.zombie.x, 100 + step) << speed << " x" << mode;
  }
}

TEST(Kidou, ACatchHoldsTheZombieThenItEatsForThreeFrames) {
  Walk w(300, 500, 4);
  w.kidou->start(500, 500);
  w.frames(2);
  w.eatFlg = 1;
  w.frames(5);
  EXPECT_EQ(w.kidou->is_play, 0);
  EXPECT_EQ(w.zombie.currentFrame(), murko::Kidou::kEatFrame);
  double held = w.zombie.x;
  // Once released, the eating pose lasts three more frames and the fourth returns to standing,
  // without moving.
  w.eatFlg = 0;
  w.frames(3);
  EXPECT_EQ(w.zombie.currentFrame(), murko::Kidou::kEatFrame);
  w.frames(1);
  EXPECT_EQ(w.zombie.currentFrame(), murko::Kidou::kStandFrame);
  EXPECT_EQ(w.zombie.x, held);
}

TEST(Kidou, InARushACatchDoesNotStopTheWalk) {
  Walk w(300, 500, 4);
  w.rushStat = 2;
  w.kidou->start(500, 500);
  w.eatFlg = 1;
  w.frames(3, 2);
  EXPECT_EQ(w.zombie.currentFrame(), murko::Kidou::kEatFrame);
  // Three frames of the doubled step, 3 * 8, carry it from 300 to 324.
  EXPECT_EQ(w.zombie.x, 324);
}
