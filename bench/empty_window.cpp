// The floor of the desktop start-up and memory figures: an SDL window of the
// game's size, opened with SDL's accelerated renderer (OpenGL; Mesa's
// software OpenGL under Xvfb), or with --software on SDL's software renderer
// straight into the window's pixels, as the game draws there; cleared and
// presented once. Prints "presented" when the frame is shown, then waits
// until it is closed (SIGTERM or the window's close button).
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  bool software = argc > 1 && !std::strcmp(argv[1], "--software");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "bench_empty_window: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Rect usable{0, 0, 1280, 1024};
  SDL_GetDisplayUsableBounds(0, &usable);
  double k = std::min(usable.w * 0.92 / 640, usable.h * 0.92 / 960);
  SDL_Window* window = SDL_CreateWindow("empty", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, int(640 * k),
                                        int(960 * k), SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window) return 1;
  SDL_Renderer* renderer = nullptr;
  if (software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  else renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer) return 1;
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  SDL_RenderPresent(renderer);
  std::fprintf(stderr, "presented\n");
  std::fflush(stderr);
  SDL_Event e;
  while (SDL_WaitEvent(&e) && e.type != SDL_QUIT) {}
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
