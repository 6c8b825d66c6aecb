#pragma once
#include "platform/Platform.hpp"

namespace platform {

// One frame of the game, the same on every backend, which calls it once per
// frame after moving its clock on. In this order:
//   1. the timers that fell due fire, earliest first;
//   2. the services deliver what arrived since the last frame: sounds that
//      ended, HTTP answers, web views' reports, notification tokens;
//   3. the stage ticks (see Stage); at frame rate 0 it does nothing.
// Clips discarded anywhere in the frame are freed once it is over.
void runFrame(Platform& platform);

// Time passed with no frame (a script's sleep): only the timers fire.
void runTimers(Platform& platform);

}  // namespace platform
