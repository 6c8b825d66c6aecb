#pragma once
#include "platform/Services.hpp"

namespace headless {

// Time that moves only when told: by one frame at a time, or by a sleep.
class ManualClock : public platform::Clock {
 public:
  explicit ManualClock(double wallStartMs) : wallStartMs_(wallStartMs) {}
  double wallMs() const override { return wallStartMs_ + wallElapsedMs_; }
  double sinceStartMs() const override { return elapsedMs_; }
  void advance(double ms) { advance(ms, ms); }
  // The wall clock may move more than the runtime's, as after a machine slept.
  void advance(double ms, double wallMs) {
    elapsedMs_ += ms;
    wallElapsedMs_ += wallMs;
  }

 private:
  double wallStartMs_;
  double elapsedMs_ = 0;
  double wallElapsedMs_ = 0;
};

}  // namespace headless
