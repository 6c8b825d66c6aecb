#pragma once
#include <SDL.h>

namespace desktop {

// The SDL renderer that draws into the game's window. OpenGL where the
// display renders directly on a graphics card; SDL's own software renderer
// where OpenGL could only be drawn in software too (an X display without
// direct rendering, such as a virtual one, or LIBGL_ALWAYS_SOFTWARE): there
// it shows the very pixels of the screenshots, and spares the software
// OpenGL's shader compiler, some 60 MB and a compile on the first frames.
// SDL_RENDER_DRIVER, when set, chooses instead. Null when none can be made.
SDL_Renderer* createWindowRenderer(SDL_Window* window);

// Whether OpenGL on the window's display would be drawn in software.
bool openGlIsSoftware(SDL_Window* window);

}  // namespace desktop
