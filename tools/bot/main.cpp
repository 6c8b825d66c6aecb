/*
 * Runs the bot from the command line, either for one game or for the set of games behind the
 * balance tables. main() turns the arguments into BotOptions, plays, and prints the report with a
 * closing END line; --markdown hands over to markdown(), which plays its games one after another
 * through play() and puts their totals into tables. In both cases the exit code comes from
 * recordAgrees(): 0 when the games ended as they should, 1 when not. Wrong arguments give 2.
 */
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "Bot.hpp"

#include <algorithm>
#include <sstream>
#include <vector>

namespace {

// The settings that differ between the games of the tables. They are filled by position, as in {1,
// true, false, false}, so the order of the fields matters.
struct Game {
  std::uint64_t seed = 1;
  bool buy = true, wait = true, eager = false;
};

// Holds copies of the results, because the bot that made them is gone when play() returns.
struct Played {
  bot::AreaRow totals;
  std::string table;  // the per-area table down to its total line
  bool agrees = false;
};

// No data folder is given, so each game starts in a fresh one of its own, which the bot removes
// when it is destroyed on return.
Played play(const Game& g) {
  bot::BotOptions o;
  o.seed = g.seed;
  o.buy = g.buy;
  o.waitForRush = g.wait;
  o.eager = g.eager;
  bot::Bot b(o);
  b.play();
  // The result of play() is not needed here: recordAgrees() is also false when the end was not
  // reached.
  Played p{b.totals(), {}, b.recordAgrees()};
  std::ostringstream out;
  b.report(out);
  std::istringstream lines(out.str());
  for (std::string line; std::getline(lines, line);) {
    p.table += line + "\n";
    // rfind with position 0 tests whether the line starts with "total". The lines about play time
    // and levels that follow are left out of the table.
    if (line.rfind("total", 0) == 0) break;
  }
  return p;
}

std::string fixed(double v, int places) {
  char b[64];
  std::snprintf(b, sizeof b, "%.*f", places, v);
  return b;
}

// At 24 frames a second 86,400 frames give "1.00".
std::string hours(const bot::AreaRow& t) { return fixed(t.frames / 24.0 / 3600.0, 2); }

// The tables of docs/balance.md, as they stand between its markers: every
// game they show is played here, so the document can be checked against them.
int markdown() {
  // One game that disagrees turns the exit code to 1, but the remaining games are still played and
  // the tables still printed.
  bool allAgree = true;
  auto run = [&](const Game& g) {
    Played p = play(g);
    allAgree = allAgree && p.agrees;
    return p;
  };
  std::ostringstream md;
  // Kept for the second table as well, so that seed 1 with purchases is not played twice. The
  // whole document takes twelve games.
  Played main = run({1, true, true, false});
  md << "## Seed 1, buying, waiting for every rush (the default)\n\n```\n" << main.table << "```\n\n";

  md << "## Three seeds, with and without purchases (waiting for every rush)\n\n"
     << "| seed | purchases | frames | play hours | catches | rushes | battles won/lost | wall clock let run | stock "
        "at "
        "the end |\n|---|---|---|---|---|---|---|---|---|\n";
  std::vector<double> withBuying;
  for (std::uint64_t seed : {1, 2, 3})
    for (bool buy : {true, false}) {
      Played p = seed == 1 && buy ? main : run({seed, buy, true, false});
      const auto& t = p.totals;
      if (buy) withBuying.push_back(t.frames);
      md << "| " << seed << " | " << (buy ? "yes" : "no") << " | " << bot::withCommas(t.frames) << " | " << hours(t)
         << " | " << bot::withCommas(t.catches) << " | " << t.rushes << " | " << t.won << " / " << t.lost << " | "
         << fixed(t.sleptMs / 3'600'000.0, 1) << " h | " << bot::withCommas(t.stockAtEnd) << " |\n";
    }
  // These are iterators into withBuying, which holds the frame counts of the three buying games.
  auto [lo, hi] = std::minmax_element(withBuying.begin(), withBuying.end());
  // The middle between the extremes, not the average of the three. With 980,000 and 1,020,000
  // frames the spread is 20,000 of 1,000,000, printed as 2 %; anything smaller than 1 % is printed
  // as 1.
  double mean = (*lo + *hi) / 2;
  md << "\nThe seeds hardly matter: the game's length is set by the quotas, not by luck\n(±"
     << fixed(std::max(1.0, std::round((*hi - *lo) / 2 / mean * 100)), 0) << " % between seeds).\n\n";

  struct Way {
    const char* how;
    Game game;
  };
  md << "## Other ways to play (seed 1)\n\n| how | frames | play hours | rushes | battles won/lost "
        "|\n|---|---|---|---|---|\n";
  // Kept in the order of the list below. The area tables further down pick entries 0 and 4 by
  // index, so a new way of playing belongs at the end.
  std::vector<std::pair<std::string, Played>> ways;
  for (Way w :
       {Way{"buying, no waiting for rushes", {1, true, false, false}},
        Way{"no purchases, no waiting", {1, false, false, false}}, Way{"eager, buying, waiting", {1, true, true, true}},
        Way{"eager, no purchases, waiting", {1, false, true, true}},
        Way{"eager, buying, no waiting", {1, true, false, true}}}) {
    Played p = run(w.game);
    const auto& t = p.totals;
    md << "| " << w.how << " | " << bot::withCommas(t.frames) << " | " << hours(t) << " | " << t.rushes << " | "
       << t.won << " / " << t.lost << " |\n";
    // Moves the table out of p, so this has to come after the row above is written.
    ways.emplace_back(w.how, std::move(p));
  }
  Played noBuyWait = run({1, false, true, false});
  md << "\nBuying, no waiting for rushes, by area:\n\n```\n"
     << ways[0].second.table << "```\n\n"
     << "No purchases, waiting for every rush:\n\n```\n"
     << noBuyWait.table << "```\n\n"
     << "Eager (fights each army at once), buying, no waiting; the stock column is\n"
     << "the horde when the bot last left that area, most of them on its way back to\n"
     << "fill them at the end:\n\n```\n"
     << ways[4].second.table << "```\n";
  // Printed in one piece after the last game, so there is no output until then.
  std::cout << md.str();
  return allAgree ? 0 : 1;
}

}  // namespace

