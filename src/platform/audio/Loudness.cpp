/*
 * Measures how loud interleaved stereo samples are heard, and their highest peak. integratedLufs()
 * sends each sample through two filters, sums the energy into 100 ms steps, joins the steps into
 * overlapping blocks and averages the blocks that pass two gates. The averages are taken on
 * energy, and lufs() turns energy into a level only for comparing and for the result.
 */
#include "platform/audio/Loudness.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace platform {

namespace {

constexpr double kPi = 3.14159265358979323846;

// One second-order section, run once per channel.
struct Biquad {
  double b0, b1, b2, a1, a2;
  double x1[2] = {0, 0}, x2[2] = {0, 0}, y1[2] = {0, 0}, y2[2] = {0, 0};
  // The history must shift oldest first: x2 takes the old x1 before x1 takes the new input, and
  // likewise for y.
  double step(int ch, double x) {
    double y = b0 * x + b1 * x1[ch] + b2 * x2[ch] - a1 * y1[ch] - a2 * y2[ch];
    x2[ch] = x1[ch];
    x1[ch] = x;
    y2[ch] = y1[ch];
    y1[ch] = y;
    return y;
  }
};

// The two stages of the K-weighting, designed for any sample rate.
Biquad shelf(int rate) {
  const double f0 = 1681.974450955533, gainDb = 3.999843853973347, q = 0.7071752369554196;
  // The tangent bends the corner frequency so that it lands at f0 whatever the rate. Low
  // frequencies pass at gain 1, high ones are raised by vh, about 1.58.
  const double k = std::tan(kPi * f0 / rate), vh = std::pow(10.0, gainDb / 20), vb = std::pow(vh, 0.4996667741545416);
  const double a0 = 1 + k / q + k * k;
  return {(vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0, 2 * (k * k - 1) / a0,
          (1 - k / q + k * k) / a0};
}
Biquad lowCut(int rate) {
  const double f0 = 38.13547087602444, q = 0.5003270373238773;
  const double k = std::tan(kPi * f0 / rate), a0 = 1 + k / q + k * k;
  return {1, -2, 1, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
}

double lufs(double meanSquare) { return meanSquare > 0 ? -0.691 + 10 * std::log10(meanSquare) : Loudness::kSilence; }

}  // namespace

double Loudness::integratedLufs(const std::vector<float>& stereo, int sampleRate, bool loops) {
  const std::int64_t frames = static_cast<std::int64_t>(stereo.size() / 2);
  if (frames == 0 || sampleRate <= 0) return kSilence;
  // K-weighted energy (both channels summed) of each 100 ms step; a block is
  // four steps. A loop runs through the filters once first, so that they
  // start the measured pass as the loop's own end leaves them.
  const std::int64_t stepFrames = std::max<std::int64_t>(1, sampleRate / 10);
  Biquad pre = shelf(sampleRate), cut = lowCut(sampleRate);
  std::vector<double> steps;
  double energy = 0;
  std::int64_t inStep = 0;
  for (int pass = loops ? 0 : 1; pass < 2; ++pass) {
    for (std::int64_t n = 0; n < frames; ++n) {
      double sum = 0;
      for (int ch = 0; ch < 2; ++ch) {
        double y = cut.step(ch, pre.step(ch, stereo[2 * n + ch]));
        sum += y * y;
      }
      if (pass == 0) continue;
      energy += sum;
      if (++inStep == stepFrames) {
        steps.push_back(energy / stepFrames);
        energy = 0;
        inStep = 0;
      }
    }
  }
  // A leftover shorter than a step is averaged over its own frames. A loop of four steps or more
  // drops it, since its blocks wrap round whole steps.
  if (inStep > 0 && (steps.size() < 4 || !loops)) steps.push_back(energy / inStep);

  std::vector<double> blocks;
  if (steps.size() < 4) {
    double all = 0;
    for (double s : steps) all += s;
    blocks.push_back(all / steps.size());
  } else {
    // Ten steps give seven blocks in a one-shot but ten in a loop, where block 9 takes steps 9, 0,
    // 1 and 2.
    const std::size_t count = loops ? steps.size() : steps.size() - 3;
    for (std::size_t i = 0; i < count; ++i) {
      double sum = 0;
      for (std::size_t k = 0; k < 4; ++k) sum += steps[(i + k) % steps.size()];
      blocks.push_back(sum / 4);
    }
  }
  auto gatedMean = [&](double floorLufs) {
    double sum = 0;
    int n = 0;
    for (double b : blocks)
      if (lufs(b) > floorLufs) sum += b, ++n;
    return n ? sum / n : 0.0;
  };
  double ungated = gatedMean(-70);
  if (ungated <= 0) return kSilence;
  // The second gate is set from the mean of the first: an ungated -20 LUFS leaves out blocks at
  // -30 and below.
  double gated = gatedMean(lufs(ungated) - 10);
  return lufs(gated > 0 ? gated : ungated);
}

double Loudness::peak(const std::vector<float>& stereo) {
  double p = 0;
  for (float s : stereo) p = std::max(p, static_cast<double>(std::fabs(s)));
  return p;
}

}  // namespace platform
