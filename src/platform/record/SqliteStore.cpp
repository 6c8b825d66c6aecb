#include "platform/record/SqliteStore.hpp"

#include <cerrno>
#include <fcntl.h>
#include <pwd.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>

namespace platform {

namespace {

// The name becomes part of file names, so it must never reach outside the
// data folder or carry anything a shell or SQLite could read as syntax.
bool plainName(const std::string& name) {
  if (name.empty() || name.size() > 64) return false;
  for (unsigned char c : name) {
    bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

bool isDirectory(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool exists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

// mkdir -p, each new level private to the user.
bool makeFolders(const std::string& dir, std::string* why) {
  if (isDirectory(dir)) return true;
  for (std::size_t at = 1; at <= dir.size(); ++at) {
    if (at != dir.size() && dir[at] != '/') continue;
    std::string part = dir.substr(0, at);
    if (isDirectory(part)) continue;
    if (::mkdir(part.c_str(), 0700) != 0 && !(errno == EEXIST && isDirectory(part))) {
      *why = "cannot make the folder " + part + ": " + std::strerror(errno);
      return false;
    }
  }
  return true;
}

// A NaN cannot be stored as a SQLite REAL (it becomes NULL); it is kept as
// NULL and read back as NaN so that one odd value never blocks every flush.
// A text or a blob is no number either; the readers make NaN a 0.
double valueOf(sqlite3_stmt* stmt, int column) {
  int type = sqlite3_column_type(stmt, column);
  if (type != SQLITE_INTEGER && type != SQLITE_FLOAT) return std::numeric_limits<double>::quiet_NaN();
  return sqlite3_column_double(stmt, column);
}

}  // namespace

// Reads the file's header before SQLite does. Tells a file SQLite cannot
// read at all (not a database, or a schema format it does not know) from an
// I/O error, which is the disk's fault and leaves the file where it is.
SqliteStore::Opened SqliteStore::checkHeader(const std::string& path, std::string* why) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    if (errno == ENOENT) return Opened::Ok;
    *why = std::string("cannot read it: ") + std::strerror(errno);
    return Opened::Failed;
  }
  unsigned char header[100];
  ssize_t got = ::pread(fd, header, sizeof header, 0);
  int readErrno = errno;
  ::close(fd);
  if (got < 0) {
    *why = std::string("cannot read it: ") + std::strerror(readErrno);
    return Opened::Failed;
  }
  if (got == 0) return Opened::Ok;  // a new record
  static const char kMagic[] = "SQLite format 3";
  if (got < 16 || std::memcmp(header, kMagic, 16) != 0) {
    *why = "not a database";
    return Opened::Unreadable;
  }
  if (got == static_cast<ssize_t>(sizeof header)) {
    std::uint32_t format = (std::uint32_t(header[44]) << 24) | (header[45] << 16) | (header[46] << 8) | header[47];
    if (format > 4) {
      *why = "unsupported file format " + std::to_string(format);
      return Opened::Unreadable;
    }
  }
  return Opened::Ok;
}

namespace {

bool sameBits(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

}  // namespace

void SqliteStore::DbCloser::operator()(sqlite3* db) const { sqlite3_close_v2(db); }
void SqliteStore::StmtFinalizer::operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }

std::string SqliteStore::defaultDataDir() {
  // A relative XDG_DATA_HOME is invalid and ignored, as the XDG rules say.
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && xdg[0] == '/') return std::string(xdg) + "/murko";
  const char* home = std::getenv("HOME");
  std::string base = home && home[0] ? home : "";
  if (base.empty()) {
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) base = pw->pw_dir;
  }
  if (base.empty()) return "";
  return base + "/.local/share/murko";
}