// murko-bot [--seed N] [--until japan|end] [--no-buy] [--no-wait] [--eager] [--record-session FILE]
// murko-bot --markdown: plays every game docs/balance.md shows and prints its tables.
// Plays a fresh game to its end and prints the progression table; the last
// line is "END reached=0|1 frames=N wall_s=S". Exits 0 only when the end was
// reached and the record agrees.
int main(int argc, char** argv) {
  bot::BotOptions o;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Takes effect at once: options before it are dropped and arguments after it are not looked
    // at.
    if (a == "--markdown") return markdown();
    // Takes the next argument and moves i past it, so the loop does not read the value as an
    // option. A missing value ends the program with 2.
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "murko-bot: %s needs a value\n", a.c_str());
        std::exit(2);
      }
      return argv[++i];
    };
    // Text that is no number is read as 0 by strtoull, without a message.
    if (a == "--seed") o.seed = std::strtoull(value().c_str(), nullptr, 10);
    else if (a == "--until") {
      std::string v = value();
      if (v != "japan" && v != "end") {
        std::fprintf(stderr, "murko-bot: --until takes japan or end\n");
        return 2;
      }
      o.untilJapan = v == "japan";
    } else if (a == "--no-buy") o.buy = false;
    else if (a == "--no-wait") o.waitForRush = false;
    else if (a == "--eager") o.eager = true;
    else if (a == "--data-dir") o.dataDir = value();
    else if (a == "--record-session") o.recordSession = value();
    else if (a == "--max-frames") o.maxFrames = std::strtol(value().c_str(), nullptr, 10);
    else {
      std::fprintf(stderr,
                   "usage: murko-bot [--seed N] [--until japan|end] [--no-buy] [--no-wait] [--eager] [--data-dir DIR] "
                   "[--record-session FILE] [--max-frames N]\n       murko-bot --markdown\n");
      return 2;
    }
  }
  // Started before the bot is built, so the launch counts towards the wall time and the frames a
  // second.
  auto start = std::chrono::steady_clock::now();
  bot::Bot b(o);
  b.play();
  double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  b.report(std::cout);
  // Receives the first thing found wrong, or the message of the command that failed.
  std::string why;
  bool agrees = b.recordAgrees(&why);
  if (!agrees) std::cout << "not complete: " << why << "\n";
  std::printf("seed %llu, %s, %s%s; %.0f frames a second\n", (unsigned long long)o.seed,
              o.buy ? "buying" : "no purchases", o.waitForRush ? "waits for every rush" : "no waiting for rushes",
              o.eager ? ", fights each army at once" : "", b.frames() / wall);
  std::printf("END reached=%d frames=%ld wall_s=%.2f\n", b.reached() ? 1 : 0, b.frames(), wall);
  // With --until japan this is 0 as soon as the stop was reached, since the final record is not
  // checked then.
  return agrees ? 0 : 1;
}
