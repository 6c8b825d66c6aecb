#pragma once
#include <sqlite3.h>

#include <memory>
#include <string>
#include <vector>

#include "PgCluster.hpp"
#include "Store.hpp"
#include "TempDir.hpp"

// One engine with an empty store of its own, for tests that run the same
// cases on each: SQLite in a fresh folder, or a fresh PostgreSQL cluster.
class StoreEngine {
 public:
  explicit StoreEngine(const std::string& engine) : engine_(engine) {
    if (engine == "postgresql") cluster_ = std::make_unique<PgCluster>();
  }

  bool postgres() const { return cluster_ != nullptr; }
  murko_server::StoreOptions options(bool createIfMissing = true) const {
    murko_server::StoreOptions o;
    o.dataDir = dir_.path() + "/data";
    if (cluster_) o.database = cluster_->address();
    o.createIfMissing = createIfMissing;
    return o;
  }
  std::unique_ptr<murko_server::Store> open(bool createIfMissing = true) const {
    return murko_server::openStore(options(createIfMissing));
  }
  // What murko-server takes to use this store.
  std::vector<std::string> serverArguments() const {
    if (cluster_) return {"--database", cluster_->address()};
    return {"--data", dir_.path() + "/data"};
  }

  // SQL run on the store's database, for looking at what it holds; rows as
  // lines of space-separated columns.
  std::string rows(const std::string& sql) const {
    if (cluster_) return cluster_->query(sql);
    sqlite3* db = nullptr;
    std::string out;
    if (sqlite3_open_v2((dir_.path() + "/data/murko-server.sqlite3").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) !=
        SQLITE_OK) {
      sqlite3_close(db);
      return "ERROR: no file";
    }
    sqlite3_busy_timeout(db, 5000);
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
      out = std::string("ERROR: ") + sqlite3_errmsg(db);
    } else {
      while (sqlite3_step(stmt) == SQLITE_ROW) {
        for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
          auto text = sqlite3_column_text(stmt, c);
          out += (c ? " " : "") + std::string(text ? reinterpret_cast<const char*>(text) : "NULL");
        }
        out += "\n";
      }
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return out;
  }

  PgCluster& cluster() const { return *cluster_; }
  const std::string& folder() const { return dir_.path(); }
  const std::string& name() const { return engine_; }

 private:
  std::string engine_;
  TempDir dir_;
  std::unique_ptr<PgCluster> cluster_;
};

inline const char* const kEngines[] = {"sqlite", "postgresql"};
