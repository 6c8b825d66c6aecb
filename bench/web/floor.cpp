// The web benchmark's floor: SDL2 on the page's canvas (WebGL), as the game
// opens it, clearing the canvas every animation frame and nothing else. Its
// first frame, frame time and memory are what the page costs without a game.
#include <SDL.h>
#include <emscripten.h>

#include <cstdio>

namespace {

EM_JS(void, firstFrameDrawn, (), {
  if (!Module.murkoPage.firstFrameMs) Module.murkoPage.firstFrameMs = performance.now();
});

// As the game's page does for the benchmark: each frame's end and time, and
// with frameSync up to when the canvas holds it, so that the wait itself is
// measured too.
EM_JS(void, frameTimed, (double began), {
  var t = Module.murkoPage.frameTimes;
  if (!t || t.length >= 600000) return;
  if (Module.murkoPage.frameSync && typeof GLctx !== "undefined" && GLctx) {
    GLctx.readPixels(0, 0, 1, 1, GLctx.RGBA, GLctx.UNSIGNED_BYTE, new Uint8Array(4));
  }
  var now = performance.now();
  t.push(now, 1, now - began);
});

SDL_Renderer* gRenderer = nullptr;
int gFrame = 0;

void frame() {
  double began = emscripten_get_now();
  ++gFrame;
  // A slow grey pulse, so that every frame really draws something new.
  auto shade = Uint8(gFrame % 64);
  SDL_SetRenderDrawColor(gRenderer, shade, shade, shade, 255);
  SDL_RenderClear(gRenderer);
  SDL_RenderPresent(gRenderer);
  frameTimed(began);
  firstFrameDrawn();
}

}  // namespace

int main() {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "floor: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("floor", 0, 0, 640, 960, SDL_WINDOW_ALLOW_HIGHDPI);
  if (window) gRenderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
  if (!gRenderer) {
    std::fprintf(stderr, "floor: %s\n", SDL_GetError());
    return 1;
  }
  emscripten_set_main_loop(frame, 0, 0);
  return 0;
}
