/*
 * Turns the arguments into a BotOptions, plays one game on a Bot built from it, then questions
 * that same Bot for the table, the verdict and the totals. play() has to come first, since the
 * later calls describe the game it played. Bad arguments exit with 2 before a Bot exists, which
 * keeps them apart from the 1 of an incomplete game.
 */
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "Bot.hpp"

// murko-bot [--seed N] [--until japan|end] [--no-buy] [--no-wait] [--eager] [--record-session FILE]
// Plays a fresh game to its end and prints the progression table; the last
// line is "END reached=0|1 frames=N wall_s=S". Exits 0 only when the end was
// reached and the record agrees.
int main(int argc, char** argv) {
  bot::BotOptions o;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Captures i by reference, so taking a value also moves the loop past it: with "--seed 7" at i
    // = 1 it returns argv[2] and the next pass starts at 3.
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "murko-bot: %s needs a value\n", a.c_str());
        std::exit(2);
      }
      return argv[++i];
    };
    if (a == "--seed") o.seed = std::strtoull(value().c_str(), nullptr, 10);
    else if (a == "--until") {
      std::string v = value();
      if (v != "japan" && v != "end") {
        std::fprintf(stderr, "murko-bot: --until takes japan or end\n");
        return 2;
      }
      // Assigned either way, so a later "--until end" overrides an earlier "japan".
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
                   "[--record-session FILE] [--max-frames N]\n");
      return 2;
    }
  }
  // Started before the Bot is built, so its construction counts in the wall time.
  auto start = std::chrono::steady_clock::now();
  bot::Bot b(o);
  b.play();
  double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // std::cout and printf keep their order because stream syncing is left on; the END line depends
  // on that to come last.
  b.report(std::cout);
  std::string why;
  bool agrees = b.recordAgrees(&why);
  if (!agrees) std::cout << "not complete: " << why << "\n";
  std::printf("seed %llu, %s, %s%s; %.0f frames a second\n", (unsigned long long)o.seed,
              o.buy ? "buying" : "no purchases", o.waitForRush ? "waits for every rush" : "no waiting for rushes",
              o.eager ? ", fights each army at once" : "", b.frames() / wall);
  std::printf("END reached=%d frames=%ld wall_s=%.2f\n", b.reached() ? 1 : 0, b.frames(), wall);
  return agrees ? 0 : 1;
}
