#pragma once
#include <cstdint>
#include <random>

#include "platform/Services.hpp"

namespace headless {

// The same seed gives the same game.
class SeededRandom : public platform::Random {
 public:
  explicit SeededRandom(std::uint64_t seed) : engine_(seed) {}
  double fraction() override { return double(engine_() >> 11) * 0x1.0p-53; }

 private:
  std::mt19937_64 engine_;
};

}  // namespace headless
