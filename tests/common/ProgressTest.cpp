/*
 * Checks the saved record: which keys are declared, how a text is matched to one, what defaults a
 * launch fills in, and how battles, catches and completed areas change it. Most tests put values
 * in a MemoryStore, let a Progress work on it and read the store back, often comparing the whole
 * map so that a stray key fails too. The last test has a bot play a whole game and holds what was
 * saved against the same declarations.
 */
#include "common/Progress.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "Bot.hpp"
#include "TempDir.hpp"

using murko::Progress;
using murko::RecordKey;
namespace record = murko::record;

namespace {

// The fraction is there on purpose: it shows that the launch time is stored rounded down.
constexpr double kLaunch = 1767225600123.7;

// Each call starts from a new store, so the flush count of 1 belongs to applyDefaults alone,
// however many defaults it wrote.
std::map<std::string, double> defaultsOf(const std::map<std::string, double>& held) {
  platform::MemoryStore store;
  for (const auto& [k, v] : held) store.set(k, v);
  Progress progress(store);
  progress.applyDefaults(kLaunch);
  EXPECT_EQ(store.flushes, 1) << "the defaults are flushed once";
  return store.entries();
}

}  // namespace

TEST(Progress, EveryKeyTextIsDeclaredOnce) {
  std::set<std::string> texts;
  for (const RecordKey* k : record::kAll) {
    // A key outside a family goes through the loop below once, with n at 0; a family goes through
    // once for each member.
    int from = k->family() ? k->first : 0, to = k->family() ? k->last : 0;
    EXPECT_LE(k->fillLast, k->last) << k->name;
    EXPECT_LE(k->low, k->high) << k->name;
    // Keys without a default, or filled with the launch time, have no fixed value to hold against
    // the range.
    if (k->fill != murko::Fill::none && k->fill != murko::Fill::launchTime) {
      EXPECT_GE(k->value, k->low) << k->name << "'s default lies in its range";
      EXPECT_LE(k->value, k->high) << k->name << "'s default lies in its range";
    }
    // insert reports false for a text already there, so a family member that spells the same as
    // another key is caught as well.
    for (int n = from; n <= to; ++n) EXPECT_TRUE(texts.insert(Progress::name(*k, n)).second) << Progress::name(*k, n);
  }
  // Of 28 declarations 3 are families, counted by their members instead: 25 + 19 + 18 + 19 = 81
  // texts.
  EXPECT_EQ(texts.size(), 28u - 3u + 19u + 18u + 19u);
}

TEST(Progress, FindsTheDeclaredKeyOfAText) {
  struct Case {
    // A family text needs a number within the family's range and without a leading zero or
    // trailing letters, so "standBy07" and "standBy1x" are unknown. A single key takes no number,
    // and case counts.
    const char* text;
    const RecordKey* key;
    int n;
  } cases[] = {
      {"stock", &record::stock, 0},
      {"standBy7", &record::standBy, 7},
      {"standBy19", &record::standBy, 19},
      {"Area_Norma19", &record::Area_Norma, 19},
      {"Area_Comp18", &record::Area_Comp, 18},
      {"Area_Comp19", nullptr, 0},
      {"standBy20", nullptr, 0},
      {"standBy0", nullptr, 0},
      {"standBy07", nullptr, 0},
      {"standBy", nullptr, 0},
      {"stock2", nullptr, 0},
      {"standBy1x", nullptr, 0},
      {"Stock", nullptr, 0},
      {"", nullptr, 0},
  };
  for (const Case& c : cases) {
    int n = 0;
    EXPECT_EQ(Progress::find(c.text, &n), c.key) << c.text;
    // n is checked only for a key that was found; the test leaves open what a miss puts there.
    if (c.key) { EXPECT_EQ(n, c.n) << c.text; }
  }
}

TEST(Progress, ANewRecordGetsEveryDefaultAndNothingElse) {
  std::map<std::string, double> want = {{"stock", 0},
                                        {"Next_Area_Jpn", 2},
                                        {"Next_Area_Wrd", 0},
                                        {"news_playFlg", 0},
                                        {"LAST_RUSH_TIME", std::floor(kLaunch)},
                                        {"Cleared_Area", 1},
                                        {"play_jikan", 0},
                                        {"totalZombie", 0},
                                        {"maxZombie", 0},
                                        {"restart_pos", 1},
                                        {"jpn_all_clear", 0},
                                        {"rushCounter", 0},
                                        {"standBy1", 1}};
  for (int n = 1; n <= 19; ++n) want["Area_Norma" + std::to_string(n)] = 0;
  for (int n = 1; n <= 18; ++n) want["Area_Comp" + std::to_string(n)] = 0;
  // standBy1 starts open at 1, so the zeros begin at 2. They end at 18 although standBy19 is a
  // declared key: it gets no default, and the comparison of whole maps would fail if it did.
  for (int n = 2; n <= 18; ++n) want["standBy" + std::to_string(n)] = 0;
  EXPECT_EQ(defaultsOf({}), want);
}

