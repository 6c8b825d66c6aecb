/*
 * Chooses the database engine by the form of the address: none means SQLite in the data folder, a
 * PostgreSQL scheme the pooled store, and anything else throws. It also supplies the clock for
 * stored rows.
 */
#include "Store.hpp"

#include <chrono>
#include <stdexcept>

#include "PgStore.hpp"
#include "SqliteStore.hpp"

namespace murko_server {

std::int64_t nowSeconds() {
  using namespace std::chrono;
  return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

std::unique_ptr<Store> openStore(const StoreOptions& options) {
  if (options.database.empty()) return std::make_unique<SqliteStore>(options.dataDir, options.createIfMissing);
  // rfind with position 0 can match only at the start.
  if (options.database.rfind("postgresql://", 0) == 0 || options.database.rfind("postgres://", 0) == 0)
    return std::make_unique<PgStore>(options.database, options.poolSize, options.createIfMissing);
  throw std::runtime_error("no database engine for " + redactedAddress(options.database) +
                           " (a database address starts with postgresql://)");
}

}  // namespace murko_server
