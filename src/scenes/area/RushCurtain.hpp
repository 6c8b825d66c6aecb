#pragma once
#include "platform/Clip.hpp"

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

  int mirrorInFlg = 0, mirrorOutFlg = 0, mirrorCnt = 0;

 private:
  void slideIn();
  void slideOut();

  platform::Clip* frames_[2] = {};
  platform::Clip* backdrop_ = nullptr;
};

}  // namespace murko