TEST(Progress, TheDefaultsKeepWhatTheRecordHoldsUnlessItIsOutOfShape) {
  struct Case {
    std::map<std::string, double> held;
    // Being out of shape differs by key. Next_Area_Jpn below 2 goes back to 2, yet restart_pos
    // keeps 0.5 and standBy1 keeps -1. A stock that is not a number comes out as 0, and an
    // infinite play_jikan as the largest number allowed.
    const char* key;
    double want;
  } cases[] = {
      {{{"Next_Area_Jpn", 5}}, "Next_Area_Jpn", 5},
      {{{"Next_Area_Jpn", 0}}, "Next_Area_Jpn", 2},
      {{{"Next_Area_Jpn", 1.9}}, "Next_Area_Jpn", 2},
      // A new game opens area 1 even where the record held an odd value for it.
      {{{"Next_Area_Jpn", 0}, {"standBy1", 2}}, "standBy1", 1},
      {{{"Next_Area_Jpn", 3}, {"standBy1", 2}}, "standBy1", 2},
      {{{"Next_Area_Jpn", 3}, {"standBy1", 0.5}}, "standBy1", 1},
      {{{"Next_Area_Jpn", 3}, {"standBy1", -1}}, "standBy1", -1},
      {{{"restart_pos", 3}}, "restart_pos", 3},
      {{{"restart_pos", 0.5}}, "restart_pos", 0.5},
      {{{"Cleared_Area", -4}}, "Cleared_Area", 1},
      {{{"LAST_RUSH_TIME", 12}}, "LAST_RUSH_TIME", 12},
      {{{"stock", 5000000000.0}}, "stock", 5000000000.0},
      {{{"stock", NAN}}, "stock", 0},
      {{{"play_jikan", INFINITY}}, "play_jikan", platform::kLargestNumber},
  };
  for (const Case& c : cases) EXPECT_EQ(defaultsOf(c.held).at(c.key), c.want) << c.key;
}

TEST(Progress, TheRatesAndCountsOfTheRecord) {
  // 14 / 200 * 100 in doubles lands a hair above 7 and rounds up to 8; multiplying first would
  // give exactly 7.
  EXPECT_EQ(Progress::rate(14, 200), 8) << "the game's own order of operations";
  EXPECT_EQ(Progress::rate(200, 200), 100);
  EXPECT_EQ(Progress::rate(450, 200), 225) << "uncapped";
  EXPECT_EQ(Progress::rate(-5, 200), 0);
  // Nothing needed gives 0 instead of a division by zero.
  EXPECT_EQ(Progress::rate(5, 0), 0);

  struct Case {
    // The opened share is a rounded-up percentage of 18. Next_Area_Jpn 2 means 1 of 18, 5.6, so 6;
    // with Next_Area_Wrd at 2 it is 9 of 18, so 50; at 12 it is 19 of 18, so 106, uncapped.
    // ALL_COMPLETE lifts the cleared area to 19 but leaves the share at 12.
    std::map<std::string, double> held;
    int clearedArea, nextArea, openedShare;
  } cases[] = {
      {{{"Next_Area_Jpn", 2}}, 1, 2, 6},
      {{{"Next_Area_Jpn", 9}}, 8, 9, 45},
      {{{"Next_Area_Jpn", 10}}, 8, 10, 39},  // the world not yet built: counter 0
      {{{"Next_Area_Jpn", 10}, {"Next_Area_Wrd", 2}}, 10, 10, 50},
      {{{"Next_Area_Jpn", 10}, {"Next_Area_Wrd", 11}}, 19, 0, 100},
      {{{"Next_Area_Jpn", 10}, {"Next_Area_Wrd", 12}}, 18, 0, 106},
      {{{"Next_Area_Jpn", 3}, {"ALL_COMPLETE", 1}}, 19, 3, 12},
      // An edited record at the ends of the range counts without overflowing.
      {{{"Next_Area_Jpn", 10}, {"Next_Area_Wrd", 9e18}}, 18, 0, 2147483647},
      {{{"Next_Area_Jpn", 10}, {"Next_Area_Wrd", -9e18}}, -2147483640, 10, -2147483647 - 1},
      {{{"Next_Area_Jpn", -9e18}}, -2147483647 - 1, -2147483647 - 1, -2147483647 - 1},
  };
  for (const Case& c : cases) {
    platform::MemoryStore store;
    for (const auto& [k, v] : c.held) store.set(k, v);
    Progress progress(store);
    // The huge negative Next_Area_Wrd is brought into the range of int before 8 is added:
    // -2147483648 + 8 = -2147483640.
    EXPECT_EQ(progress.clearedArea(), c.clearedArea) << c.held.begin()->second;
    EXPECT_EQ(progress.nextArea(), c.nextArea) << c.held.begin()->second;
    EXPECT_EQ(progress.openedShare(), c.openedShare) << c.held.begin()->second;
  }
}

