// What it costs that a session file is written line by line as it happens
// (so that a killed run leaves all it played): one line handed to the system
// at once, against the same line kept in the stream's buffer; and the whole
// game recorded by the bot, against the same game unrecorded.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "BenchTempDir.hpp"
#include "Bot.hpp"
#include "platform/session/SessionFile.hpp"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kBlocks = 200, kLines = 1000;

double median(std::vector<double> v) {
  std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
  return v[v.size() / 2];
}

// Microseconds a line, median over blocks of lines.
template <typename Write>
double perLine(Write write) {
  std::vector<double> blocks;
  for (int b = 0; b < kBlocks; ++b) {
    auto start = Clock::now();
    for (int i = 0; i < kLines; ++i) write(b * kLines + i);
    blocks.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count() / kLines);
  }
  return median(blocks);
}

}  // namespace

int main(int argc, char** argv) {
  int games = argc > 1 ? std::atoi(argv[1]) : 5;
  TempDir dir;
  namespace ps = platform::session;
  std::string error;
  ps::Header header;
  auto writer = ps::SessionWriter::open(dir.path + "/lines.txt", header, error);
  if (!writer) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  // A desktop step: one line a frame.
  double written = perLine([&](int i) { writer->event(i, "step", {"41.713"}); });
  std::ofstream buffered(dir.path + "/buffered.txt", std::ios::binary);
  double kept = perLine([&](int i) { buffered << i << " step 41.713\n"; });
  std::printf(
      "session line, written at once: median %6.3f us a line (floor, kept in the buffer: %6.3f us; "
      "at 24 lines a second %.1f us a second)\n",
      written, kept, written * 24);

  std::vector<double> plain, recorded;
  long frames = 0, lines = 0;
  for (int g = 0; g < games; ++g) {
    for (bool record : {false, true}) {
      TempDir game;
      bot::BotOptions o;
      o.dataDir = game.path;
      o.untilJapan = true;
      if (record) o.recordSession = game.path + "/session.txt";
      auto start = Clock::now();
      bot::Bot b(o);
      if (!b.play()) {
        std::fprintf(stderr, "the bot did not finish the Japan phase\n");
        return 1;
      }
      (record ? recorded : plain).push_back(std::chrono::duration<double>(Clock::now() - start).count());
      frames = b.frames();
      if (record) {
        std::ifstream in(o.recordSession, std::ios::binary);
        lines = std::count(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>(), '\n');
      }
    }
  }
  std::printf(
      "Japan phase by the bot, %ld frames, %ld lines: median %.3f s recorded, %.3f s unrecorded (x%.3f), "
      "%d games each; the lines' own writes come to about %.1f ms\n",
      frames, lines, median(recorded), median(plain), median(recorded) / median(plain), games,
      lines * (written - kept) / 1000);
  return 0;
}
