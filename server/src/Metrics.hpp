#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <utility>

#include "Store.hpp"

namespace murko_server {

// What /metrics tells a Prometheus scraper: requests by route and status,
// how long they took, and what this process stored. Routes are the fixed
// addresses of the server (anything else is "other"), so the label set stays small.
class Metrics {
 public:
  static constexpr std::array<double, 12> kBuckets{0.0005, 0.001, 0.0025, 0.005, 0.01, 0.025,
                                                   0.05,   0.1,   0.25,   0.5,   1,    2.5};

  void observe(const std::string& route, int status, double seconds);
  void storedInstall() { ++installs_; }
  void storedRegistration() { ++registrations_; }
  void storeFailure() { ++failures_; }

  // The text exposition format, version 0.0.4.
  std::string render(const std::string& engine, Store::PoolUse pool, bool healthy) const;

 private:
  struct Histogram {
    std::array<std::uint64_t, kBuckets.size()> below{};
    std::uint64_t count = 0;
    double sum = 0;
  };
  mutable std::mutex mutex_;
  std::map<std::pair<std::string, int>, std::uint64_t> requests_;
  std::map<std::string, Histogram> latency_;
  std::atomic<std::uint64_t> installs_{0}, registrations_{0}, failures_{0};
};

}  // namespace murko_server