TEST(Progress, AWonBattleOpensTheNextAreaOnlyAtTheFrontier) {
  // The frontier is Next_Area_Jpn itself, or 8 + Next_Area_Wrd once Next_Area_Jpn is 10: area 11
  // is new while Next_Area_Wrd is 3, but not at 5. A win there moves the counter on by one and
  // queues the area's number in news_playFlg.
  struct Case {
    std::map<std::string, double> held;
    int area;
    std::map<std::string, double> want;
  } cases[] = {
      {{{"Next_Area_Jpn", 4}, {"Cleared_Area", 3}, {"restart_pos", 3}},
       4,
       {{"Next_Area_Jpn", 5}, {"Cleared_Area", 4}, {"restart_pos", 1}, {"news_playFlg", 4}}},
      // An area already open changes nothing but the checkpoint.
      {{{"Next_Area_Jpn", 6}, {"Cleared_Area", 5}, {"restart_pos", 2}},
       4,
       {{"Next_Area_Jpn", 6}, {"Cleared_Area", 5}, {"restart_pos", 1}}},
      {{{"Next_Area_Jpn", 10}, {"Next_Area_Wrd", 3}, {"restart_pos", 1}},
       11,
       {{"Next_Area_Jpn", 10}, {"Next_Area_Wrd", 4}, {"restart_pos", 1}, {"news_playFlg", 11}}},
      {{{"Next_Area_Jpn", 10}, {"Next_Area_Wrd", 5}, {"restart_pos", 1}},
       11,
       {{"Next_Area_Jpn", 10}, {"Next_Area_Wrd", 5}, {"restart_pos", 1}}},
  };
  for (const Case& c : cases) {
    platform::MemoryStore store;
    for (const auto& [k, v] : c.held) store.set(k, v);
    Progress(store).winBattle(c.area);
    // Whole maps are compared, so a win at an area already open must not even create news_playFlg.
    EXPECT_EQ(store.entries(), c.want) << "area " << c.area;
  }
}

TEST(Progress, CatchingAndCompletingFollowTheRecord) {
  platform::MemoryStore store;
  // 2^32, past what 32 bits hold, so a stock squeezed through an int on the way would show.
  store.set("stock", 4294967296.0);
  Progress progress(store);
  progress.catchHuman(7, 2.2);
  EXPECT_EQ(store.number("stock"), 4294967299.0) << "the worth rounded up";
  // The total grows by the rounded worth, 3, while the area's own count grows by one human. All of
  // it goes out in a single flush.
  EXPECT_EQ(store.number("totalZombie"), 3);
  EXPECT_EQ(store.number("Area_Norma7"), 1);
  EXPECT_EQ(store.flushes, 1);

  // 17 of the 18 areas are not enough, and the key must stay absent, not merely 0.
  for (int n = 1; n <= 17; ++n) progress.completeArea(n);
  progress.checkAllComplete();
  EXPECT_FALSE(store.has("ALL_COMPLETE"));
  progress.completeArea(18);
  progress.checkAllComplete();
  EXPECT_EQ(store.number("ALL_COMPLETE"), 1);
  EXPECT_EQ(store.number("news_playFlg"), 19);
  // The news is cleared as if it had been played; with ALL_COMPLETE already set, a further check
  // must not queue it again.
  store.set("news_playFlg", 0);
  progress.checkAllComplete();
  EXPECT_EQ(store.number("news_playFlg"), 0) << "the earth's report is queued once";
}

// The bot plays a fresh game to its end through the screen: every key the
// game wrote on the way is a declared one, and holds a value in its range.
TEST(Progress, AWholeGameWritesOnlyDeclaredKeysWithinTheirRanges) {
  // Declared before the bot, so it is destroyed after it and the bot's data directory outlasts the
  // game.
  TempDir dir;
  bot::BotOptions o;
  o.dataDir = dir.path();
  bot::Bot b(o);
  ASSERT_TRUE(b.play());
  const auto entries = b.game().so->entries();
  EXPECT_EQ(entries.at("ALL_COMPLETE"), 1);
  for (const auto& [text, value] : entries) {
    const RecordKey* k = Progress::find(text);
    // An assertion, since the range checks below read through k.
    ASSERT_NE(k, nullptr) << text << " is not declared";
    EXPECT_GE(value, k->low) << text;
    EXPECT_LE(value, k->high) << text;
    // The end of a rush is stored as the clock gives it, to the fraction of a millisecond.
    if (k != &record::LAST_RUSH_TIME) { EXPECT_EQ(value, std::trunc(value)) << text << " holds a whole number"; }
  }
}
