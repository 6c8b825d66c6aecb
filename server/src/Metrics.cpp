/*
 * Counts answered requests, their durations and stored reports in memory, and turns them into text
 * for a scraper. observe() adds to the two maps and render() reads them under the same mutex, so a
 * scrape sees no half-counted request. The store counters are atomics raised without that mutex,
 * so they may run slightly ahead of the maps. A route has no lines until its first request.
 */
#include "Metrics.hpp"

#include <sstream>

namespace murko_server {

void Metrics::observe(const std::string& route, int status, double seconds) {
  std::lock_guard<std::mutex> lock(mutex_);
  ++requests_[{route, status}];
  Histogram& h = latency_[route];
  // Buckets are cumulative: 0.003 s raises the one for 0.005 and each larger bound, but not
  // 0.0025. Anything over 2.5 s shows only in count and sum.
  for (std::size_t i = 0; i < kBuckets.size(); ++i)
    if (seconds <= kBuckets[i]) ++h.below[i];
  ++h.count;
  h.sum += seconds;
}

std::string Metrics::render(const std::string& engine, Store::PoolUse pool, bool healthy) const {
  std::ostringstream out;
  // The default of six digits would print a sum of 12345.678 as 12345.7.
  out.precision(9);
  out << "# HELP murko_http_requests_total Requests answered, by route and status.\n"
         "# TYPE murko_http_requests_total counter\n";
  // Held until the function returns, so observe() waits in other threads while the text is built.
  std::lock_guard<std::mutex> lock(mutex_);
  for (auto& [key, n] : requests_)
    out << "murko_http_requests_total{route=\"" << key.first << "\",status=\"" << key.second << "\"} " << n << "\n";
  out << "# HELP murko_http_request_duration_seconds From a complete request head to the last byte of its answer.\n"
         "# TYPE murko_http_request_duration_seconds histogram\n";
  for (auto& [route, h] : latency_) {
    for (std::size_t i = 0; i < kBuckets.size(); ++i)
      out << "murko_http_request_duration_seconds_bucket{route=\"" << route << "\",le=\"" << kBuckets[i] << "\"} "
          << h.below[i] << "\n";
    // The +Inf bucket must equal the count, so both print h.count, which includes times above the
    // last bound.
    out << "murko_http_request_duration_seconds_bucket{route=\"" << route << "\",le=\"+Inf\"} " << h.count << "\n"
        << "murko_http_request_duration_seconds_sum{route=\"" << route << "\"} " << h.sum << "\n"
        << "murko_http_request_duration_seconds_count{route=\"" << route << "\"} " << h.count << "\n";
  }
  out << "# HELP murko_stored_installs_total Install reports this process stored.\n"
         "# TYPE murko_stored_installs_total counter\n"
         "murko_stored_installs_total "
      << installs_.load() << "\n"
      << "# HELP murko_stored_registrations_total Push registrations this process stored or updated.\n"
         "# TYPE murko_stored_registrations_total counter\n"
         "murko_stored_registrations_total "
      << registrations_.load() << "\n"
      << "# HELP murko_store_failures_total Writes the database did not take (answered 503).\n"
         "# TYPE murko_store_failures_total counter\n"
         "murko_store_failures_total "
      << failures_.load() << "\n"
      << "# HELP murko_store_pool_in_use Database connections in use.\n"
         "# TYPE murko_store_pool_in_use gauge\n"
         "murko_store_pool_in_use{engine=\""
      << engine << "\"} " << pool.inUse << "\n"
      << "# HELP murko_store_pool_size Database connections in the pool.\n"
         "# TYPE murko_store_pool_size gauge\n"
         "murko_store_pool_size{engine=\""
      << engine << "\"} " << pool.size << "\n"
      << "# HELP murko_store_up Whether the database answered this scrape.\n"
         "# TYPE murko_store_up gauge\n"
         "murko_store_up{engine=\""
      << engine << "\"} " << (healthy ? 1 : 0) << "\n";
  return out.str();
}

}  // namespace murko_server