std::unique_ptr<SqliteStore> SqliteStore::open(const std::string& dataDir, const std::string& name,
                                               std::string* error) {
  std::string scratch;
  std::string& why = error ? *error : scratch;
  why.clear();
  if (!plainName(name)) {
    why = "the record name \"" + name + "\" may only hold letters, digits, '_' and '-'";
    return nullptr;
  }
  const std::string prefix = name + ": ";
  auto store = std::make_unique<SqliteStore>(Passkey{});
  store->name_ = name;
  // The folder or the disk cannot take a write: the stored record, if it can
  // be read, is played from memory; a damaged one is left as it is.
  auto fromMemory = [&](const std::string& reason, bool readStored = true) {
    why = prefix + reason;
    store->playFromMemory(reason, readStored);
    return std::move(store);
  };
  if (dataDir.empty()) return fromMemory("no data folder (neither XDG_DATA_HOME nor HOME is set)");
  // SQLite could read a path starting "file:" as a URI; "./" keeps it a path.
  std::string dir = dataDir[0] == '/' ? dataDir : "./" + dataDir;
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  store->path_ = dir + "/" + name + ".sqlite";
  std::string reason;
  if (!makeFolders(dir, &reason)) return fromMemory(reason);

  // The lock is taken before the record is touched, so two copies can never
  // both read, repair or write it. flock goes away with the process, so a
  // killed game never leaves a stale lock behind. O_NONBLOCK: a FIFO in the
  // lock's place must not hang the game.
  std::string lockPath = dir + "/" + name + ".lock";
  store->lockFd_ = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0600);
  if (store->lockFd_ < 0) return fromMemory("cannot open " + lockPath + ": " + std::strerror(errno));
  if (::flock(store->lockFd_, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EWOULDBLOCK) {
      why = prefix + "another copy of the game is using " + dataDir + "; close it first";
      return nullptr;
    }
    return fromMemory("cannot lock " + lockPath + ": " + std::strerror(errno));
  }

  // SQLite would hang on a FIFO and fail on a folder: anything but a file
  // (or a link to one) goes aside before SQLite sees it.
  struct stat st {};
  std::string aside;
  if (::lstat(store->path_.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    struct stat target {};
    bool linkToFile = S_ISLNK(st.st_mode) && ::stat(store->path_.c_str(), &target) == 0 && S_ISREG(target.st_mode);
    if (!linkToFile) {
      if (!store->keepAside("notafile", &aside, &reason))
        return fromMemory("the record " + store->path_ + " is not a file and cannot be moved aside: " + reason, false);
      std::fprintf(stderr, "%sthe record %s is not a file; it is kept as %s and a new record starts\n", prefix.c_str(),
                   store->path_.c_str(), aside.c_str());
    }
  }
  store->keepOrphanJournalAside();

  Opened opened = store->openDatabase(&reason);
  if (opened == Opened::Unreadable || opened == Opened::Foreign) {
    store->closeDatabase();
    bool foreign = opened == Opened::Foreign;
    std::string moveWhy;
    if (!store->keepAside(foreign ? "foreign" : "corrupt", &aside, &moveWhy))
      return fromMemory("the record " + store->path_ + " cannot be read (" + reason + ") nor moved aside: " + moveWhy,
                        false);
    if (foreign)
      std::fprintf(stderr,
                   "%s%s is another program's database (%s); it is kept unchanged as %s and a new record starts\n",
                   prefix.c_str(), store->path_.c_str(), reason.c_str(), aside.c_str());
    else
      std::fprintf(stderr, "%sthe record %s could not be read (%s); it is kept as %s and a new record starts\n",
                   prefix.c_str(), store->path_.c_str(), reason.c_str(), aside.c_str());
    store->values_.clear();
    opened = store->openDatabase(&reason);
  }
  if (opened != Opened::Ok) {
    store->closeDatabase();
    return fromMemory("cannot open the record " + store->path_ + ": " + reason);
  }
  return store;
}

void SqliteStore::playFromMemory(const std::string& why, bool readStored) {
  closeDatabase();
  values_.clear();
  dirty_.clear();
  std::string with = readStored ? readStoredRecord() : "";
  std::fprintf(stderr, "%s: %s; the game goes on%s, but progress will not be saved\n", name_.c_str(), why.c_str(),
               with.c_str());
}

