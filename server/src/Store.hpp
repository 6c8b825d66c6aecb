#pragma once
#include <cstdint>
#include <mutex>
#include <string>

struct sqlite3;

namespace murko_server {

// The server's database: one row per install report, one per push
// registration id. Every value goes in through bound parameters. Safe to call
// from the HTTP server's worker threads.
class Store {
 public:
  // Opens (and makes, with its folder) DIR/murko-server.sqlite3; throws
  // std::runtime_error when it cannot.
  explicit Store(const std::string& dataDir);
  ~Store();
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  bool addInstall(std::int64_t ram, int os);
  // A registration id seen before gets its fields and time updated, never a second row.
  bool putRegistration(const std::string& registrationId, const std::string& appId, const std::string& clientId,
                       const std::string& apnDiv);

  std::int64_t installs();
  std::int64_t registrations();

 private:
  bool run(const char* sql, const std::string* texts, int textCount, const std::int64_t* wholes, int wholeCount);
  std::int64_t count(const char* sql);

  std::mutex mutex_;
  sqlite3* db_ = nullptr;
};

}  // namespace murko_server
