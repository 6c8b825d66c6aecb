/*
 * Times each presented frame in three parts, steps, draw and present, and turns the samples into
 * lines of text. end() closes a frame with one clock reading and measures the parts between
 * frameStart_, stepped_ and drawn_, so those marks must be set before it. add() grows the four
 * sample vectors together, and the quantiles sort copies, which leaves the samples in frame order.
 */
#include "backends/desktop/FrameStats.hpp"

#include <algorithm>
#include <cmath>

namespace desktop {

void FrameStats::end() {
  auto now = Clock::now();
  // No samples yet means this is the first frame, so the test must come before add() pushes one.
  if (times_.empty()) {
    firstPresent_ = now;
    // Start-up as a player feels it, for the benchmark that waits on it.
    std::fprintf(out_, "frame-stats: first frame presented %.1f ms after the window opened\n",
                 std::chrono::duration<double, std::milli>(now - start_).count());
    std::fflush(out_);
  }
  lastPresent_ = now;
  auto ms = [](Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
  };
  add(ms(frameStart_, stepped_), ms(stepped_, drawn_), ms(drawn_, now));
}

void FrameStats::add(double stepsMs, double drawMs, double presentMs) {
  double total = stepsMs + drawMs + presentMs;
  times_.push_back(total);
  steps_.push_back(stepsMs);
  draws_.push_back(drawMs);
  presents_.push_back(presentMs);
  if (total > kSlowMs) {
    // Ties go to the earlier part: 9, 9 and 2 ms count as steps.
    int longest = stepsMs >= drawMs && stepsMs >= presentMs ? 0 : drawMs >= presentMs ? 1 : 2;
    ++slowIn_[longest];
  }
}

double FrameStats::quantileOf(std::vector<double> sorted, double q) {
  if (sorted.empty()) return 0;
  std::sort(sorted.begin(), sorted.end());
  // Nearest rank, without interpolation: for 10 samples, q 0.99 gives rank 10, index 9. Rank 0,
  // from q 0, is kept from wrapping below zero.
  auto at = static_cast<std::size_t>(std::ceil(std::clamp(q, 0.0, 1.0) * sorted.size()));
  return sorted[std::min(sorted.size() - 1, at > 0 ? at - 1 : 0)];
}

double FrameStats::quantile(double q) const { return quantileOf(times_, q); }

double FrameStats::framesPerSecond() const {
  if (times_.size() < 2) return 0;
  double seconds = std::chrono::duration<double>(lastPresent_ - firstPresent_).count();
  // Frames are counted by the gaps between them: 61 presents over one second make 60 per second.
  return seconds > 0 ? (times_.size() - 1) / seconds : 0;
}

std::string FrameStats::summary() const {
  char line[256];
  double seconds = times_.size() < 2 ? 0 : std::chrono::duration<double>(lastPresent_ - firstPresent_).count();
  std::snprintf(line, sizeof line,
                "frame-stats: median %.2f ms, p99 %.2f ms, %.1f presented frames/s (%d frames in %.1f s), renderer %s",
                quantile(0.5), quantile(0.99), framesPerSecond(), presented(), seconds, renderer_.c_str());
  return line;
}

// Each part's p99 is ranked separately, so the three may come from different frames and need not
// sum to the total's p99.
std::string FrameStats::parts() const {
  char line[256];
  std::snprintf(line, sizeof line,
                "frame-stats: parts at p99: steps %.2f ms, draw %.2f ms, present %.2f ms; "
                "%d frames over %.0f ms, most in: steps %d, draw %d, present %d",
                quantileOf(steps_, 0.99), quantileOf(draws_, 0.99), quantileOf(presents_, 0.99),
                slowIn_[0] + slowIn_[1] + slowIn_[2], kSlowMs, slowIn_[0], slowIn_[1], slowIn_[2]);
  return line;
}

std::string FrameStats::longest() const {
  char line[128];
  double most = times_.empty() ? 0 : *std::max_element(times_.begin(), times_.end());
  auto frozen = std::count_if(times_.begin(), times_.end(), [](double t) { return t > 100; });
  std::snprintf(line, sizeof line, "frame-stats: longest %.1f ms; %d frames over 100 ms", most, int(frozen));
  return line;
}

void FrameStats::report() const {
  std::fprintf(out_, "%s\n%s\n%s\n", summary().c_str(), parts().c_str(), longest().c_str());
  std::fflush(out_);
}

}  // namespace desktop