namespace {

// The record's path as a URI for SQLite, every byte that could be read as
// syntax escaped.
std::string fileUri(const std::string& path, const char* params) {
  std::string uri = "file:";
  std::size_t from = 0;
  while (from + 1 < path.size() && path[from] == '/' && path[from + 1] == '/') ++from;  // no authority
  for (std::size_t i = from; i < path.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(path[i]);
    if (std::isalnum(c) || c == '/' || c == '.' || c == '-' || c == '_' || c == '~') {
      uri += static_cast<char>(c);
    } else {
      char b[4];
      std::snprintf(b, sizeof b, "%%%02X", c);
      uri += b;
    }
  }
  return uri + "?" + params;
}

}  // namespace

std::string SqliteStore::readStoredRecord() {
  if (path_.empty()) return "";
  struct stat st {};
  if (::stat(path_.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size == 0) return "";
  // Read-only, so nothing of it can change: with its journal when that can
  // be read (the last saves of a game that was killed are there), else the
  // file alone, which SQLite then neither locks nor writes beside.
  std::string why;
  struct stat wal {};
  bool journal = ::stat((path_ + "-wal").c_str(), &wal) == 0 && wal.st_size > 0;
  const char* ways[] = {"mode=ro&readonly_shm=1", "immutable=1"};
  for (int i = journal ? 0 : 1; i < 2; ++i) {
    Opened opened = openDatabase(&why, fileUri(path_, ways[i]).c_str());
    closeDatabase();
    if (opened == Opened::Ok)
      return i == 0 || !journal
                 ? " with the record as it was stored"
                 : " with the record as it was stored, but without its last saves (" + why + " in reading its journal)";
    values_.clear();
    if (opened != Opened::Failed) break;
  }
  return " with a new record (the stored one, " + path_ + ", cannot be read: " + why + "; it is left where it is)";
}

bool SqliteStore::keepAside(const char* label, std::string* aside, std::string* why) {
  const std::string base = path_ + "." + label + "-" + std::to_string(static_cast<long long>(std::time(nullptr)));
  *aside = base;
  for (int n = 2; exists(*aside) || exists(*aside + "-wal") || exists(*aside + "-shm"); ++n)
    *aside = base + "-" + std::to_string(n);
  // The journal files belong to the old file: left here, SQLite would replay
  // the old WAL onto the new record. They get their new name first as a
  // second link, so that a kill at any step leaves the WAL beside its file
  // under one name or the other; the old names go once the file has moved.
  const char* suffixes[] = {"-wal", "-shm"};
  bool linked[2] = {false, false};
  for (int i = 0; i < 2; ++i) {
    std::string from = path_ + suffixes[i];
    if (exists(from)) linked[i] = ::link(from.c_str(), (*aside + suffixes[i]).c_str()) == 0;
  }
  if (::rename(path_.c_str(), aside->c_str()) != 0) {
    *why = std::strerror(errno);
    for (int i = 0; i < 2; ++i)
      if (linked[i]) ::unlink((*aside + suffixes[i]).c_str());
    return false;
  }
  for (int i = 0; i < 2; ++i) {
    std::string from = path_ + suffixes[i];
    if (linked[i]) ::unlink(from.c_str());
    // Where links cannot be made, a plain rename; an orphan left by a kill
    // right here is caught at the next start.
    else if (exists(from)) ::rename(from.c_str(), (*aside + suffixes[i]).c_str());
  }
  return true;
}

void SqliteStore::keepOrphanJournalAside() {
  if (exists(path_)) return;
  for (const char* suffix : {"-wal", "-shm"}) {
    std::string journal = path_ + suffix;
    struct stat st {};
    if (::lstat(journal.c_str(), &st) != 0) continue;
    // A second link means the journal is kept aside already, beside its file.
    if (S_ISREG(st.st_mode) && st.st_nlink > 1) {
      ::unlink(journal.c_str());
      continue;
    }
    const std::string base = path_ + ".orphan-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    std::string aside = base;
    for (int n = 2; exists(aside + suffix); ++n) aside = base + "-" + std::to_string(n);
    if (::rename(journal.c_str(), (aside + suffix).c_str()) == 0)
      std::fprintf(stderr, "%s: %s had no record beside it; it is kept as %s\n", name_.c_str(), journal.c_str(),
                   (aside + suffix).c_str());
  }
}

SqliteStore::Opened SqliteStore::openDatabase(std::string* why, const char* readOnlyUri) {
  closeDatabase();
  Opened header = checkHeader(path_, why);
  if (header != Opened::Ok) return header;
  sqlite3* raw = nullptr;
  int rc = readOnlyUri ? sqlite3_open_v2(readOnlyUri, &raw,
                                         SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr)
                       : sqlite3_open_v2(path_.c_str(), &raw,
                                         SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  db_.reset(raw);
  if (rc != SQLITE_OK) {
    *why = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
    return Opened::Failed;
  }
  sqlite3_extended_result_codes(raw, 1);
  // Until the file is known to be a good record, closing must not checkpoint:
  // that would write the WAL into a damaged file and delete it, and both are
  // to be kept aside as they were.
  sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

  // Tells a file that is not a record, or a damaged one, from a folder or
  // disk we cannot use: only the first may be moved aside.
  auto failure = [&](int code) {
    *why = sqlite3_errmsg(raw);
    int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB ? Opened::Unreadable : Opened::Failed;
  };

  Statement check;
  if (!prepare("PRAGMA quick_check", &check, why)) return failure(sqlite3_errcode(raw));
  rc = sqlite3_step(check.get());
  if (rc != SQLITE_ROW) return failure(rc);
  const char* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
  if (!verdict || std::strcmp(verdict, "ok") != 0) {
    *why = std::string("damaged: ") + (verdict ? verdict : "?");
    return Opened::Unreadable;
  }
  check.reset();

  // Another program's database is kept as it is: nothing below may write
  // into it. Ours holds the one table, or nothing yet.
  Statement schema;
  if (!prepare("SELECT type, name FROM sqlite_schema", &schema, why)) return failure(sqlite3_errcode(raw));
  bool hasTable = false;
  while ((rc = sqlite3_step(schema.get())) == SQLITE_ROW) {
    auto text = [&](int column) {
      const char* t = reinterpret_cast<const char*>(sqlite3_column_text(schema.get(), column));
      return std::string(t ? t : "");
    };
    if (text(0) != "table" || text(1) != "record") {
      *why = "it holds " + text(0) + " " + text(1);
      return Opened::Foreign;
    }
    hasTable = true;
  }
  if (rc != SQLITE_DONE) return failure(rc);
  schema.reset();

  std::map<std::string, double> loaded;
  if (hasTable) {
    Statement select;
    if (!prepare("SELECT key, value FROM record", &select, why)) {
      *why = "its table record is not the game's: " + *why;
      return Opened::Foreign;
    }
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
      const char* text = reinterpret_cast<const char*>(sqlite3_column_text(select.get(), 0));
      std::string key(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(select.get(), 0)));
      loaded[key] = valueOf(select.get(), 1);
    }
    if (rc != SQLITE_DONE) return failure(rc);
  }
  // What could be read is played with, even when it cannot be saved.
  values_ = loaded;
  dirty_.clear();
  if (readOnlyUri) return Opened::Ok;
  if (sqlite3_db_readonly(raw, "main") == 1) {
    *why = "the file cannot be written";
    return Opened::Failed;
  }

  Statement mode;
  if (!prepare("PRAGMA journal_mode=WAL", &mode, why)) return failure(sqlite3_errcode(raw));
  rc = sqlite3_step(mode.get());
  if (rc != SQLITE_ROW) return failure(rc);
  const char* journal = reinterpret_cast<const char*>(sqlite3_column_text(mode.get(), 0));
  bool wal = journal && std::strcmp(journal, "wal") == 0;
  mode.reset();
  // In WAL mode NORMAL syncs only at checkpoints: a commit is safe from a
  // crash of the process at once and from a power cut up to the last sync.
  // Without WAL (a file system without shared memory) every commit syncs.
  rc = sqlite3_exec(raw, wal ? "PRAGMA synchronous=NORMAL" : "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return failure(rc);

  // The value column has no declared type on purpose: a REAL column would
  // store whole numbers as integers and turn -0.0 into 0. Without affinity
  // every double is kept as its own 8 bytes.
  rc = sqlite3_exec(raw, "CREATE TABLE IF NOT EXISTS record (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID",
                    nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return failure(rc);

  if (!prepare("BEGIN IMMEDIATE", &begin_, why) ||
      !prepare("INSERT INTO record (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = excluded.value",
               &upsert_, why) ||
      !prepare("COMMIT", &commit_, why) || !prepare("ROLLBACK", &rollback_, why))
    return failure(sqlite3_errcode(raw));

  sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  return Opened::Ok;
}

void SqliteStore::closeDatabase() {
  begin_.reset();
  upsert_.reset();
  commit_.reset();
  rollback_.reset();
  db_.reset();
}

bool SqliteStore::prepare(const char* sql, Statement* into, std::string* why) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v3(db_.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
  into->reset(stmt);
  if (rc != SQLITE_OK) {
    *why = sqlite3_errmsg(db_.get());
    return false;
  }
  return true;
}

bool SqliteStore::run(sqlite3_stmt* stmt) {
  int rc = sqlite3_step(stmt);
  sqlite3_reset(stmt);
  return rc == SQLITE_DONE || rc == SQLITE_ROW;
}

SqliteStore::~SqliteStore() {
  closeDatabase();
  if (lockFd_ >= 0) ::close(lockFd_);
}

std::optional<double> SqliteStore::get(const std::string& key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

void SqliteStore::set(const std::string& key, double value) {
  auto [it, added] = values_.try_emplace(key, value);
  if (!added) {
    if (sameBits(it->second, value)) return;
    it->second = value;
  }
  dirty_.insert(key);
}

bool SqliteStore::flush() {
  if (dirty_.empty()) return true;
  if (!db_) return false;  // playing from memory; said once already
  sqlite3* db = db_.get();
  bool ok = db && run(begin_.get());
  for (auto key = dirty_.begin(); ok && key != dirty_.end(); ++key) {
    double value = values_.at(*key);
    sqlite3_bind_text(upsert_.get(), 1, key->data(), static_cast<int>(key->size()), SQLITE_STATIC);
    if (std::isnan(value)) sqlite3_bind_null(upsert_.get(), 2);
    else sqlite3_bind_double(upsert_.get(), 2, value);
    ok = run(upsert_.get());
    sqlite3_clear_bindings(upsert_.get());
  }
  ok = ok && run(commit_.get());
  if (!ok) {
    std::string reason = db ? sqlite3_errmsg(db) : "no database";
    // A failed COMMIT may leave the transaction open; nothing of it may land.
    if (db && !sqlite3_get_autocommit(db)) run(rollback_.get());
    if (!failing_)
      std::fprintf(stderr, "%s: cannot save the record %s (%s); the game goes on and tries again at the next save\n",
                   name_.c_str(), path_.c_str(), reason.c_str());
    failing_ = true;
    return false;
  }
  dirty_.clear();
  if (failing_) std::fprintf(stderr, "%s: the record %s is saved again\n", name_.c_str(), path_.c_str());
  failing_ = false;
  return true;
}

std::map<std::string, double> SqliteStore::entries() const { return values_; }

}  // namespace platform
