#include "backends/desktop/WindowRenderer.hpp"

#include <SDL_syswm.h>
#include <dlfcn.h>

#include <cstdlib>
#include <cstring>

namespace desktop {

namespace {

bool setTo(const char* name) {
  const char* v = std::getenv(name);
  return v && *v && std::strcmp(v, "0") != 0;
}

// Direct rendering is what a graphics card's OpenGL needs from an X server;
// without either extension Mesa falls back to its software rasteriser
// (NVIDIA's own driver brings its own extension instead). Xlib
// is asked through the copy SDL has already loaded, so the game links no
// X library of its own.
bool xHasDirectRendering(Display* display) {
  void* xlib = ::dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
  if (!xlib) return true;  // cannot tell: keep OpenGL
  using Query = int (*)(Display*, const char*, int*, int*, int*);
  auto query = reinterpret_cast<Query>(::dlsym(xlib, "XQueryExtension"));
  bool direct = true;
  if (query) {
    int opcode = 0, event = 0, error = 0;
    direct = query(display, "DRI3", &opcode, &event, &error) || query(display, "DRI2", &opcode, &event, &error) ||
             query(display, "NV-GLX", &opcode, &event, &error);
  }
  ::dlclose(xlib);
  return direct;
}

}  // namespace

bool openGlIsSoftware(SDL_Window* window) {
  if (setTo("LIBGL_ALWAYS_SOFTWARE")) return true;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info)) return false;
#if defined(SDL_VIDEO_DRIVER_X11)
  if (info.subsystem == SDL_SYSWM_X11) return !xHasDirectRendering(info.info.x11.display);
#endif
  return false;
}

SDL_Renderer* createWindowRenderer(SDL_Window* window) {
  SDL_Renderer* renderer = nullptr;
  if (std::getenv("SDL_RENDER_DRIVER") || !openGlIsSoftware(window))
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (renderer) return renderer;
  // Straight into the window's own pixels: SDL would otherwise show them
  // through an OpenGL texture, and load that OpenGL after all.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

}  // namespace desktop
