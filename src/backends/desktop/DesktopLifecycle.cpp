/*
 * Passes a change on only when `active_` differs from it, and sets the flag first so that
 * listeners already see the new state.
 */
#include "backends/desktop/DesktopLifecycle.hpp"

#include <SDL.h>

namespace desktop {

void DesktopLifecycle::keepAwake(bool on) {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
  if (on) SDL_DisableScreenSaver();
  else SDL_EnableScreenSaver();
}

void DesktopLifecycle::activate() {
  if (active_) return;
  active_ = true;
  onActivate.emit();
}

void DesktopLifecycle::deactivate() {
  if (!active_) return;
  active_ = false;
  onDeactivate.emit();
}

}  // namespace desktop
