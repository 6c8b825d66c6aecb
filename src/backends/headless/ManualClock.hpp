#pragma once
#include "platform/Services.hpp"

namespace headless {

// Time that moves only when told: by one frame at a time, or by a sleep.
class ManualClock : public platform::Clock {
 public:
  explicit ManualClock(double wallStartMs) : wallStartMs_(wallStartMs) {}
  double wallMs() const override { return wallStartMs_ + elapsedMs_; }
  double sinceStartMs() const override { return elapsedMs_; }
  void advance(double ms) { elapsedMs_ += ms; }

 private:
  double wallStartMs_;
  double elapsedMs_ = 0;
};

}  // namespace headless
