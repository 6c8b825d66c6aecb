#pragma once
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace desktop {

// Frame times of a desktop session, for --frame-stats: how long each
// presented frame took to make (the game's steps, the draw and the present,
// not the wait for the next frame), how many frames were presented per
// second, and which renderer SDL chose.
class FrameStats {
 public:
  using Clock = std::chrono::steady_clock;

  explicit FrameStats(std::FILE* out = stderr) : out_(out), start_(Clock::now()) {}

  void setRenderer(std::string name) { renderer_ = std::move(name); }
  // Around the work of one frame; presented frames are counted at `end`.
  void begin() { frameStart_ = Clock::now(); }
  void end();

  int presented() const { return static_cast<int>(times_.size()); }
  // Milliseconds; `q` in 0..1 (0.5: the median).
  double quantile(double q) const;
  double framesPerSecond() const;
  // One line: "frame-stats: median M ms, p99 P ms, F presented frames/s (N frames in S s), renderer R".
  std::string summary() const;
  void report() const;

 private:
  std::FILE* out_;
  Clock::time_point start_, frameStart_, firstPresent_, lastPresent_;
  std::vector<double> times_;
  std::string renderer_ = "unknown";
};

}  // namespace desktop
