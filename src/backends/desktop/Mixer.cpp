/*
 * Adds the samples of the playing voices into one interleaved stereo buffer. The voices, the
 * finished ids and the next id are guarded by one mutex, so a change from the game thread waits
 * until a running mix is done. A voice that plays out leaves voices_ during mix and its id moves
 * to finished_, which takeFinished hands over and empties; stop erases a voice without that
 * report.
 */
#include "backends/desktop/Mixer.hpp"

#include <algorithm>
#include <cmath>

namespace desktop {

namespace {
constexpr float kKnee = 0.8f;
constexpr double kRampMs = 10;
}  // namespace

float Mixer::limit(float x) {
  float a = std::fabs(x);
  if (a <= kKnee) return x;
  float bent = kKnee + (1 - kKnee) * std::tanh((a - kKnee) / (1 - kKnee));
  return x < 0 ? -bent : bent;
}

int Mixer::start(Samples samples, double startMs, int loops, double gain) {
  std::lock_guard lock(mutex_);
  std::size_t frames = samples ? samples->size() / 2 : 0;
  auto offset = static_cast<std::size_t>(std::max(0.0, std::round(startMs * sampleRate_ / 1000)));
  // A start beyond the end is cut to the length, so that play is over at once, and fewer than one
  // loop counts as one. Gain and target begin equal, so a new voice does not ramp.
  Voice v{nextId_++, std::move(samples), std::min(offset, frames), std::max(1, loops), float(gain), float(gain)};
  if (nextId_ <= 0) nextId_ = 1;
  voices_.push_back(std::move(v));
  return voices_.back().id;
}

void Mixer::setGain(int id, double gain) {
  std::lock_guard lock(mutex_);
  for (auto& v : voices_)
    if (v.id == id) v.target = float(gain);
}

void Mixer::stop(int id) {
  std::lock_guard lock(mutex_);
  std::erase_if(voices_, [id](const Voice& v) { return v.id == id; });
}

int Mixer::voiceCount() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(voices_.size());
}

std::vector<int> Mixer::takeFinished() {
  std::lock_guard lock(mutex_);
  auto out = std::move(finished_);
  finished_.clear();
  return out;
}

void Mixer::mix(float* out, int frames) {
  std::fill(out, out + 2 * static_cast<std::size_t>(std::max(0, frames)), 0.0f);
  std::lock_guard lock(mutex_);
  // The most a gain may move per frame: at 44100 Hz a change of 1 is spread over 441 frames, which
  // is 10 ms.
  const float step = float(1000.0 / (kRampMs * sampleRate_));
  for (auto& v : voices_) {
    const std::vector<float>& s = *v.samples;
    const std::size_t length = s.size() / 2;
    for (int i = 0; i < frames; ++i) {
      if (v.frame >= length) {
        // A play has ended; an empty sound ends all its plays at once.
        if (--v.playsLeft <= 0 || length == 0) {
          v.playsLeft = 0;
          break;
        }
        v.frame = 0;
      }
      if (v.gain != v.target) {
        float d = v.target - v.gain;
        v.gain = std::fabs(d) <= step ? v.target : v.gain + (d > 0 ? step : -step);
      }
      out[2 * std::size_t(i)] += limit(s[2 * v.frame] * v.gain);
      out[2 * std::size_t(i) + 1] += limit(s[2 * v.frame + 1] * v.gain);
      ++v.frame;
    }
    // Ending exactly at the buffer's end counts as ended now, not a buffer later.
    if (v.playsLeft == 1 && v.frame >= length) v.playsLeft = 0;
    if (v.playsLeft <= 0) finished_.push_back(v.id);
  }
  std::erase_if(voices_, [](const Voice& v) { return v.playsLeft <= 0; });
  // Several limited voices can still add up to more than 1, so the sum is bent as well.
  for (int i = 0; i < 2 * frames; ++i) out[i] = limit(out[i]);
}

}  // namespace desktop
