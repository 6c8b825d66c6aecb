#pragma once
#include <vector>

namespace platform {

// How loud a stereo sound is heard, measured the way broadcast loudness meters
// do it: K-weighted (a high shelf, as the ear hears the presence range, and a
// low cut), in 400 ms blocks overlapping by three quarters, gated at -70 LUFS
// and 10 LU below the ungated level. Samples are interleaved, in -1..1.
class Loudness {
 public:
  // Integrated loudness in LUFS; a loop is measured as it repeats, its end
  // running on into its start. A sound shorter than a block is one block.
  // Silence reads as kSilence.
  static double integratedLufs(const std::vector<float>& stereo, int sampleRate, bool loops);
  // The largest sample, as a level in -1..1 (not dB).
  static double peak(const std::vector<float>& stereo);

  static constexpr double kSilence = -200;
};

}  // namespace platform
