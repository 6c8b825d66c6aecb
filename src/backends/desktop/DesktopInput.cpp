#include "backends/desktop/DesktopInput.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "backends/desktop/DesktopWindow.hpp"

namespace desktop {

namespace {

constexpr double kDeadZone = 8000.0 / 32767.0;
// Stage units a step: a full stick crosses the stage in about a second and a
// half, the D-pad goes slower, for aiming at a button.
constexpr double kStickSpeed = 18;
constexpr double kPadSpeed = 10;

double deflection(Sint16 raw) {
  double v = std::clamp(raw / 32767.0, -1.0, 1.0);
  if (std::abs(v) < kDeadZone) return 0;
  // Past the dead zone the speed starts from 0, and grows faster than the stick for fine control.
  double t = (std::abs(v) - kDeadZone) / (1 - kDeadZone);
  return std::copysign(t * t, v);
}

// The name the game knows a key by: SDL's, with the keypad's Enter as Return
// and a device's back key as Escape.
std::string keyName(SDL_Keycode sym) {
  if (sym == SDLK_KP_ENTER) return "Return";
  if (sym == SDLK_AC_BACK) return "Escape";
  return SDL_GetKeyName(sym);
}

}  // namespace

DesktopInput::DesktopInput(platform::Stage& stage, DesktopWindow& window, int deviceWidth, int deviceHeight)
    : stage_(stage), window_(window) {
  StageView device = StageView::fit(deviceWidth, deviceHeight, deviceWidth, deviceHeight);
  screen_ = device.visibleStageRect();
  // Controllers already plugged in arrive as "added" events, like new ones.
  subsystem_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

DesktopInput::~DesktopInput() {
  for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool DesktopInput::handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN:
      key(e.key);
      return true;
    case SDL_KEYUP:
      return true;
    case SDL_CONTROLLERDEVICEADDED:
      if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
        SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
        if (pads_.count(id)) SDL_GameControllerClose(pad);
        else pads_[id] = pad;
      }
      return true;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (auto it = pads_.find(e.cdevice.which); it != pads_.end()) {
        SDL_GameControllerClose(it->second);
        pads_.erase(it);
      }
      if (pads_.empty()) {
        stickX_ = stickY_ = 0;
        padX_ = padY_ = 0;
        if (pressing_) button(SDL_CONTROLLER_BUTTON_A, false);
        cursorShown_ = false;
      }
      return true;
    case SDL_CONTROLLERAXISMOTION:
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) stickX_ = deflection(e.caxis.value);
      else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) stickY_ = deflection(e.caxis.value);
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      button(e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN);
      return true;
    case SDL_MOUSEMOTION:
      // The mouse takes over the pointer: the cursor goes until the controller moves again.
      if (e.motion.which != SDL_TOUCH_MOUSEID && !pressing_) cursorShown_ = false;
      return false;
    default:
      return false;
  }
}

void DesktopInput::key(const SDL_KeyboardEvent& e) {
  if (e.repeat) return;  // a held key is one press, as a held finger is one tap
  if (e.keysym.sym == SDLK_F11) {
    window_.toggleFullscreen();
    return;
  }
  stage_.keyDown(keyName(e.keysym.sym));
}

void DesktopInput::button(Uint8 b, bool down) {
  switch (b) {
    case SDL_CONTROLLER_BUTTON_A:
      if (down == pressing_) return;
      pressing_ = down;
      cursorShown_ = true;
      if (down) stage_.pointerDown(cursor_.x, cursor_.y);
      else stage_.pointerUp(cursor_.x, cursor_.y);
      break;
    case SDL_CONTROLLER_BUTTON_B:
      if (down) stage_.keyDown("Escape");
      break;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      padX_ = down ? -1 : (padX_ < 0 ? 0 : padX_);
      break;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      padX_ = down ? 1 : (padX_ > 0 ? 0 : padX_);
      break;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      padY_ = down ? -1 : (padY_ < 0 ? 0 : padY_);
      break;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      padY_ = down ? 1 : (padY_ > 0 ? 0 : padY_);
      break;
    default:
      break;
  }
  if (b >= SDL_CONTROLLER_BUTTON_DPAD_UP && b <= SDL_CONTROLLER_BUTTON_DPAD_RIGHT && down) {
    cursorShown_ = true;
    moveBy(padX_ * kPadSpeed, padY_ * kPadSpeed);  // a short press still moves
  }
}

bool DesktopInput::step() {
  double dx = stickX_ * kStickSpeed + padX_ * kPadSpeed, dy = stickY_ * kStickSpeed + padY_ * kPadSpeed;
  if (dx == 0 && dy == 0) return false;
  cursorShown_ = true;
  moveBy(dx, dy);
  return true;
}

void DesktopInput::moveBy(double dx, double dy) {
  platform::Point to{std::clamp(cursor_.x + dx, screen_.x, screen_.x + screen_.width - 1),
                     std::clamp(cursor_.y + dy, screen_.y, screen_.y + screen_.height - 1)};
  if (to.x == cursor_.x && to.y == cursor_.y) return;
  cursor_ = to;
  stage_.pointerMove(cursor_.x, cursor_.y);
}

void DesktopInput::drawCursor(SDL_Renderer* renderer, const StageView& view) const {
  if (!cursorShown_) return;
  platform::Point tip = view.toPixels(cursor_);
  // An arrow 36 stage units long, white on a dark edge, darker while pressing.
  double k = view.scale * 36;
  const SDL_FPoint shape[] = {{0, 0},        {0, 1},        {0.27f, 0.76f}, {0.45f, 1.1f},
                              {0.6f, 1.03f}, {0.43f, 0.7f}, {0.75f, 0.7f}};
  auto draw = [&](double grow, SDL_Color colour) {
    SDL_Vertex v[7];
    for (int i = 0; i < 7; ++i) {
      // Grown around a point inside the arrow for the edge.
      double x = (shape[i].x - 0.25) * (1 + grow) + 0.25, y = (shape[i].y - 0.6) * (1 + grow) + 0.6;
      v[i].position = {float(tip.x + x * k), float(tip.y + y * k)};
      v[i].color = colour;
      v[i].tex_coord = {0, 0};
    }
    const int fan[] = {0, 1, 2, 0, 2, 5, 2, 3, 4, 2, 4, 5, 0, 5, 6};
    SDL_RenderGeometry(renderer, nullptr, v, 7, fan, 15);
  };
  draw(0.22, SDL_Color{27, 27, 47, 255});
  draw(0, pressing_ ? SDL_Color{200, 220, 170, 255} : SDL_Color{255, 255, 255, 255});
}

}  // namespace desktop
