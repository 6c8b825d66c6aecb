#pragma once
#include <functional>
#include <vector>

#include "platform/display/Clip.hpp"

namespace murko {

struct GameContext;

// The opening: a 571-frame clip built from its layout that tells how the
// outbreak begins. It halts at its tap stops until the player presses it, plays
// its own cue sounds at full volume (the sound switch does not reach them), and
// reports its first and last frames to the story scene.
class Openning : public platform::Clip {
 public:
  static constexpr int kFrames = 571;

  Openning(GameContext& shell, std::function<void()> toPlayStart, std::function<void()> toPlayEnd);

  // The frames on which the clip waits for a press.
  static const std::vector<int>& tapStops();
  // True while halted on a stop, waiting for the press that plays on.
  bool waiting() const { return tapWait_.connected(); }

 private:
  void tapStop();
  void cue(const char* sound, double startMs, int loops);

  GameContext& shell_;
  platform::Connection tapWait_;
};

}  // namespace murko
