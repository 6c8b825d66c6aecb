#pragma once
#include <chrono>

#include "platform/Services.hpp"

namespace desktop {

// The system's wall clock, and a steady clock from construction for the
// runtime time, so that the game's timing never jumps when the wall clock is set.
class DesktopClock : public platform::Clock {
 public:
  double wallMs() const override {
    return std::chrono::duration<double, std::milli>(std::chrono::system_clock::now().time_since_epoch()).count();
  }
  double sinceStartMs() const override {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_).count();
  }

 private:
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

}  // namespace desktop
