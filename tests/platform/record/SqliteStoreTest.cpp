/*
 * Runs SqliteStore against real files, with a new TempDir for each scenario that opens a store.
 * The usual path is set() in memory, flush() to the file, closing the store and opening the folder
 * again, because one folder admits one open store at a time. Other tests damage, replace or strand
 * the files between those steps, or use FileSizeCap to make writes fail, and then check three
 * things: what the store still holds, what lies in the folder and what was told on stderr. Two
 * tests fork a child so that a store can die without its destructor running.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/record/SqliteStore.hpp"

namespace fs = std::filesystem;
using platform::SqliteStore;

namespace {

// Owns a new folder under the system's temporary directory and deletes it with its contents at the
// end. Declare it before the store that uses it: locals are destroyed in reverse order, so the
// store closes its files before the folder goes.
class TempDir {
 public:
  TempDir() {
    // mkdtemp writes the chosen name over the six X's, so it needs a writable buffer of our own.
    std::string pattern = (fs::temp_directory_path() / "murko-store-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~TempDir() {
    // The overload that takes an error code keeps a failed removal from throwing out of a
    // destructor.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  // A copy would delete the same folder a second time, possibly while the other one is still in
  // use.
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// Opens a store that is expected to save. EXPECT records a failure without leaving the function,
// so after a failed open the caller still gets the null or unsaving store back.
std::unique_ptr<SqliteStore> openOrFail(const std::string& dir, const std::string& name = "murko") {
  std::string error;
  auto store = SqliteStore::open(dir, name, &error);
  EXPECT_TRUE(store && store->saving()) << error;
  return store;
}

// Binary mode gives the bytes as they are. A file that cannot be opened reads as an empty string,
// the same as an empty file.
std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Replaces the whole content. The stream is a temporary, closed at the end of the statement, so
// the bytes are in the file when this returns.
void writeAll(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Names, without the folder, of the entries that contain ".label-". Sorting puts a name before any
// longer one that starts with it, so "murko.sqlite.corrupt-1" precedes
// "murko.sqlite.corrupt-1-wal" and element 0 is the record rather than its journal.
std::vector<std::string> asideFiles(const std::string& dir, const std::string& label = "corrupt") {
  std::vector<std::string> found;
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.path().filename().string().find("." + label + "-") != std::string::npos)
      found.push_back(entry.path().filename().string());
  std::sort(found.begin(), found.end());
  return found;
}

// Reads the file with a plain SQLite connection, as a check on what is on disk
// rather than in the store's memory.
std::map<std::string, double> onDisk(const std::string& path) {
  std::map<std::string, double> rows;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* stmt = nullptr;
    // A file without a record table fails here and yields an empty map, just like a file that
    // cannot be opened. The statement then stays null, which sqlite3_finalize accepts.
    if (sqlite3_prepare_v2(db, "SELECT key, value FROM record", -1, &stmt, nullptr) == SQLITE_OK)
      while (sqlite3_step(stmt) == SQLITE_ROW)
        rows[reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))] = sqlite3_column_double(stmt, 1);
    sqlite3_finalize(stmt);
  }
  // Outside the check because SQLite can hand back a connection even when opening fails, and that
  // one must be closed too.
  sqlite3_close(db);
  return rows;
}

// Comparing doubles with == would take -0.0 for 0.0; their bit patterns differ in the sign bit.
std::uint64_t bits(double value) { return std::bit_cast<std::uint64_t>(value); }

}  // namespace

TEST(SqliteStore, EveryValueComesBackBitExactAfterReopening) {
  // Picked for what a lossy path would spoil: 5000000001 does not fit 32 bits, 0.1 and a third
  // would change if they went through short decimal text, and negative zero would lose its sign.
  const std::vector<std::pair<std::string, double>> cases = {
      {"stock", 5000000001.0},
      {"totalZombie", 9007199254740992.0},  // 2^53
      {"LAST_RUSH_TIME", 1767225600123.0},
      {"fraction", 0.1},
      {"third", 1.0 / 3.0},
      {"negative", -42.5},
      {"negativeZero", -0.0},
      {"tiny", std::numeric_limits<double>::denorm_min()},
      {"huge", std::numeric_limits<double>::max()},
      {"infinite", -std::numeric_limits<double>::infinity()},
      {"zero", 0.0},
      {"体 key with spaces", 7.0},
  };
  TempDir dir;
  {
    // The block closes this store before the folder is opened again; while it lives, the second
    // open would be refused.
    auto store = openOrFail(dir.path());
    ASSERT_TRUE(store);
    for (const auto& [key, value] : cases) store->set(key, value);
    store->set("stock", 1.0);  // overwritten before the flush
    store->set("stock", 5000000001.0);
    EXPECT_TRUE(store->flush());
  }
  auto store = openOrFail(dir.path());
  ASSERT_TRUE(store);
  for (const auto& [key, value] : cases) {
    auto read = store->get(key);
    ASSERT_TRUE(read) << key;
    EXPECT_EQ(bits(*read), bits(value)) << key << " read back as " << *read;
  }
  // stock was set three times but is one key, so the 12 cases must come back as 12 entries.
  EXPECT_EQ(store->entries().size(), cases.size());
}

TEST(SqliteStore, ANaNIsKeptAndDoesNotBlockLaterFlushes) {
  TempDir dir;
  {
    auto store = openOrFail(dir.path());
    // SQLite stores a bound NaN as NULL. A value column declared NOT NULL would reject that row,
    // and stock, which shares the flush, could be lost with it.
    store->set("odd", std::numeric_limits<double>::quiet_NaN());
    store->set("stock", 3);
    EXPECT_TRUE(store->flush());
  }
  auto store = openOrFail(dir.path());
  ASSERT_TRUE(store->get("odd"));
  // NaN is unequal to itself, so a comparison with the stored value could not pass.
  EXPECT_TRUE(std::isnan(*store->get("odd")));
  EXPECT_EQ(store->number("stock"), 3);
}

TEST(SqliteStore, AbsentKeysStayAbsentAcrossReopening) {
  TempDir dir;
  {
    auto store = openOrFail(dir.path());
    EXPECT_FALSE(store->get("stock"));
    EXPECT_TRUE(store->entries().empty());
    store->set("Next_Area_Jpn", 2);
    EXPECT_TRUE(store->flush());
  }
  auto store = openOrFail(dir.path());
  EXPECT_FALSE(store->get("stock"));
  EXPECT_FALSE(store->has("Area_Norma1"));
  // number() gives 0 for an absent key as well, so only get() and has() can tell absent from a
  // stored zero.
  EXPECT_EQ(store->number("stock"), 0);
  EXPECT_EQ(store->whole("Next_Area_Jpn"), 2);
}

TEST(SqliteStore, OnlyFlushedValuesReachTheFile) {
  TempDir dir;
  {
    auto store = openOrFail(dir.path());
    store->set("stock", 10);
    EXPECT_TRUE(store->flush());
    // Set after the flush and then abandoned: closing the store must not save by itself, so stock
    // stays 10 on disk and rushCounter never gets there.
    store->set("stock", 20);
    store->set("rushCounter", 1);
  }
  auto store = openOrFail(dir.path());
  EXPECT_EQ(store->number("stock"), 10);
  EXPECT_FALSE(store->has("rushCounter"));
}

TEST(SqliteStore, AFlushSurvivesTheProcessBeingKilledRightAfterIt) {
  TempDir dir;
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // The child leaves only through _exit or the signal. A normal return would run the TempDir
  // destructor in the child and delete the folder that the parent is about to inspect. Codes 3 and
  // 4 tell a failed open from a failed flush.
  if (child == 0) {
    std::string error;
    auto store = SqliteStore::open(dir.path(), "murko", &error);
    if (!store) ::_exit(3);
    store->set("stock", 5000000001.0);
    store->set("restart_pos", 3);
    if (!store->flush()) ::_exit(4);
    store->set("stock", 1);  // never flushed
    ::raise(SIGKILL);
    ::_exit(5);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // An ordinary exit would mean the child never reached the kill, and the checks below would then
  // prove nothing about one.
  ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);
  ASSERT_EQ(WTERMSIG(status), SIGKILL);

  // The dead copy's lock is gone with it, and its WAL is recovered.
  auto store = openOrFail(dir.path());
  ASSERT_TRUE(store);
  EXPECT_EQ(store->number("stock"), 5000000001.0);
  EXPECT_EQ(store->number("restart_pos"), 3);
}

// Each case starts from a sound record of several pages, damages it while no store is open, and
// then opens it. The damaged bytes must survive under an aside name, the user must be told that
// name, and the fresh record must work and be accepted by the next open.
TEST(SqliteStore, AnUnreadableRecordIsKeptAsideAndANewOneStarts) {
  struct Case {
    const char* what;
    // Damages the record at `path`; returns the bytes expected in the aside file.
    std::function<std::string(const std::string& path)> damage;
  };
  // 400 keys of 65 to 67 bytes come to about 26,700 bytes before any values, well past the 8192
  // that the size check below asks for.
  auto realRecord = [](const std::string& dir) {
    auto store = openOrFail(dir);
    // Long keys spread the record over many pages.
    for (int i = 0; i < 400; ++i) store->set("key-" + std::to_string(i) + std::string(60, 'x'), i);
    EXPECT_TRUE(store->flush());
  };
  // Returns what is left after the cut, since that is what the aside file should hold.
  auto truncateTo = [](const std::string& path, std::uintmax_t size) {
    fs::resize_file(path, size);
    return readAll(path);
  };
  const std::vector<Case> cases = {
      {"a text file",
       [](const std::string& path) {
         std::string garbage = "this is not a database, just some text the player left here\n";
         // Six doublings turn the 60-byte line into 64 copies, 3840 bytes.
         for (int i = 0; i < 6; ++i) garbage += garbage;
         writeAll(path, garbage);
         // Gives this case a journal beside the record, which has to go aside together with it.
         writeAll(path + "-wal", "stale journal");
         return garbage;
       }},
      {"a database in a format SQLite does not know",
       [](const std::string& path) {
         std::string bytes = readAll(path);
         // The explicit length is needed: built from the literal alone, the string would end at
         // its first zero byte and be empty.
         bytes.replace(44, 4, std::string("\0\0\0\xff", 4));
         writeAll(path, bytes);
         return bytes;
       }},
      {"a database cut to half", [&](const std::string& path) { return truncateTo(path, fs::file_size(path) / 2); }},
      {"a database cut inside its first page", [&](const std::string& path) { return truncateTo(path, 60); }},
      {"a database with a page overwritten",
       [&](const std::string& path) {
         std::string bytes = readAll(path);
         // Spoils bytes 4104 to 8191 and leaves everything before them intact, so the start of the
         // file still looks like a proper database and the damage shows only further in.
         for (std::size_t i = 4096 + 8; i < 8192 && i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
         writeAll(path, bytes);
         return bytes;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    std::string path = dir.file("murko.sqlite");
    realRecord(dir.path());
    ASSERT_GT(fs::file_size(path), 8192u) << "the record should span several pages";
    std::string damaged = c.damage(path);
    // Read before the open, which is expected to move the journal away from this name.
    bool hadWal = fs::exists(path + "-wal");
    std::string wal = hadWal ? readAll(path + "-wal") : "";

    testing::internal::CaptureStderr();
    std::string error;
    auto store = SqliteStore::open(dir.path(), "murko", &error);
    std::string told = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(store) << error;

    auto aside = asideFiles(dir.path());
    ASSERT_FALSE(aside.empty());
    EXPECT_EQ(readAll(dir.file(aside[0])), damaged);
    if (hadWal) {
      EXPECT_EQ(readAll(dir.file(aside[0]) + "-wal"), wal);
      // A count of 2 would mean the journal is still linked under another name as well, such as
      // the record's old one, where SQLite would take it for the new record's journal.
      EXPECT_EQ(fs::hard_link_count(dir.file(aside[0]) + "-wal"), 1u);
    }
    EXPECT_NE(told.find("could not be read"), std::string::npos) << told;
    EXPECT_NE(told.find(aside[0]), std::string::npos) << told;

    EXPECT_TRUE(store->entries().empty());
    store->set("stock", 12);
    EXPECT_TRUE(store->flush());
    // Closes the store first, so that the reopening is not refused as a second copy.
    store.reset();
    auto again = openOrFail(dir.path());
    EXPECT_EQ(again->number("stock"), 12);
    EXPECT_EQ(asideFiles(dir.path()).size(), aside.size()) << "a good record is never moved aside";
  }
}

TEST(SqliteStore, AnEmptyFileIsANewRecordNotADamagedOne) {
  TempDir dir;
  // SQLite treats a file of zero bytes as an empty database, so this must pass without a word on
  // stderr and without an aside file.
  writeAll(dir.file("murko.sqlite"), "");
  testing::internal::CaptureStderr();
  auto store = openOrFail(dir.path());
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_TRUE(asideFiles(dir.path()).empty());
  store->set("stock", 1);
  EXPECT_TRUE(store->flush());
}

TEST(SqliteStore, ASecondCopyOnTheSameFolderIsRefusedUntilTheFirstCloses) {
  TempDir dir;
  auto first = openOrFail(dir.path());
  first->set("stock", 7);
  ASSERT_TRUE(first->flush());

  std::string error;
  // A folder in use is refused with a null store. That differs from a folder that cannot be used,
  // where open() returns a store that plays from memory with saving() false.
  auto second = SqliteStore::open(dir.path(), "murko", &error);
  EXPECT_FALSE(second);
  EXPECT_EQ(error, "murko: another copy of the game is using " + dir.path() + "; close it first");
  // A locked record must not be mistaken for a damaged one and moved from under the copy that is
  // using it.
  EXPECT_TRUE(asideFiles(dir.path()).empty());
  EXPECT_EQ(first->number("stock"), 7);

  first.reset();
  second = openOrFail(dir.path());
  ASSERT_TRUE(second);
  EXPECT_EQ(second->number("stock"), 7);
}

namespace {

// Caps the size any file of this process may grow to; even root is held to
// it, unlike to file modes. SIGXFSZ would kill the process, so it is ignored
// while the cap holds.
class FileSizeCap {
 public:
  explicit FileSizeCap(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    // Ignored before the cap is set, so no write can meet the cap while the signal still kills.
    // With the signal ignored, a write past the cap fails with an error that the store can handle.
    savedHandler_ = ::signal(SIGXFSZ, SIG_IGN);
    rlimit capped = saved_;
    // Only the soft limit is lowered. The hard limit stays, so the destructor may raise the soft
    // one again without privileges.
    capped.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &capped);
  }
  // Undoes the constructor in reverse: the cap is lifted before the signal gets its old handler
  // back.
  ~FileSizeCap() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    ::signal(SIGXFSZ, savedHandler_);
  }
  // Each copy would restore the limit and handler on its own, so the cap could end while another
  // copy still relies on it.
  FileSizeCap(const FileSizeCap&) = delete;
  FileSizeCap& operator=(const FileSizeCap&) = delete;

 private:
  rlimit saved_{};
  sighandler_t savedHandler_;
};

// A file that is missing counts as 0, so the journal files may or may not exist when the cap is
// computed.
std::uintmax_t sizeOr0(const std::string& path) {
  std::error_code ec;
  auto size = fs::file_size(path, ec);
  return ec ? 0 : size;
}

}  // namespace

TEST(SqliteStore, AFailedFlushChangesNothingOnDiskAndKeepsTheValuesForTheNext) {
  TempDir dir;
  std::string path = dir.file("murko.sqlite");
  auto store = openOrFail(dir.path());
  store->set("stock", 100);
  store->set("Next_Area_Jpn", 2);
  ASSERT_TRUE(store->flush());
  const auto before = onDisk(path);
  ASSERT_EQ(before.at("stock"), 100);

  bool first = false, second = false;
  std::string told;
  {
    // The cap is the size of the largest file the store has now. Writes inside that size still
    // succeed, so a flush can get part of the way before it fails, which is the case that must
    // leave the old rows intact.
    FileSizeCap cap(std::max({sizeOr0(path), sizeOr0(path + "-wal"), sizeOr0(path + "-shm")}));
    store->set("stock", 200);
    // Far more than fits in the space the files already have.
    for (int i = 0; i < 2000; ++i) store->set("filler-" + std::to_string(i) + std::string(100, 'f'), i);
    testing::internal::CaptureStderr();
    first = store->flush();
    // The second failure checks that the values are still pending and that the message is not
    // repeated.
    second = store->flush();
    told = testing::internal::GetCapturedStderr();
  }
  EXPECT_FALSE(first);
  EXPECT_FALSE(second);
  // Read through a separate connection, so it shows the committed rows: stock is still 100 here
  // while the store itself answers 200.
  EXPECT_EQ(onDisk(path), before);
  EXPECT_EQ(store->number("stock"), 200);
  EXPECT_NE(told.find("cannot save the record"), std::string::npos) << told;
  // The first and the last occurrence are the same place only if the text appears once.
  EXPECT_EQ(told.find("cannot save the record"), told.rfind("cannot save the record")) << "told once: " << told;

  // Room again: the kept values go out with the next flush.
  testing::internal::CaptureStderr();
  // Nothing is set again after the failures, so this flush can succeed in full only if the store
  // kept all the unsaved values. The last filler key is checked below for that reason.
  EXPECT_TRUE(store->flush());
  testing::internal::GetCapturedStderr();
  store.reset();
  auto reopened = openOrFail(dir.path());
  EXPECT_EQ(reopened->number("stock"), 200);
  EXPECT_EQ(reopened->number("filler-1999" + std::string(100, 'f')), 1999);
}

TEST(SqliteStore, NamesThatCouldChangeThePathAreRejected) {
  TempDir dir;
  // The length given with "mur\0ko" keeps the zero byte inside the name; without it the string
  // would be the acceptable "mur". The 65 letters are one more than the longest name accepted
  // further down.
  for (const std::string& name :
       std::vector<std::string>{"", ".", "..", "../murko", "a/b", "/etc/passwd", "murko.sqlite", "mur ko", "murko\n",
                                std::string("mur\0ko", 6), "file:murko", "体", std::string(65, 'a')}) {
    SCOPED_TRACE(name);
    std::string error;
    // A bad name gives no store at all, not one that plays from memory.
    EXPECT_FALSE(SqliteStore::open(dir.path(), name, &error));
    EXPECT_FALSE(error.empty());
  }
  EXPECT_TRUE(fs::is_empty(dir.path())) << "a rejected name creates no file";
  for (const std::string& name : std::vector<std::string>{"murko", "Save_2-b", std::string(64, 'a')}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(openOrFail(dir.path(), name));
    EXPECT_TRUE(fs::exists(dir.file(name + ".sqlite")));
  }
}

TEST(SqliteStore, MakesAMissingFolderPrivateAndReportsOneItCannotMake) {
  TempDir dir;
  // Three levels are missing, so making only the last folder would not be enough.
  std::string nested = dir.file("a/b/murko");
  {
    auto store = openOrFail(nested);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->path(), nested + "/murko.sqlite");
  }
  struct stat st {};
  ASSERT_EQ(::stat(nested.c_str(), &st), 0);
  // The mask keeps just the permission bits: all rights for the owner and none for anyone else.
  EXPECT_EQ(st.st_mode & 0777, 0700u);

  // A plain file in the way stops even root: the game plays from memory.
  writeAll(dir.file("file"), "x");
  std::string error;
  testing::internal::CaptureStderr();
  auto unsaved = SqliteStore::open(dir.file("file/murko"), "murko", &error);
  testing::internal::GetCapturedStderr();
  ASSERT_TRUE(unsaved);
  EXPECT_FALSE(unsaved->saving());
  EXPECT_NE(error.find("cannot make the folder"), std::string::npos) << error;
  testing::internal::CaptureStderr();
  // An empty folder name is handled like an unusable folder: there is a store, but it does not
  // save.
  unsaved = SqliteStore::open("", "murko", &error);
  testing::internal::GetCapturedStderr();
  ASSERT_TRUE(unsaved);
  EXPECT_FALSE(unsaved->saving());
  EXPECT_FALSE(error.empty());
}

// The environment belongs to the whole process, so both variables are saved first and put back at
// the end. The checks in between are EXPECT rather than ASSERT, so a failure cannot skip the
// restoring.
TEST(SqliteStore, DefaultFolderFollowsXdgDataHomeThenHome) {
  struct Saved {
    const char* name;
    std::optional<std::string> value;
  };
  std::vector<Saved> saved;
  for (const char* name : {"XDG_DATA_HOME", "HOME"}) {
    const char* v = std::getenv(name);
    // Copied into a string because the pointer from getenv may no longer be valid after setenv. An
    // empty optional records that the variable was unset, which is not the same as set to nothing.
    saved.push_back({name, v ? std::optional<std::string>(v) : std::nullopt});
  }
  struct Case {
    const char* xdg;
    const char* home;
    const char* expected;
  };
  // Only an absolute XDG_DATA_HOME is used. Unset, empty and relative values all fall back to
  // .local/share under HOME.
  const Case cases[] = {
      {"/x/data", "/home/p", "/x/data/murko"},
      {nullptr, "/home/p", "/home/p/.local/share/murko"},
      {"", "/home/p", "/home/p/.local/share/murko"},
      {"relative/data", "/home/p", "/home/p/.local/share/murko"},
  };
  for (const Case& c : cases) {
    c.xdg ? ::setenv("XDG_DATA_HOME", c.xdg, 1) : ::unsetenv("XDG_DATA_HOME");
    c.home ? ::setenv("HOME", c.home, 1) : ::unsetenv("HOME");
    EXPECT_EQ(SqliteStore::defaultDataDir(), c.expected) << (c.xdg ? c.xdg : "(unset)");
  }
  for (const Saved& s : saved) s.value ? ::setenv(s.name, s.value->c_str(), 1) : ::unsetenv(s.name);
}

namespace {

// Makes a database of another program at `path`; returns its bytes.
std::string foreignDatabase(const std::string& path, const char* sql) {
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
  // Closed before the file is read, so the bytes returned are the finished database.
  sqlite3_close(db);
  return readAll(path);
}

}  // namespace

TEST(SqliteStore, AnotherProgramsDatabaseIsKeptAsideUnchanged) {
  // The cases come ever closer to a real record: no table called record, one with other columns,
  // and finally the right table with a stranger beside it. The last shows that finding a fitting
  // record table is not enough to claim the file.
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"other tables", "CREATE TABLE scores (name TEXT, points INTEGER); INSERT INTO scores VALUES ('ann', 3);"},
      {"a table record of its own",
       "CREATE TABLE record (id INTEGER PRIMARY KEY, note TEXT); INSERT INTO record VALUES (1, 'mine');"},
      {"our table and more",
       "CREATE TABLE record (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
       "CREATE TABLE extra (x); INSERT INTO record VALUES ('stock', 9);"},
  };
  for (auto& [what, sql] : cases) {
    SCOPED_TRACE(what);
    TempDir dir;
    std::string path = dir.file("murko.sqlite");
    std::string bytes = foreignDatabase(path, sql);
    testing::internal::CaptureStderr();
    auto store = openOrFail(dir.path());
    std::string told = testing::internal::GetCapturedStderr();
    auto aside = asideFiles(dir.path(), "foreign");
    // Exactly one, under the label foreign: the database is sound, so it must not be filed as
    // corrupt.
    ASSERT_EQ(aside.size(), 1u) << told;
    EXPECT_EQ(readAll(dir.file(aside[0])), bytes) << "never written into";
    EXPECT_NE(told.find("another program's database"), std::string::npos) << told;
    EXPECT_TRUE(store->entries().empty());
    store->set("stock", 4);
    EXPECT_TRUE(store->flush());
    EXPECT_EQ(onDisk(path).at("stock"), 4);
  }
}

TEST(SqliteStore, SomethingThatIsNotAFileInTheRecordsPlaceIsKeptAside) {
  struct Case {
    const char* what;
    std::function<void(const std::string& path)> make;
  };
  // An ordinary open for reading would wait on a FIFO until a writer came, and would follow a link
  // to whatever it names. So the kind of entry has to be known before it is opened as a record.
  const std::vector<Case> cases = {
      {"a folder",
       [](const std::string& path) {
         fs::create_directory(path);
         writeAll(path + "/inside", "x");
       }},
      {"a FIFO", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }},
      {"a dangling link", [](const std::string& path) { fs::create_symlink(path + ".gone", path); }},
      {"a link to a folder",
       [](const std::string& path) {
         fs::create_directory(path + ".dir");
         fs::create_symlink(path + ".dir", path);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    std::string path = dir.file("murko.sqlite");
    c.make(path);
    // symlink_status looks at the entry itself. Following the link would report the dangling one
    // as missing and the other as a folder, and the comparison after the open would not show that
    // the link itself was kept.
    auto type = fs::symlink_status(path).type();
    testing::internal::CaptureStderr();
    auto store = openOrFail(dir.path());
    std::string told = testing::internal::GetCapturedStderr();
    auto aside = asideFiles(dir.path(), "notafile");
    ASSERT_EQ(aside.size(), 1u) << told;
    EXPECT_EQ(fs::symlink_status(dir.file(aside[0])).type(), type) << "kept as it was";
    store->set("stock", 5);
    EXPECT_TRUE(store->flush());
    EXPECT_EQ(onDisk(path).at("stock"), 5);
  }

  // A link to a record is followed, not moved.
  TempDir dir;
  {
    auto store = openOrFail(dir.path());
    store->set("stock", 6);
    store->flush();
  }
  // The store is closed by now, so the record can be renamed without leaving an open journal under
  // the old name.
  fs::rename(dir.file("murko.sqlite"), dir.file("real.sqlite"));
  fs::create_symlink(dir.file("real.sqlite"), dir.file("murko.sqlite"));
  EXPECT_EQ(openOrFail(dir.path())->number("stock"), 6);
  EXPECT_TRUE(asideFiles(dir.path(), "notafile").empty());
}

TEST(SqliteStore, AFolderOrDiskThatCannotBeUsedPlaysFromMemoryAndSaysSoOnce) {
  struct Case {
    const char* what;
    // Returns the data folder to open.
    std::function<std::string(const TempDir& dir)> make;
  };
  const std::vector<Case> cases = {
      {"a folder that cannot be written", [](const TempDir&) { return std::string("/proc/self"); }},
      {"an I/O error reading the record",
       [](const TempDir& dir) {
         // Reading the start of this process's memory fails with EIO.
         fs::create_symlink("/proc/self/mem", dir.file("murko.sqlite"));
         return dir.path();
       }},
      {"a full disk at launch", [](const TempDir& dir) { return dir.path(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    std::string folder = c.make(dir);
    std::unique_ptr<SqliteStore> store;
    std::string error, told;
    bool flushed = true;
    {
      // Optional so that the cap exists in one case only, and emplaced because a FileSizeCap
      // cannot be copied. The block lifts it before the checks, which may need to write their own
      // failure text.
      std::optional<FileSizeCap> full;
      // Room for what stderr is told, not for a page of the record.
      if (std::string(c.what) == "a full disk at launch") full.emplace(1024);
      testing::internal::CaptureStderr();
      store = SqliteStore::open(folder, "murko", &error);
      ASSERT_TRUE(store);
      store->set("stock", 3);
      // The second flush runs only if the first fails, so a store that cannot save is asked twice
      // and must still have spoken once.
      flushed = store->flush() || store->flush();
      told = testing::internal::GetCapturedStderr();
    }
    EXPECT_FALSE(store->saving()) << error;
    EXPECT_FALSE(flushed);
    EXPECT_EQ(store->number("stock"), 3);
    const std::string notSaved = "progress will not be saved";
    EXPECT_NE(told.find(notSaved), std::string::npos) << told;
    EXPECT_EQ(told.find(notSaved), told.rfind(notSaved)) << "said once: " << told;
    // That wording belongs to a store that was saving and then failed a flush. One that never
    // could save has already said so at launch.
    EXPECT_EQ(told.find("cannot save"), std::string::npos) << told;
  }
}

TEST(SqliteStore, AJournalLeftWithoutItsRecordNeverReachesANewOne) {
  // The states a kill can leave while a record goes aside: its WAL still
  // under the old name as well (a second link), or only there (no links).
  for (bool linked : {true, false}) {
    SCOPED_TRACE(linked ? "linked" : "renamed");
    TempDir dir;
    std::string path = dir.file("murko.sqlite");
    {
      auto store = openOrFail(dir.path());
      store->set("stock", 77);
      store->flush();
      // A copy of the files while the WAL still holds the flush.
      fs::copy_file(path, dir.file("copy"));
      // Taken while the store is open because closing the last connection normally folds the WAL
      // into the record and deletes it.
      fs::copy_file(path + "-wal", dir.file("copy-wal"));
    }
    fs::remove(path + "-shm");
    // From here the copies stand in for a move that was cut short: the record is already aside,
    // its WAL sits under the old name, and the original is removed so that the next open has to
    // start a new record.
    fs::rename(dir.file("copy"), dir.file("murko.sqlite.corrupt-1"));
    fs::rename(dir.file("copy-wal"), path + "-wal");
    std::string wal = readAll(path + "-wal");
    if (linked) fs::create_hard_link(path + "-wal", dir.file("murko.sqlite.corrupt-1-wal"));
    fs::remove(path);

    testing::internal::CaptureStderr();
    auto store = openOrFail(dir.path());
    testing::internal::GetCapturedStderr();
    // SQLite pairs a WAL with a database by file name alone, so a new murko.sqlite could otherwise
    // take in the stock of 77 from its predecessor.
    EXPECT_FALSE(store->has("stock")) << "the old WAL was replayed onto the new record";
    // In the linked state the aside name already holds the journal, so the old name may simply go.
    // In the renamed state the old name is the only one, so the journal must turn up under an
    // orphan name; an empty result means it was lost.
    std::string kept = linked ? dir.file("murko.sqlite.corrupt-1-wal") : "";
    for (const auto& entry : fs::directory_iterator(dir.path()))
      if (entry.path().string().find(".orphan-") != std::string::npos) kept = entry.path().string();
    ASSERT_FALSE(kept.empty());
    EXPECT_EQ(readAll(kept), wal);
  }
}

namespace {

// A missing file gives an empty string, which lets a journal that does not exist be compared
// before and after like any other.
std::string bytesOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

// A disk that takes no write at launch: the stored record is still the
// player's progress, read without a byte written, its journal included when
// a killed game left its last saves there.
TEST(SqliteStore, AStoredRecordOnAFullDiskIsPlayedAndNeverWritten) {
  for (bool killed : {false, true}) {
    SCOPED_TRACE(killed ? "its last saves in the journal of a killed game" : "closed cleanly");
    TempDir dir;
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      std::string error;
      auto store = SqliteStore::open(dir.path(), "murko", &error);
      if (!store) ::_exit(3);
      store->set("stock", 700);
      if (!store->flush()) ::_exit(4);
      // A second flush with a new value: a reader that stopped at an earlier save would show 700
      // instead of 777.
      store->set("stock", 777);
      if (!store->flush()) ::_exit(4);
      // Dies before the store closes, which leaves the WAL behind. The other run closes it
      // explicitly, since _exit runs no destructors.
      if (killed) ::raise(SIGKILL);
      store.reset();
      ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Confirms the setup: a journal with content must exist in the killed run and only there.
    ASSERT_EQ(killed, fs::exists(dir.file("murko.sqlite-wal")) && fs::file_size(dir.file("murko.sqlite-wal")) > 0);
    const std::string record = bytesOf(dir.file("murko.sqlite")), journal = bytesOf(dir.file("murko.sqlite-wal"));

    std::unique_ptr<SqliteStore> store;
    std::string error, told;
    {
      FileSizeCap full(1024);  // room for what stderr is told only
      testing::internal::CaptureStderr();
      store = SqliteStore::open(dir.path(), "murko", &error);
      ASSERT_TRUE(store);
      EXPECT_EQ(store->number("stock"), 777);
      store->set("stock", 778);
      // The new value lives in memory, so 778 can be read back, but the flush has to report that
      // it was not saved.
      EXPECT_FALSE(store->flush());
      told = testing::internal::GetCapturedStderr();
    }
    EXPECT_FALSE(store->saving());
    EXPECT_EQ(store->number("stock"), 778);
    store.reset();
    EXPECT_NE(told.find("with the record as it was stored"), std::string::npos) << told;
    // The 777 came from the journal in the killed run, so the message must not say that the last
    // saves were left out.
    EXPECT_EQ(told.find("without its last saves"), std::string::npos) << told;
    EXPECT_EQ(bytesOf(dir.file("murko.sqlite")), record);
    EXPECT_EQ(bytesOf(dir.file("murko.sqlite-wal")), journal);
    // What it played on was 777, as stored.
    FileSizeCap full(1024);
    testing::internal::CaptureStderr();
    auto again = SqliteStore::open(dir.path(), "murko", &error);
    told = testing::internal::GetCapturedStderr();
    EXPECT_EQ(again->number("stock"), 777) << told;
  }
}
