#pragma once
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "Store.hpp"

struct pg_conn;
typedef struct pg_conn PGconn;

namespace murko_server {

// The shared store: a PostgreSQL database that several servers, on this
// machine or others, write at once. Each server keeps a fixed number of
// connections; a request waits for a free one, a broken one is reopened on
// its next use, and while the database is away every call fails (a write
// returns false) without waiting for it to come back.
class PgStore final : public Store {
 public:
  // address: a postgresql:// or postgres:// address as libpq reads it (parts
  // it leaves out come from the PG* environment, as for psql). Connects once
  // and brings the schema up to date under a lock that every server takes, so
  // servers starting together run each step once. A reader (createIfMissing
  // false) changes nothing and finds a database without the tables an error.
  // Throws std::runtime_error with a reason that never shows a password.
  PgStore(const std::string& address, int poolSize, bool createIfMissing);
  ~PgStore() override;

  bool addInstall(std::int64_t ram, int os) override;
  bool putRegistration(const std::string& registrationId, const std::string& appId, const std::string& clientId,
                       const std::string& apnDiv) override;
  std::int64_t installs() override;
  std::int64_t registrations() override;
  bool healthy() override;
  PoolUse poolUse() override;
  std::string engine() const override { return "postgresql"; }

  static int schemaVersion();
  static constexpr int kDefaultPoolSize = 16;

 private:
  // A connection of the pool for one call; nullptr, with the reason, when
  // none can be had.
  PGconn* acquire(std::string* why);
  void release(PGconn* conn);
  PGconn* connect(std::string* why);
  // Runs a prepared statement; true when it succeeded, else the reason in
  // why. A connection found broken is closed and dropped (conn null).
  bool exec(PGconn*& conn, const char* name, int n, const char* const* values, std::string* firstValue,
            std::string* why);
  std::int64_t count(const char* statement);
  void migrate(PGconn* conn);

  std::string address_;
  int size_;
  std::mutex mutex_;
  std::condition_variable freed_;
  std::vector<PGconn*> idle_;
  int inUse_ = 0;
};

// The address with any password replaced by "***", for messages and logs.
std::string redactedAddress(const std::string& address);

}  // namespace murko_server
