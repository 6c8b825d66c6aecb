#pragma once
#include <mutex>

#include "Store.hpp"

struct sqlite3;

namespace murko_server {

// The embedded store: DIR/murko-server.sqlite3, one connection behind a mutex.
class SqliteStore final : public Store {
 public:
  // Opens (and makes, with its folder, when createIfMissing) DIR/murko-server.sqlite3;
  // throws std::runtime_error when it cannot.
  explicit SqliteStore(const std::string& dataDir, bool createIfMissing = true);
  ~SqliteStore() override;

  bool addInstall(std::int64_t ram, int os) override;
  bool putRegistration(const std::string& registrationId, const std::string& appId, const std::string& clientId,
                       const std::string& apnDiv) override;
  std::int64_t installs() override;
  std::int64_t registrations() override;
  bool healthy() override;
  PoolUse poolUse() override { return {0, 1}; }
  std::string engine() const override { return "sqlite"; }

 private:
  bool run(const char* sql, const std::string* texts, int textCount, const std::int64_t* wholes, int wholeCount);
  std::int64_t count(const char* sql);

  std::mutex mutex_;
  sqlite3* db_ = nullptr;
};

}  // namespace murko_server
