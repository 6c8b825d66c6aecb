#pragma once
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "platform/record/KeyValueStore.hpp"

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

// The record kept in one SQLite file, <dataDir>/<name>.sqlite, in WAL mode:
// a flush that has returned survives the process being killed, and a power
// cut can lose the last flushes but never leaves a broken file. Every value
// is held in memory; flush() writes the keys changed since the last good
// flush in one transaction. One copy of the game at a time may use a data
// folder: the store holds an exclusive lock on <name>.lock for its life.
class SqliteStore : public KeyValueStore {
  struct Passkey {};

 public:
  // $XDG_DATA_HOME/murko, else ~/.local/share/murko.
  static std::string defaultDataDir();

  // The record to play on. Null, with the reason in *error, only when the name
  // is not plain or another copy of the game holds the folder. Any other
  // trouble still gives a store: a file that is not a usable record (damaged,
  // unreadable, another program's database, not a file at all) is kept aside
  // under a new name, told on stderr, and a new record starts; when even that
  // cannot be written (no folder, a read-only or full disk, an I/O error) the
  // store plays from memory: saving() is false, *error says why, and stderr is
  // told once that progress will not be saved. It plays on the stored record,
  // read without writing a byte, unless that cannot be read either; a damaged
  // one is then left where it is.
  static std::unique_ptr<SqliteStore> open(const std::string& dataDir, const std::string& name, std::string* error);

  explicit SqliteStore(Passkey) {}
  ~SqliteStore() override;
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  std::optional<double> get(const std::string& key) const override;
  void set(const std::string& key, double value) override;
  // False when the write failed; nothing on disk changed then, and the
  // values stay in memory to go out with the next flush.
  bool flush() override;
  std::map<std::string, double> entries() const override;

  const std::string& path() const { return path_; }
  // Whether flushes reach a file; false when the store plays from memory.
  bool saving() const { return db_ != nullptr; }

 private:
  struct DbCloser {
    void operator()(sqlite3* db) const;
  };
  struct StmtFinalizer {
    void operator()(sqlite3_stmt* stmt) const;
  };
  using Statement = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;
  // Unreadable: damaged or not a database; Foreign: another program's
  // database; Failed: the disk or folder, not the file, is at fault.
  enum class Opened { Ok, Unreadable, Foreign, Failed };

  // Opens the record to play on and write to; with a URI, only reads it.
  Opened openDatabase(std::string* why, const char* readOnlyUri = nullptr);
  // The record as stored, into memory, without writing anything; what to
  // tell the player about it.
  std::string readStoredRecord();
  static Opened checkHeader(const std::string& path, std::string* why);
  // Moves the file (with its journal) to <path>.<label>-<time>; false when it cannot.
  bool keepAside(const char* label, std::string* aside, std::string* why);
  // A journal left without its file (the file went aside and the game was
  // killed before its journal followed) goes aside too, before SQLite could
  // replay it onto a new record.
  void keepOrphanJournalAside();
  // From now on the store plays from memory, on the stored record when it
  // can be read; says so once.
  void playFromMemory(const std::string& why, bool readStored);
  void closeDatabase();
  bool prepare(const char* sql, Statement* into, std::string* why);
  bool run(sqlite3_stmt* stmt);

  std::string name_;
  std::string path_;
  int lockFd_ = -1;
  std::unique_ptr<sqlite3, DbCloser> db_;
  Statement begin_, upsert_, commit_, rollback_;
  std::map<std::string, double> values_;
  std::set<std::string> dirty_;
  bool failing_ = false;
};

}  // namespace platform
