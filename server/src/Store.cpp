#include "Store.hpp"

#include <stdexcept>

#include "SqliteStore.hpp"

namespace murko_server {

std::unique_ptr<Store> openStore(const StoreOptions& options) {
  if (!options.database.empty()) throw std::runtime_error("no database engine for " + options.database);
  return std::make_unique<SqliteStore>(options.dataDir, options.createIfMissing);
}

}  // namespace murko_server
