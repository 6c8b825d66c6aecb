#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace murko_server {

// The server's database: one row per install report, one per push
// registration id. Every value goes in through bound parameters. Safe to call
// from the HTTP server's worker threads. A write returns only after it is
// committed; false means it was not stored (the database refused it or is
// away), and the caller answers so that the game tries again later.
class Store {
 public:
  struct PoolUse {
    int inUse = 0;
    int size = 0;
  };

  Store() = default;
  virtual ~Store() = default;
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  virtual bool addInstall(std::int64_t ram, int os) = 0;
  // A registration id seen before gets its fields and time updated, never a second row.
  virtual bool putRegistration(const std::string& registrationId, const std::string& appId, const std::string& clientId,
                               const std::string& apnDiv) = 0;

  // -1 when the database cannot be asked.
  virtual std::int64_t installs() = 0;
  virtual std::int64_t registrations() = 0;

  // Whether the database answers now.
  virtual bool healthy() = 0;
  virtual PoolUse poolUse() = 0;
  // "sqlite" or "postgresql".
  virtual std::string engine() const = 0;

  // Where the reason of a failed call goes (the server's log); set before
  // the store is shared between threads.
  void setErrorSink(std::function<void(const std::string&)> sink) { errorSink_ = std::move(sink); }

 protected:
  void reportError(const std::string& why) const {
    if (errorSink_) errorSink_(why);
  }

 private:
  std::function<void(const std::string&)> errorSink_;
};

// What a stored row's time says: whole seconds since 1970, by the system clock.
std::int64_t nowSeconds();

struct StoreOptions {
  // The SQLite store's folder, used when no database is named.
  std::string dataDir;
  // A database address (postgresql://… or postgres://…); empty: SQLite in dataDir.
  std::string database;
  // False for readers such as --stats: a store that does not exist yet is an
  // error, and nothing is made.
  bool createIfMissing = true;
  // Connections each server keeps to a shared database; 0: the engine's default.
  int poolSize = 0;
};

// Throws std::runtime_error with a one-line reason when the store cannot be opened.
std::unique_ptr<Store> openStore(const StoreOptions& options);

}  // namespace murko_server
