/*
 * open() ignores its three arguments, so each call returns a new, empty store in memory.
 */
#pragma once
#include "platform/KeyValueStore.hpp"
#include <memory>
namespace platform {
class SqliteStore : public MemoryStore { public:
  static std::string defaultDataDir() { return "/tmp"; }
  static std::unique_ptr<SqliteStore> open(const std::string&, const std::string&, std::string*) { return std::make_unique<SqliteStore>(); }
};
}
