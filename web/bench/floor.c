/* The floor of the web budgets: an SDL2 page built and loaded as the game is,
   that only clears its canvas every animation frame. */
#include <SDL.h>
#include <emscripten.h>

static SDL_Renderer* renderer;

static void frame(void) {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
  }
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  SDL_RenderPresent(renderer);
  EM_ASM({
    if (!Module.firstFrameMs) Module.firstFrameMs = performance.now();
  });
}

int main(void) {
  SDL_Init(SDL_INIT_VIDEO);
  SDL_Window* window = SDL_CreateWindow("floor", 0, 0, 640, 960, SDL_WINDOW_ALLOW_HIGHDPI);
  renderer = SDL_CreateRenderer(window, -1, 0);
  emscripten_set_main_loop(frame, 0, 0);
  return 0;
}
