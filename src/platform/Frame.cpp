/*
 * Runs the platform's work for one frame, or for timers alone, under a guard that defers clip
 * frees.
 */
#include "platform/Frame.hpp"

namespace platform {

void runFrame(Platform& platform) {
  // Declared first, so it outlives every call below.
  DeferFrees frame(platform.stage);
  platform.stage.timers().advance();
  platform.sound.pump();
  platform.http.pump();
  platform.webViews.pump();
  platform.notifications.pump();
  platform.stage.tick();
}

void runTimers(Platform& platform) {
  DeferFrees timers(platform.stage);
  platform.stage.timers().advance();
}

}  // namespace platform
