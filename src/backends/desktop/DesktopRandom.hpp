#pragma once
#include <cstdint>
#include <random>

#include "platform/Services.hpp"

namespace desktop {

// Fractions from a generator seeded once, from the command line or the
// system (the seed goes into a session file), drawn as the headless game draws
// them, so that a replay draws the same.
class DesktopRandom : public platform::Random {
 public:
  explicit DesktopRandom(std::uint64_t seed) : engine_(seed) {}
  static std::uint64_t systemSeed() { return (std::uint64_t(std::random_device{}()) << 32) | std::random_device{}(); }
  // The top 53 bits as a fraction: always below 1, which a library
  // distribution does not promise after rounding.
  double fraction() override { return static_cast<double>(engine_() >> 11) * 0x1.0p-53; }

 private:
  std::mt19937_64 engine_;
};

}  // namespace desktop
