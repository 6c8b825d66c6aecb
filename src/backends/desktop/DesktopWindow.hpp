#pragma once
#include <SDL.h>

#include <memory>
#include <optional>
#include <string>

#include "backends/desktop/FullscreenRequest.hpp"

namespace desktop {

// A window's place on the desktop, in window units.
struct WindowPlace {
  int x = 0, y = 0, width = 0, height = 0;
  // Whether the window was fullscreen; x to height are then its windowed place.
  bool fullscreen = false;
};

// The game's window: its title and icon, its size and place kept between
// runs, and a fullscreen over the whole display that works with a window
// manager and without one.
class DesktopWindow {
 public:
  // Opens where the window was the last time, when that still lies on a
  // display; else `width` by `height`, centred. Fullscreen as the last run
  // left it unless the request says otherwise. Null, with the reason in
  // *error, when no window can be made.
  static std::unique_ptr<DesktopWindow> open(int width, int height, FullscreenRequest fullscreen, std::string* error);
  // Keeps the place, and whether it was fullscreen, for the next run.
  ~DesktopWindow();
  DesktopWindow(const DesktopWindow&) = delete;
  DesktopWindow& operator=(const DesktopWindow&) = delete;

  SDL_Window* get() const { return window_; }
  bool fullscreen() const { return fullscreen_; }
  void setFullscreen(bool on);
  void toggleFullscreen() { setFullscreen(!fullscreen_); }

  // The file the place is kept in: $XDG_CONFIG_HOME/murko/window (or
  // ~/.config/murko/window); empty without either.
  static std::string placeFile();
  static std::optional<WindowPlace> loadPlace(const std::string& file);
  static bool savePlace(const std::string& file, const WindowPlace& place);
  // The game's icon: in the hicolor theme beside the executable's folder when
  // installed, else the one the build drew. Empty when there is none.
  static std::string iconFile();

 private:
  explicit DesktopWindow(SDL_Window* window) : window_(window) {}
  WindowPlace place() const;
  void setIcon();

  SDL_Window* window_;
  bool fullscreen_ = false;
  bool byHand_ = false;   // fullscreen made by the game itself, for want of a window manager
  WindowPlace windowed_;  // the place to go back to, and to keep, while fullscreen
};

}  // namespace desktop
