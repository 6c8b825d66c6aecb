// The whole game, from a fresh record to the earth's report, played by the
// bot on the headless driver: wall time and frames per second. The budget is
// 10 s of wall time for a game.
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "Bot.hpp"

int main(int argc, char** argv) {
  int seeds = argc > 1 ? std::atoi(argv[1]) : 3;
  int failures = 0;
  for (int seed = 1; seed <= seeds; ++seed) {
    for (bool buy : {true, false}) {
      bot::BotOptions o;
      o.seed = seed;
      o.buy = buy;
      auto start = std::chrono::steady_clock::now();
      bot::Bot b(o);
      bool reached = b.play() && b.recordAgrees();
      double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      failures += reached ? 0 : 1;
      std::printf("whole game seed %d %-12s reached=%d frames=%ld wall_s=%.2f fps=%.0f game_hours=%.2f\n", seed,
                  buy ? "buying" : "no-purchases", reached ? 1 : 0, b.frames(), wall, b.frames() / wall,
                  b.frames() / 24.0 / 3600.0);
    }
  }
  return failures ? 1 : 0;
}
