// How long one save of the record takes: a flush with one changed key on a
// record of about 120 keys, against two floors measured in the same run on
// the same disk: writing the bytes of one WAL frame to a file without a sync,
// and an empty SQLite write transaction.
#include <fcntl.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/record/SqliteStore.hpp"

namespace {

constexpr int kRounds = 2000;
constexpr int kKeys = 120;

using Clock = std::chrono::steady_clock;

template <typename Step>
double medianMicros(Step step) {
  std::vector<double> times;
  times.reserve(kRounds);
  for (int i = 0; i < kRounds; ++i) {
    auto start = Clock::now();
    step(i);
    times.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
  }
  std::nth_element(times.begin(), times.begin() + kRounds / 2, times.end());
  return times[kRounds / 2];
}

}  // namespace

int main() {
  std::string pattern = (std::filesystem::temp_directory_path() / "murko-bench-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) {
    std::perror("mkdtemp");
    return 1;
  }
  const std::string dir = pattern;

  double flush = 0, frame = 0, empty = 0;
  {
    std::string error;
    auto store = platform::SqliteStore::open(dir, "murko", &error);
    if (!store) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 1;
    }
    for (int i = 0; i < kKeys; ++i) store->set("Area_Norma" + std::to_string(i), i);
    store->flush();
    flush = medianMicros([&](int i) {
      store->set("stock", 5000000000.0 + i);
      store->flush();
    });
  }
  {
    // A WAL frame is a 24-byte header and one 4096-byte page.
    std::string path = dir + "/floor.bin";
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    std::vector<char> bytes(4096 + 24, 'x');
    frame = medianMicros([&](int i) {
      bytes[0] = static_cast<char>(i);
      if (::pwrite(fd, bytes.data(), bytes.size(), 0) < 0) std::perror("pwrite");
    });
    ::close(fd);
  }
  {
    sqlite3* db = nullptr;
    sqlite3_open((dir + "/empty.sqlite").c_str(), &db);
    sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; CREATE TABLE t (x)", nullptr, nullptr,
                 nullptr);
    empty = medianMicros([&](int) { sqlite3_exec(db, "BEGIN IMMEDIATE; COMMIT", nullptr, nullptr, nullptr); });
    sqlite3_close(db);
  }
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);

  std::printf("record flush, 1 of %d keys changed: median %8.2f us over %d flushes\n", kKeys + 1, flush, kRounds);
  std::printf("floor, pwrite of one WAL frame:     median %8.2f us  (flush / floor = %.1f)\n", frame,
              frame > 0 ? flush / frame : 0.0);
  std::printf("floor, empty SQLite transaction:    median %8.2f us  (flush / floor = %.1f)\n", empty,
              empty > 0 ? flush / empty : 0.0);
  return 0;
}
