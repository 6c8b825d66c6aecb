#include "platform/Timer.hpp"

#include <algorithm>

namespace platform {

Timer::Timer(TimerQueue& queue, double delayMs, int repeatCount)
    : queue_(queue), delayMs_(std::max(1.0, delayMs)), repeatCount_(repeatCount) {
  queue_.timers_.push_back(this);
}

Timer::~Timer() {
  *alive_ = false;
  std::erase(queue_.timers_, this);
}

void Timer::start() {
  if (running_) return;
  running_ = true;
  dueMs_ = queue_.now() + delayMs_;
}

void Timer::stop() { running_ = false; }

void Timer::reset() {
  running_ = false;
  count_ = 0;
}

void Timer::fire() {
  ++count_;
  dueMs_ += delayMs_;
  bool last = repeatCount_ > 0 && count_ >= repeatCount_;
  if (last) running_ = false;
  // A handler may destroy the timer (its scene goes): nothing of it is touched after that.
  auto alive = alive_;
  onTimer.emit();
  if (last && *alive) onComplete.emit();
}

void TimerQueue::advance() {
  double now = nowMs_();
  // A handler may start, stop or destroy timers: pick the earliest due one anew each time.
  for (int guard = 0; guard < 100000; ++guard) {
    Timer* next = nullptr;
    for (Timer* t : timers_)
      if (t->running_ && t->dueMs_ <= now && (!next || t->dueMs_ < next->dueMs_)) next = t;
    if (!next) return;
    next->fire();
  }
}

}  // namespace platform
