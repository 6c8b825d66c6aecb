#pragma once
#include <random>

#include "platform/Services.hpp"

namespace desktop {

// Fractions from a generator seeded once from the system.
class DesktopRandom : public platform::Random {
 public:
  DesktopRandom() : engine_(std::random_device{}()) {}
  // The top 53 bits as a fraction: always below 1, which a library
  // distribution does not promise after rounding.
  double fraction() override { return static_cast<double>(engine_() >> 11) * 0x1.0p-53; }

 private:
  std::mt19937_64 engine_;
};

}  // namespace desktop
