/*
 * Pins down how MyUtil writes numbers, picks random integers and opens addresses. The number tests
 * call a static function; the others build a MyUtil on a fake random source and a fake opener, so
 * that a test decides the fraction behind a pick and the outcome of an opening. The opener also
 * records the addresses it was asked for, which shows what reached it even when it failed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/MyUtil.hpp"

namespace {

// Hands out the fractions it was given, in turn and round again.
class ScriptedRandom : public platform::Random {
 public:
  explicit ScriptedRandom(std::vector<double> fractions) : fractions_(std::move(fractions)) {}
  // The index wraps by a modulo, so the list must hold at least one fraction.
  double fraction() override { return fractions_[next_++ % fractions_.size()]; }

 private:
  std::vector<double> fractions_;
  std::size_t next_ = 0;
};

// Steps evenly through [0, 1) so that a long run covers every bucket alike.
class SweepingRandom : public platform::Random {
 public:
  explicit SweepingRandom(int steps) : steps_(steps) {}
  // With 1000 steps this gives 0, 0.001 and so on up to 0.999, then 0 again; it never reaches 1.
  double fraction() override { return static_cast<double>(next_++ % steps_) / steps_; }

 private:
  int steps_;
  int next_ = 0;
};

// Outcome and availability are set apart, so that an address refused by a working opener can be
// told from having no opener at all.
class RecordingOpener : public platform::UrlOpener {
 public:
  enum class Outcome { Opens, Refuses, Throws };
  explicit RecordingOpener(Outcome outcome = Outcome::Opens, bool available = true)
      : outcome_(outcome), available_(available) {}
  bool available() const override { return available_; }
  bool canOpen(const std::string&) const override { return outcome_ == Outcome::Opens; }
  bool open(const std::string& url) override {
    // Recorded before the throw, so a failed attempt still leaves its trace.
    opened.push_back(url);
    if (outcome_ == Outcome::Throws) throw std::runtime_error("no browser");
    return outcome_ == Outcome::Opens;
  }
  std::vector<std::string> opened;

 private:
  Outcome outcome_;
  bool available_;
};

// The largest double below 1, the top end of what a fraction in [0, 1) can be.
const double kJustBelowOne = std::nextafter(1.0, 0.0);

}  // namespace

TEST(MyUtil, SpritNumberRoundsUpAndGroupsDigitsInThrees) {
  struct Case {
    double number;
    const char* text;
  };
  // Rounding comes before grouping: 999.5 becomes 1000 and so gains a comma. The last number is
  // odd and just above 2^53, where doubles hold only even integers, so the literal itself already
  // is ...992.
  const Case cases[] = {
      {0, "0"},
      {0.2, "1"},
      {999, "999"},
      {999.5, "1,000"},
      {1000, "1,000"},
      {1234.2, "1,235"},
      {12345, "12,345"},
      {123456, "123,456"},
      {1234567, "1,234,567"},
      {5000000000.0, "5,000,000,000"},
      {20780698, "20,780,698"},
      // Beyond the digits a 64-bit integer holds, the whole double is still written out.
      {1e20, "100,000,000,000,000,000,000"},
      {9007199254740993.0, "9,007,199,254,740,992"},
  };
  for (const Case& c : cases) EXPECT_EQ(murko::MyUtil::spritNumber(c.number), c.text) << c.number;
}

TEST(MyUtil, SpritNumberNeverWritesMinusZero) {
  EXPECT_EQ(murko::MyUtil::spritNumber(-0.0), "0");
  // Rounding -0.5 up gives minus zero, which plain formatting would write as "-0".
  EXPECT_EQ(murko::MyUtil::spritNumber(-0.5), "0");
}

TEST(MyUtil, SpritNumberKeepsTheSignOutsideTheGroups) {
  // Six digits are the telling case: if the sign counted as a digit, a comma would land right
  // after it, as in "-,123,456".
  EXPECT_EQ(murko::MyUtil::spritNumber(-123456), "-123,456");
  EXPECT_EQ(murko::MyUtil::spritNumber(-1234), "-1,234");
  EXPECT_EQ(murko::MyUtil::spritNumber(-999), "-999");
}

TEST(MyUtil, RandomStaysWithinBothEndsOfEveryRangeTheGameUses) {
  struct Range {
    int min, max;
  };
  for (const Range& r : {Range{0, 1}, Range{0, 9}, Range{1, 8}, Range{1, 20}, Range{1, 1000}, Range{1, 99999}}) {
    ScriptedRandom random({0.0, kJustBelowOne, 0.5});
    RecordingOpener urls;
    murko::MyUtil util(random, urls);
    SCOPED_TRACE(std::to_string(r.min) + " to " + std::to_string(r.max));
    EXPECT_EQ(util.xGetRandom(r.min, r.max), r.min);
    EXPECT_EQ(util.xGetRandom(r.min, r.max), r.max);
    const int middle = util.xGetRandom(r.min, r.max);
    // For 1 to 20 a fraction of 0.5 gives 1 + 20 / 2 = 11, and for 0 to 1 it gives 1: the middle
    // falls to the upper half.
    EXPECT_EQ(middle, r.min + (r.max - r.min + 1) / 2);
  }
}

TEST(MyUtil, RandomOfASingleValueRangeIsThatValue) {
  ScriptedRandom random({0.0, 0.3, kJustBelowOne});
  RecordingOpener urls;
  murko::MyUtil util(random, urls);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(util.xGetRandom(1, 1), 1);
}

TEST(MyUtil, RandomGivesEachValueOfARangeAlike) {
  SweepingRandom random(1000);
  RecordingOpener urls;
  murko::MyUtil util(random, urls);
  std::map<int, int> seen;
  // Ten values share 1000 even steps, 100 each. Scaling by 9 and rounding to the nearest would
  // give 0 and 9 only about half of that.
  for (int i = 0; i < 1000; ++i) ++seen[util.xGetRandom(0, 9)];
  ASSERT_EQ(seen.size(), 10u);
  for (const auto& [value, count] : seen) {
    EXPECT_GE(value, 0);
    EXPECT_LE(value, 9);
    EXPECT_EQ(count, 100) << value;
  }
}

TEST(MyUtil, RandomSpanningNearlyAllOfIntDoesNotOverflow) {
  ScriptedRandom random({0.0, kJustBelowOne});
  RecordingOpener urls;
  murko::MyUtil util(random, urls);
  // This range holds 2^32 values, a count that does not fit an int, so the width must be worked
  // out in a wider type.
  const int lo = std::numeric_limits<int>::min();
  const int hi = std::numeric_limits<int>::max();
  EXPECT_EQ(util.xGetRandom(lo, hi), lo);
  EXPECT_EQ(util.xGetRandom(lo, hi), hi);
}

TEST(MyUtil, WebOpenPassesTheAddressOnAndSwallowsEveryFailure) {
  using Outcome = RecordingOpener::Outcome;
  for (Outcome outcome : {Outcome::Opens, Outcome::Refuses, Outcome::Throws}) {
    ScriptedRandom random({0.0});
    RecordingOpener urls(outcome);
    murko::MyUtil util(random, urls);
    EXPECT_NO_THROW(util.webOpen("http://example.invalid/review"));
    // Exactly one entry: a refused or throwing opener is not tried a second time.
    EXPECT_EQ(urls.opened, std::vector<std::string>{"http://example.invalid/review"});
  }
}

// The player hears of a failure only when nothing could have opened the
// address (no browser opener on the desktop), and once a run; a refused
// address stays silent, as every other failure of the outside does.
TEST(MyUtil, HavingNothingToOpenAddressesWithIsToldOnceARun) {
  using Outcome = RecordingOpener::Outcome;
  struct Case {
    Outcome outcome;
    bool available;
    int told;
  };
  for (Case c : {Case{Outcome::Opens, true, 0}, Case{Outcome::Refuses, true, 0}, Case{Outcome::Throws, true, 0},
                 Case{Outcome::Refuses, false, 1}, Case{Outcome::Throws, false, 1}}) {
    ScriptedRandom random({0.0});
    RecordingOpener urls(c.outcome, c.available);
    // A new MyUtil for each case starts a new run: both cases without an opener expect to be told
    // once, so the memory of having told belongs to the object.
    murko::MyUtil util(random, urls);
    int told = 0;
    util.onCannotOpen = [&] { ++told; };
    util.webOpen("http://example.invalid/review");
    util.webOpen("http://example.invalid/tw");
    EXPECT_EQ(told, c.told) << int(c.outcome) << " " << c.available;
  }
}
