#include "backends/desktop/FrameStats.hpp"

#include <algorithm>
#include <cmath>

namespace desktop {

void FrameStats::end() {
  auto now = Clock::now();
  if (times_.empty()) {
    firstPresent_ = now;
    // Start-up as a player feels it, for the benchmark that waits on it.
    std::fprintf(out_, "frame-stats: first frame presented %.1f ms after the window opened\n",
                 std::chrono::duration<double, std::milli>(now - start_).count());
    std::fflush(out_);
  }
  lastPresent_ = now;
  times_.push_back(std::chrono::duration<double, std::milli>(now - frameStart_).count());
}

double FrameStats::quantile(double q) const {
  if (times_.empty()) return 0;
  std::vector<double> sorted(times_);
  std::sort(sorted.begin(), sorted.end());
  auto at = static_cast<std::size_t>(std::ceil(std::clamp(q, 0.0, 1.0) * sorted.size()));
  return sorted[std::min(sorted.size() - 1, at > 0 ? at - 1 : 0)];
}

double FrameStats::framesPerSecond() const {
  if (times_.size() < 2) return 0;
  double seconds = std::chrono::duration<double>(lastPresent_ - firstPresent_).count();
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

void FrameStats::report() const {
  std::fprintf(out_, "%s\n", summary().c_str());
  std::fflush(out_);
}

}  // namespace desktop
