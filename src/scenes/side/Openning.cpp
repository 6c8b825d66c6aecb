/*
 * Drives the opening clip by frame scripts: the first and last frames call back to the owner, the
 * tap stops halt the clip, and the cues play sounds. No frame is in both the stop list and the cue
 * list, and neither list holds frame 1 or 571, so a frame never has two scripts.
 */
#include "scenes/side/Openning.hpp"

#include "shell/GameContext.hpp"

namespace murko {

namespace {

struct Cue {
  int frame;
  const char* sound;
  double startMs;
  int loops;
};

constexpr Cue kCues[] = {
    {71, "E2Sound", 50, 2}, {102, "E2Sound", 50, 2}, {120, "E2Sound", 50, 2}, {141, "E3Sound", 0, 1},
    {169, "E5Sound", 0, 1}, {203, "E3Sound", 0, 1},  {225, "E5Sound", 0, 1},  {255, "E3Sound", 0, 1},
    {278, "E5Sound", 0, 1}, {284, "E3Sound", 0, 1},  {340, "E3Sound", 10, 3}, {427, "E5Sound", 0, 1},
};

}  // namespace

const std::vector<int>& Openning::tapStops() {
  static const std::vector<int> stops{45,  65,  66,  96,  97,  180, 181, 182, 183, 233, 282,
                                      312, 325, 440, 441, 468, 469, 492, 493, 494, 570};
  return stops;
}

Openning::Openning(GameContext& shell, std::function<void()> toPlayStart, std::function<void()> toPlayEnd)
    : platform::Clip("Openning"), shell_(shell) {
  shell.assets().build(*this, "Openning");
  setTotalFrames(kFrames);
  addFrameScript(1, std::move(toPlayStart));
  // Neighbouring stops need a press each: one at 65 plays on only to 66, where the clip halts
  // again.
  for (int frame : tapStops()) addFrameScript(frame, [this] { tapStop(); });
  for (const Cue& c : kCues) addFrameScript(c.frame, [this, c] { cue(c.sound, c.startMs, c.loops); });
  // Stopped first, because the callback may take this clip off the display.
  addFrameScript(kFrames, [this, end = std::move(toPlayEnd)] {
    stop();
    end();
  });
}

void Openning::tapStop() {
  stop();
  cue("E1Sound", 0, 1);
  // One press plays on; the handler goes with it, so each stop takes exactly one press.
  tapWait_ = onPress.connect([this](platform::PointerEvent&) {
    tapWait_.disconnect();
    play();
  });
}

// The opening's own level: not one of the shell's volume settings.
void Openning::cue(const char* sound, double startMs, int loops) { shell_.sound.playSound(sound, startMs, loops, 1); }

}  // namespace murko
