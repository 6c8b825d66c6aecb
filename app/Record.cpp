/*
 * Opens the SQLite-backed record, reporting a failure on stderr and to the caller, then wraps the
 * open store in a callback that gives it up once.
 */
#include "Record.hpp"

#include <cstdio>

#include "platform/record/SqliteStore.hpp"

namespace app {

std::unique_ptr<platform::KeyValueStore> openRecord(const std::string& dataDir, const std::string& name,
                                                    std::string* reason) {
  std::string error;
  auto store =
      platform::SqliteStore::open(dataDir.empty() ? platform::SqliteStore::defaultDataDir() : dataDir, name, &error);
  if (!store) std::fprintf(stderr, "%s\n", error.c_str());
  if (!store && reason) *reason = error;
  return store;
}

std::function<std::unique_ptr<platform::KeyValueStore>(const std::string&)> handOver(
    std::unique_ptr<platform::KeyValueStore> store) {
  // std::function needs a copyable callable, so the move-only store sits behind a shared pointer;
  // after the first call every copy returns null.
  auto held = std::make_shared<std::unique_ptr<platform::KeyValueStore>>(std::move(store));
  return [held](const std::string&) { return std::move(*held); };
}

}  // namespace app
