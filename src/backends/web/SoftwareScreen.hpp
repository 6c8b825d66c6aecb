#pragma once
#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace web {

// The canvas drawn the way the desktop draws where OpenGL would only be drawn
// in software: SDL's software renderer into the page's memory, and the
// canvas's 2D context sent only the parts of each frame that changed. A
// browser without a graphics card draws WebGL on the CPU too, through many
// more copies of every pixel.
class SoftwareScreen {
 public:
  SoftwareScreen() = default;
  ~SoftwareScreen();
  SoftwareScreen(const SoftwareScreen&) = delete;
  SoftwareScreen& operator=(const SoftwareScreen&) = delete;

  // Whether this page should draw this way: ?renderer=software or webgl
  // chooses; otherwise when the browser's WebGL is software or refused.
  static bool wanted();

  // A renderer drawing into pixels of this size, made anew when the size
  // changed (its textures go with the old one); null when it cannot be made.
  SDL_Renderer* resize(int width, int height);
  bool holds(int width, int height) const { return surface_ && surface_->w == width && surface_->h == height; }
  // The canvas was cleared (given its size again): the next frame goes to it whole.
  void canvasCleared() { std::fill(shown_.begin(), shown_.end(), 0u); }
  // Sends the canvas what changed since the last frame shown.
  void show();

 private:
  void release();

  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::vector<std::uint32_t> shown_;  // what the canvas holds, as its RGBA bytes
};

}  // namespace web
