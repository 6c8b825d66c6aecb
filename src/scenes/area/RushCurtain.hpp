#pragma once
#include "platform/display/Clip.hpp"

namespace murko {

// The curtain of a rush: its two frames (mirror1, mirror2) slide down over
// the field in 72 frames while the backdrop (rush_BG) fades in, and slide
// back up while it fades out when the rush ends. The clips are the area
// scene's own and are only drawn: the taps of a rush still reach the field.
class RushCurtain {
 public:
  // Finds the clips in the scene and puts the frames up, out of sight.
  explicit RushCurtain(platform::Clip& scene);
  RushCurtain(const RushCurtain&) = delete;
  RushCurtain& operator=(const RushCurtain&) = delete;

  void open();
  void close();
  // Once a frame while the area plays.
  void play_loop();
  // The bottom frame's line lies where the field meets the menu, over the
  // player's own zombie when it walks down there: while it would cover the
  // zombie it stands just under the top frame instead, and goes back down
  // when the zombie comes up. `zombie` is in the scene's coordinates; called
  // once a frame after the zombie has moved.
  void keepTickerClearOf(const platform::Rect& zombie);
  static constexpr double kSeeThrough = 0.6;
  bool tickerRaised() const { return raised_; }

  int mirrorInFlg = 0, mirrorOutFlg = 0, mirrorCnt = 0;

 private:
  void slideIn();
  void slideOut();

  platform::Clip& scene_;
  platform::Clip* frames_[2] = {};
  platform::Clip* backdrop_ = nullptr;
  // How far the line goes up: from its own resting place to the top frame's bottom.
  double lift_ = 0;
  bool raised_ = false;
};

}  // namespace murko
