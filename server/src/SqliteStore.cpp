#include "SqliteStore.hpp"

#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <thread>

#include "StoreMigrations.hpp"

namespace murko_server {
namespace {

// Step 1 is the schema that files made before there were steps already have,
// word for word with IF NOT EXISTS, so such a file is taken as being at step 1.
const Migration kMigrations[] = {
    {1,
     "CREATE TABLE IF NOT EXISTS installs ("
     "  id INTEGER PRIMARY KEY,"
     "  ram INTEGER NOT NULL,"
     "  os INTEGER NOT NULL,"
     "  received_at INTEGER NOT NULL);"
     "CREATE TABLE IF NOT EXISTS registrations ("
     "  registration_id TEXT PRIMARY KEY,"
     "  app_id TEXT NOT NULL,"
     "  client_id TEXT NOT NULL,"
     "  apn_div TEXT NOT NULL,"
     "  first_at INTEGER NOT NULL,"
     "  updated_at INTEGER NOT NULL);"},
};

std::string errorOf(sqlite3* db, char* error) {
  std::string why = error ? error : db ? sqlite3_errmsg(db) : "unknown error";
  sqlite3_free(error);
  return why;
}

}  // namespace

int SqliteStore::schemaVersion() { return kMigrations[std::size(kMigrations) - 1].version; }

SqliteStore::SqliteStore(const std::string& dataDir, bool createIfMissing) {
  std::string file = (std::filesystem::path(dataDir) / "murko-server.sqlite3").string();
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX;
  if (createIfMissing) {
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    flags |= SQLITE_OPEN_CREATE;
  } else if (std::error_code ec; !std::filesystem::is_regular_file(file, ec)) {
    throw std::runtime_error("no database in " + dataDir);
  }
  if (sqlite3_open_v2(file.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
    std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    db_ = nullptr;
    throw std::runtime_error("cannot open " + file + ": " + why);
  }
  // A --stats run may read while the server writes.
  sqlite3_busy_timeout(db_, 5000);
  if (!createIfMissing) return;
  try {
    migrate(file);
  } catch (...) {
    sqlite3_close(db_);
    db_ = nullptr;
    throw;
  }
}

SqliteStore::~SqliteStore() { sqlite3_close(db_); }

void SqliteStore::migrate(const std::string& file) {
  char* error = nullptr;
  // A write-ahead log: a --stats run reads while the server writes, and each
  // report still reaches the disk before it is answered. Outside the
  // transaction: the journal mode cannot change inside one.
  // Another connection making the same new file holds a lock this step does
  // not wait for by itself.
  int tried = 0;
  int rc;
  while ((rc = sqlite3_exec(db_, "PRAGMA journal_mode = WAL", nullptr, nullptr, &error)) == SQLITE_BUSY &&
         ++tried < 500) {
    sqlite3_free(error);
    error = nullptr;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (rc != SQLITE_OK) throw std::runtime_error("cannot set up " + file + ": " + errorOf(db_, error));
  // IMMEDIATE takes the write lock first, so a second server opening the same
  // file waits for these steps instead of running them too.
  const char* begin =
      "BEGIN IMMEDIATE;"
      "CREATE TABLE IF NOT EXISTS schema_migrations ("
      "  version INTEGER PRIMARY KEY,"
      "  applied_at INTEGER NOT NULL);";
  if (sqlite3_exec(db_, begin, nullptr, nullptr, &error) != SQLITE_OK)
    throw std::runtime_error("cannot set up " + file + ": " + errorOf(db_, error));
  auto fail = [&](const std::string& why) {
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    throw std::runtime_error("cannot set up " + file + ": " + why);
  };
  std::int64_t at = count("SELECT COALESCE(MAX(version), 0) FROM schema_migrations");
  if (at < 0) fail(sqlite3_errmsg(db_));
  for (const Migration& m : kMigrations) {
    if (m.version <= at) continue;
    if (sqlite3_exec(db_, m.sql, nullptr, nullptr, &error) != SQLITE_OK) fail(errorOf(db_, error));
    const std::int64_t wholes[] = {m.version, nowSeconds()};
    if (!run("INSERT INTO schema_migrations (version, applied_at) VALUES (?1, ?2)", nullptr, 0, wholes, 2))
      fail(sqlite3_errmsg(db_));
  }
  if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, &error) != SQLITE_OK) fail(errorOf(db_, error));
}

bool SqliteStore::run(const char* sql, const std::string* texts, int textCount, const std::int64_t* wholes,
                      int wholeCount) {
  std::lock_guard<std::mutex> lock(mutex_);
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr) != SQLITE_OK) {
    reportError(sqlite3_errmsg(db_));
    return false;
  }
  int at = 1;
  for (int i = 0; i < textCount; ++i, ++at)
    sqlite3_bind_text(stmt, at, texts[i].data(), static_cast<int>(texts[i].size()), SQLITE_TRANSIENT);
  for (int i = 0; i < wholeCount; ++i, ++at) sqlite3_bind_int64(stmt, at, wholes[i]);
  bool ok = sqlite3_step(stmt) == SQLITE_DONE;
  // A full disk or a locked file says why only here.
  if (!ok) reportError(sqlite3_errmsg(db_));
  sqlite3_finalize(stmt);
  return ok;
}

bool SqliteStore::addInstall(std::int64_t ram, int os) {
  const std::int64_t wholes[] = {ram, os, nowSeconds()};
  return run("INSERT INTO installs (ram, os, received_at) VALUES (?1, ?2, ?3)", nullptr, 0, wholes, 3);
}

bool SqliteStore::putRegistration(const std::string& registrationId, const std::string& appId,
                                  const std::string& clientId, const std::string& apnDiv) {
  const std::string texts[] = {registrationId, appId, clientId, apnDiv};
  const std::int64_t wholes[] = {nowSeconds()};
  return run(
      "INSERT INTO registrations (registration_id, app_id, client_id, apn_div, first_at, updated_at)"
      " VALUES (?1, ?2, ?3, ?4, ?5, ?5)"
      " ON CONFLICT (registration_id) DO UPDATE SET"
      " app_id = excluded.app_id, client_id = excluded.client_id, apn_div = excluded.apn_div,"
      " updated_at = excluded.updated_at",
      texts, 4, wholes, 1);
}

std::int64_t SqliteStore::count(const char* sql) {
  std::lock_guard<std::mutex> lock(mutex_);
  sqlite3_stmt* stmt = nullptr;
  std::int64_t n = -1;
  if (sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
    n = sqlite3_column_int64(stmt, 0);
  sqlite3_finalize(stmt);
  return n;
}

std::int64_t SqliteStore::installs() { return count("SELECT COUNT(*) FROM installs"); }
std::int64_t SqliteStore::registrations() { return count("SELECT COUNT(*) FROM registrations"); }

bool SqliteStore::healthy() { return count("SELECT 1") == 1; }

}  // namespace murko_server
