/*
 * Checks how the readers of a MemoryStore bound what set() was given: number() turns NaN into 0
 * and caps at plus or minus kLargestNumber, while whole() also drops the fraction and caps to the
 * int range.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/record/KeyValueStore.hpp"

namespace {

TEST(KeyValueStore, ReadersHoldEveryStoredValueInRange) {
  constexpr double inf = std::numeric_limits<double>::infinity();
  constexpr double big = platform::kLargestNumber;
  struct Case {
    double stored;
    double number;
    int whole;
  };
  // 2147483648.5 passes number() unchanged but stops whole() at 2147483647; -7.9 loses its
  // fraction toward zero and gives -7.
  const std::vector<Case> cases = {
      {std::nan(""), 0, 0},
      {inf, big, 2147483647},
      {-inf, -big, -2147483647 - 1},
      {1.7e308, big, 2147483647},
      {9.3e18, big, 2147483647},
      {-9.3e18, -big, -2147483647 - 1},
      {2147483648.5, 2147483648.5, 2147483647},
      {-7.9, -7.9, -7},
      {123456789012.0, 123456789012.0, 2147483647},
  };
  platform::MemoryStore store;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    store.set("k", c.stored);
    EXPECT_EQ(store.number("k"), c.number);
    EXPECT_EQ(store.whole("k"), c.whole);
  }
  EXPECT_EQ(store.number("absent"), 0);
  EXPECT_EQ(platform::clampToInt(-inf), -2147483647 - 1);
}

}  // namespace
