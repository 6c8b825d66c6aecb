#pragma once
#include <chrono>
#include <cstdint>
#include <cstdlib>

#include "platform/Services.hpp"

namespace desktop {

// The game's clock on the desktop. It moves only when a step begins, by the
// real time since the step before in whole microseconds, so that the game
// reads the same time all through a step and a session file can carry each
// step exactly: a replay then sees the very same times. The wall clock moves
// with the steady one unless the two part by more than 50 ms (the machine
// slept, or the clock was set).
class SteppedClock : public platform::Clock {
 public:
  explicit SteppedClock(double wallStartMs)
      : wallStartMs_(wallStartMs), lastWallUs_(std::int64_t(wallStartMs * 1000)) {}

  double wallMs() const override { return wallStartMs_ + wallElapsedMs_; }
  double sinceStartMs() const override { return elapsedMs_; }
  // The time that really passed, for pacing the loop; never for the game.
  double realSinceStartMs() const { return double(steadyUs()) / 1000.0; }

  struct Step {
    double ms, wallMs;
  };
  Step step() {
    std::int64_t now = steadyUs(), wall = systemUs();
    std::int64_t dt = now - lastUs_, wallDt = wall - lastWallUs_;
    lastUs_ = now;
    lastWallUs_ = wall;
    if (std::llabs(wallDt - dt) <= 50'000) wallDt = dt;
    Step s{double(dt) / 1000.0, double(wallDt) / 1000.0};
    elapsedMs_ += s.ms;
    wallElapsedMs_ += s.wallMs;
    return s;
  }

  // What passed until now was not the game's (its start-up): the next step
  // counts from here, so that the start-up is not its first frame's time.
  // The wall clock keeps all of it.
  void stepFromNow() { lastUs_ = steadyUs(); }

  static double systemNowMs() { return double(systemUs()) / 1000.0; }

 private:
  static std::int64_t systemUs() {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
  }
  std::int64_t steadyUs() const {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start_).count();
  }

  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  double wallStartMs_;
  std::int64_t lastUs_ = 0, lastWallUs_;
  double elapsedMs_ = 0, wallElapsedMs_ = 0;
};

}  // namespace desktop
