#pragma once

namespace desktop {

// What a run asks of fullscreen: as the last run left it, or on or off for this run.
enum class FullscreenRequest { Remembered, On, Off };

}  // namespace desktop
