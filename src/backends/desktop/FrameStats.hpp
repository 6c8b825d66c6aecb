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

  // Frames slower than this are told apart by the part that took longest.
  static constexpr double kSlowMs = 10;

  void setRenderer(std::string name) { renderer_ = std::move(name); }
  // Around the work of one frame; presented frames are counted at `end`.
  // Between them, `stepped` when the game's steps are done and `drawn` when
  // the frame is drawn and its present begins; unmarked parts count as 0.
  void begin() { frameStart_ = stepped_ = drawn_ = Clock::now(); }
  void stepped() { stepped_ = drawn_ = Clock::now(); }
  void drawn() { drawn_ = Clock::now(); }
  void end();
  // One presented frame, in parts (milliseconds): what end() counts.
  void add(double stepsMs, double drawMs, double presentMs);

  int presented() const { return static_cast<int>(times_.size()); }
  // Milliseconds; `q` in 0..1 (0.5: the median).
  double quantile(double q) const;
  double framesPerSecond() const;
  // One line: "frame-stats: median M ms, p99 P ms, F presented frames/s (N frames in S s), renderer R".
  std::string summary() const;
  // Where the time went, one line: "frame-stats: parts at p99: steps S ms,
  // draw D ms, present P ms; N frames over 10 ms, most in: steps A, draw B, present C".
  std::string parts() const;
  // The freezes, one line: "frame-stats: longest L ms; N frames over 100 ms".
  std::string longest() const;
  void report() const;

 private:
  std::FILE* out_;
  static double quantileOf(std::vector<double> values, double q);

  Clock::time_point start_, frameStart_, stepped_, drawn_, firstPresent_, lastPresent_;
  std::vector<double> times_, steps_, draws_, presents_;
  int slowIn_[3] = {0, 0, 0};  // slow frames by their longest part: steps, draw, present
  std::string renderer_ = "unknown";
};

}  // namespace desktop
