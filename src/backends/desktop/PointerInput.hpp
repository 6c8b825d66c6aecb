#pragma once
#include <SDL.h>

#include <optional>

#include "platform/display/PointerEvent.hpp"

namespace desktop {

// The mouse and the touch screen as the game's one pointer, on the desktop
// and in the browser alike: the left button, or the first finger down. A
// second finger does nothing, also after the first is lifted, until it is
// lifted itself: on the phone the game only ever knew one touch. Touches SDL
// also sends as mouse events (and mice as touches) are left out, so nothing
// is pressed twice. Header-only: both backends build it as it is.
class PointerInput {
 public:
  struct Event {
    platform::PointerType type;
    double windowX, windowY;  // window units (CSS pixels in a browser)
  };

  // The pointer event an SDL event makes, or nothing. Finger positions
  // (0 to 1 of the window) are scaled by the window's size in window units.
  std::optional<Event> translate(const SDL_Event& e, int windowWidth, int windowHeight) {
    using platform::PointerType;
    switch (e.type) {
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return std::nullopt;
        return Event{e.type == SDL_MOUSEBUTTONDOWN ? PointerType::Press : PointerType::Release, double(e.button.x),
                     double(e.button.y)};
      case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) return std::nullopt;
        return Event{PointerType::Move, double(e.motion.x), double(e.motion.y)};
      case SDL_FINGERDOWN:
      case SDL_FINGERUP:
      case SDL_FINGERMOTION: {
        if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return std::nullopt;
        Finger f{e.tfinger.touchId, e.tfinger.fingerId};
        if (e.type == SDL_FINGERDOWN && !finger_) finger_ = f;
        if (!finger_ || !(*finger_ == f)) return std::nullopt;
        Event out{PointerType::Move, e.tfinger.x * windowWidth, e.tfinger.y * windowHeight};
        if (e.type == SDL_FINGERDOWN) {
          out.type = PointerType::Press;
        } else if (e.type == SDL_FINGERUP) {
          out.type = PointerType::Release;
          finger_.reset();
        }
        return out;
      }
      default:
        return std::nullopt;
    }
  }

  // Whether a finger holds the pointer now.
  bool fingerDown() const { return finger_.has_value(); }

 private:
  struct Finger {
    SDL_TouchID touch;
    SDL_FingerID id;
    bool operator==(const Finger& o) const { return touch == o.touch && id == o.id; }
  };
  std::optional<Finger> finger_;
};

}  // namespace desktop
