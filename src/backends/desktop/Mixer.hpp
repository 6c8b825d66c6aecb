#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace desktop {

// Mixes the playing sounds into the audio device's buffer. The audio thread
// calls mix(); the game thread starts, changes and stops voices. Each voice
// plays its first play from the start offset and every further play from the
// beginning, with its own gain (above 1 amplifies). A soft limiter on each
// voice and on the sum rounds off peaks instead of clipping them.
class Mixer {
 public:
  using Samples = std::shared_ptr<const std::vector<float>>;  // interleaved stereo, -1..1

  explicit Mixer(int sampleRate) : sampleRate_(sampleRate) {}
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

  int sampleRate() const { return sampleRate_; }
  // Returns the voice's id, never 0.
  int start(Samples samples, double startMs, int loops, double gain);
  // Moves to the new gain over a few milliseconds, so the change does not click.
  void setGain(int id, double gain);
  // The voice ends at once and is not reported as finished.
  void stop(int id);
  // Audio thread: writes `frames` stereo frames to `out`.
  void mix(float* out, int frames);
  // Voices that played to their end since the last call, in the order they ended.
  std::vector<int> takeFinished();
  int voiceCount() const;

  // The limiter's curve: straight up to the knee, then bending toward 1.
  static float limit(float x);

 private:
  struct Voice {
    int id;
    Samples samples;
    std::size_t frame;  // next frame to play
    int playsLeft;      // including the current one
    float gain;
    float target;
  };

  const int sampleRate_;
  mutable std::mutex mutex_;
  std::vector<Voice> voices_;
  std::vector<int> finished_;
  int nextId_ = 1;
};

}  // namespace desktop
