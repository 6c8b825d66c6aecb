#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/Signal.hpp"

namespace platform {

class TimerQueue;

// A timer on the platform clock: fires every `delayMs` until it has fired
// `repeatCount` times (0: forever). Stopping it, or destroying it, means it
// never fires again.
class Timer {
 public:
  Timer(TimerQueue& queue, double delayMs, int repeatCount = 0);
  ~Timer();
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  void start();
  void stop();
  void reset();  // stops and sets the count back to 0
  bool running() const { return running_; }
  int currentCount() const { return count_; }
  double delay() const { return delayMs_; }

  Signal<> onTimer;     // every tick
  Signal<> onComplete;  // after the last of repeatCount ticks

 private:
  friend class TimerQueue;
  void fire();
  TimerQueue& queue_;
  double delayMs_;
  int repeatCount_;
  int count_ = 0;
  bool running_ = false;
  double dueMs_ = 0;
  // False once the timer is gone, for a fire() whose handler destroyed it.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// Holds the running timers and fires those that are due. The backend calls
// advance() with the clock's time once per pass of its loop.
class TimerQueue {
 public:
  explicit TimerQueue(std::function<double()> nowMs) : nowMs_(std::move(nowMs)) {}
  double now() const { return nowMs_(); }
  // Fires every due timer, earliest first, as often as it fell due.
  void advance();

 private:
  friend class Timer;
  std::function<double()> nowMs_;
  std::vector<Timer*> timers_;
};

}  // namespace platform
