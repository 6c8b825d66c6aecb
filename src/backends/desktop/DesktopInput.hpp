#pragma once
#include <SDL.h>

#include <map>

#include "backends/desktop/StageView.hpp"
#include "platform/display/Stage.hpp"

namespace desktop {

class DesktopWindow;

// The keyboard and game controllers. Keys go to the stage by SDL's name for
// them (the game's key map decides what they press); F11 switches
// fullscreen. A controller, plugged in before the start or while playing,
// moves a cursor drawn over the stage with its left stick or D-pad; its
// south button taps where the cursor is, as a finger would, and its east
// button is Escape, the phone's back button.
class DesktopInput {
 public:
  // deviceWidth, deviceHeight: the device screen the cursor stays on.
  DesktopInput(platform::Stage& stage, DesktopWindow& window, int deviceWidth, int deviceHeight);
  ~DesktopInput();
  DesktopInput(const DesktopInput&) = delete;
  DesktopInput& operator=(const DesktopInput&) = delete;

  // Takes key and controller events; false for every other event, which the
  // caller handles (mouse movements also hide the cursor).
  bool handle(const SDL_Event& e);
  // Once a step, before the stage's tick: a held stick or D-pad moves the
  // cursor. True when it moved, so that the window is drawn again.
  bool step();
  // Over the drawn stage, while a controller drives the pointer.
  void drawCursor(SDL_Renderer* renderer, const StageView& view) const;

  platform::Point cursor() const { return cursor_; }
  bool cursorShown() const { return cursorShown_; }

 private:
  void key(const SDL_KeyboardEvent& e);
  void button(Uint8 button, bool down);
  void moveBy(double dx, double dy);

  platform::Stage& stage_;
  DesktopWindow& window_;
  platform::Rect screen_;  // the device screen in stage units
  bool subsystem_ = false;
  std::map<SDL_JoystickID, SDL_GameController*> pads_;
  platform::Point cursor_{320, 480};
  bool cursorShown_ = false;
  bool pressing_ = false;
  double stickX_ = 0, stickY_ = 0;  // -1 to 1, dead zone taken out
  int padX_ = 0, padY_ = 0;         // the D-pad, -1, 0 or 1
};

}  // namespace desktop
