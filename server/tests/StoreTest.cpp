#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

#include "PgStore.hpp"
#include "SqliteStore.hpp"
#include "StoreEngines.hpp"

using murko_server::Store;

namespace {

// Every case runs on both engines: the embedded one and the shared one.
class StoreTest : public ::testing::TestWithParam<const char*> {
 protected:
  StoreEngine engine{GetParam()};
};

std::int64_t now() {
  using namespace std::chrono;
  return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

TEST_P(StoreTest, InstallReportsAreRowsOfTheirOwnWithTheTimeTheyCame) {
  auto store = engine.open();
  std::int64_t before = now();
  EXPECT_TRUE(store->addInstall(17, 1));
  EXPECT_TRUE(store->addInstall(17, 1));  // the same report twice is two installs
  EXPECT_TRUE(store->addInstall(999999999, 2));
  EXPECT_EQ(store->installs(), 3);
  EXPECT_EQ(engine.rows("SELECT ram, os FROM installs ORDER BY id"), "17 1\n17 1\n999999999 2\n");
  std::int64_t at = std::stoll(engine.rows("SELECT MIN(received_at) FROM installs"));
  EXPECT_GE(at, before);
  EXPECT_LE(at, now());
  EXPECT_EQ(store->registrations(), 0);
}

TEST_P(StoreTest, ARegistrationSeenAgainUpdatesItsOneRowAndKeepsItsFirstTime) {
  auto store = engine.open();
  EXPECT_TRUE(store->putRegistration("0a1b2c", "xq-murko", "1", "development"));
  EXPECT_TRUE(store->putRegistration("ffee", "xq-murko", "1", "production"));
  EXPECT_TRUE(store->putRegistration("0a1b2c", "xq-other", "2", "production"));
  EXPECT_EQ(store->registrations(), 2);
  EXPECT_EQ(
      engine.rows("SELECT registration_id, app_id, client_id, apn_div FROM registrations ORDER BY registration_id"),
      "0a1b2c xq-other 2 production\nffee xq-murko 1 production\n");
  EXPECT_EQ(engine.rows("SELECT COUNT(*) FROM registrations WHERE first_at <= updated_at AND first_at > 0"), "2\n");
  EXPECT_EQ(store->installs(), 0);
}

TEST_P(StoreTest, ValuesAreStoredAsTheyCameAndNeverReadAsSql) {
  auto store = engine.open();
  const std::string hostile[] = {"a'b", "x'); DROP TABLE registrations; --", "\"quoted\"", "日本", "back\\slash"};
  for (const std::string& id : hostile) EXPECT_TRUE(store->putRegistration(id, id, id, id)) << id;
  EXPECT_EQ(store->registrations(), static_cast<std::int64_t>(std::size(hostile)));
  for (const std::string& id : hostile) {
    std::string quoted;
    for (char c : id) quoted += c == '\'' ? std::string("''") : std::string(1, c);
    EXPECT_EQ(engine.rows("SELECT apn_div FROM registrations WHERE registration_id = '" + quoted + "'"), id + "\n");
  }
}

TEST_P(StoreTest, ConcurrentWritesAreEachStoredAndOneIdStaysOneRow) {
  auto store = engine.open();
  constexpr int kThreads = 16, kEach = 40;
  std::atomic<int> failed{0};
  std::vector<std::thread> threads;
  threads.reserve(kThreads);
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < kEach; ++i) {
        if (!store->addInstall(t * 1000 + i, 1 + i % 2)) ++failed;
        // Every thread stores the same id, and one of three others.
        if (!store->putRegistration("same", "xq-murko", std::to_string(t), "production")) ++failed;
        if (!store->putRegistration("id" + std::to_string(i % 3), "xq-murko", "1", "production")) ++failed;
      }
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(failed.load(), 0);
  EXPECT_EQ(store->installs(), kThreads * kEach);
  EXPECT_EQ(engine.rows("SELECT COUNT(DISTINCT ram) FROM installs"), std::to_string(kThreads * kEach) + "\n");
  EXPECT_EQ(store->registrations(), 4);
  EXPECT_EQ(engine.rows("SELECT COUNT(*) FROM registrations WHERE registration_id = 'same'"), "1\n");
}

TEST_P(StoreTest, TheSchemaIsMadeByNumberedStepsOnceWhoeverOpensIt) {
  // Four stores opening a new database at once, as servers started together do.
  std::vector<std::unique_ptr<Store>> stores(4);
  std::vector<std::string> errors(stores.size());
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < stores.size(); ++i) {
    threads.emplace_back([&, i] {
      try {
        stores[i] = engine.open();
      } catch (const std::exception& e) { errors[i] = e.what(); }
    });
  }
  for (auto& t : threads) t.join();
  for (std::size_t i = 0; i < stores.size(); ++i) {
    ASSERT_TRUE(stores[i]) << errors[i];
    EXPECT_TRUE(stores[i]->addInstall(static_cast<std::int64_t>(i), 1));
  }
  int newest = engine.postgres() ? murko_server::PgStore::schemaVersion() : murko_server::SqliteStore::schemaVersion();
  EXPECT_EQ(engine.rows("SELECT COUNT(*), MIN(version), MAX(version) FROM schema_migrations"),
            std::to_string(newest) + " 1 " + std::to_string(newest) + "\n");
  stores.clear();
  auto again = engine.open();
  EXPECT_EQ(again->installs(), 4);
  EXPECT_EQ(engine.rows("SELECT COUNT(*) FROM schema_migrations"), std::to_string(newest) + "\n");
  EXPECT_EQ(again->engine(), GetParam());
  EXPECT_TRUE(again->healthy());
}

TEST_P(StoreTest, AReaderFindsNoStoreAnErrorAndMakesNothing) {
  try {
    engine.open(false);
    ADD_FAILURE() << "a reader opened a store that was never made";
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find(engine.postgres() ? "no murko-server tables in" : "no database in "),
              std::string::npos)
        << e.what();
  }
  if (engine.postgres()) {
    EXPECT_EQ(engine.rows("SELECT COUNT(*) FROM pg_tables WHERE schemaname = 'public'"), "0\n");
  } else {
    EXPECT_FALSE(std::filesystem::exists(engine.options().dataDir));
  }
  // Once made, a reader counts what a writer stored.
  {
    auto writer = engine.open();
    writer->addInstall(1, 1);
    writer->putRegistration("r", "xq-murko", "1", "production");
  }
  auto reader = engine.open(false);
  EXPECT_EQ(reader->installs(), 1);
  EXPECT_EQ(reader->registrations(), 1);
}

INSTANTIATE_TEST_SUITE_P(Engines, StoreTest, ::testing::ValuesIn(kEngines),
                         [](const auto& info) { return std::string(info.param); });

// Files made before the schema had numbered steps hold the tables and no
// schema_migrations; they open with their rows, taken as being at step 1.
TEST(SqliteStoreFile, AFileFromBeforeNumberedStepsOpensWithItsRowsAtStepOne) {
  StoreEngine engine("sqlite");
  std::filesystem::create_directories(engine.options().dataDir);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((engine.options().dataDir + "/murko-server.sqlite3").c_str(), &db), SQLITE_OK);
  ASSERT_EQ(
      sqlite3_exec(db,
                   "PRAGMA journal_mode = WAL;"
                   "CREATE TABLE IF NOT EXISTS installs (id INTEGER PRIMARY KEY, ram INTEGER NOT NULL,"
                   "  os INTEGER NOT NULL, received_at INTEGER NOT NULL);"
                   "CREATE TABLE IF NOT EXISTS registrations (registration_id TEXT PRIMARY KEY,"
                   "  app_id TEXT NOT NULL, client_id TEXT NOT NULL, apn_div TEXT NOT NULL,"
                   "  first_at INTEGER NOT NULL, updated_at INTEGER NOT NULL);"
                   "INSERT INTO installs (ram, os, received_at) VALUES (5, 2, 1700000000);"
                   "INSERT INTO registrations VALUES ('old', 'xq-murko', '1', 'production', 1700000000, 1700000001);",
                   nullptr, nullptr, nullptr),
      SQLITE_OK);
  sqlite3_close(db);

  // A reader counts it as it is and adds nothing.
  EXPECT_EQ(engine.open(false)->installs(), 1);
  EXPECT_EQ(engine.rows("SELECT COUNT(*) FROM sqlite_master WHERE name = 'schema_migrations'"), "0\n");

  auto store = engine.open();
  EXPECT_EQ(engine.rows("SELECT version FROM schema_migrations"), "1\n");
  EXPECT_EQ(store->installs(), 1);
  EXPECT_TRUE(store->putRegistration("old", "xq-murko", "1", "development"));
  EXPECT_EQ(engine.rows("SELECT apn_div, first_at FROM registrations"), "development 1700000000\n");
}

// The address names a password only to connect; no message repeats it.
TEST(PgAddress, PasswordsNeverShowInMessages) {
  struct Case {
    const char* address;
    const char* shown;
  } cases[] = {
      {"postgresql://murko:s3cret@db.example/murko", "postgresql://murko:***@db.example/murko"},
      {"postgres://murko:p%40ss@db:5433/murko?sslmode=require", "postgres://murko:***@db:5433/murko?sslmode=require"},
      {"postgresql:///murko?host=/run/pg&password=s3cret&user=m",
       "postgresql:///murko?host=/run/pg&password=***&user=m"},
      {"postgresql://db.example/murko?password=s3cret", "postgresql://db.example/murko?password=***"},
      {"postgresql://murko@db.example/murko", "postgresql://murko@db.example/murko"},
      {"postgresql:///murko?host=/run/pg", "postgresql:///murko?host=/run/pg"},
  };
  for (const Case& c : cases) EXPECT_EQ(murko_server::redactedAddress(c.address), c.shown) << c.address;

  // A server that cannot be reached is named without the password.
  try {
    murko_server::openStore({"", "postgresql://murko:s3cret@127.0.0.1:1/murko?connect_timeout=2", true});
    ADD_FAILURE() << "connected to nothing";
  } catch (const std::exception& e) {
    EXPECT_EQ(std::string(e.what()).find("s3cret"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("murko:***@127.0.0.1"), std::string::npos) << e.what();
  }
}

// While the database is away every call says so at once, and the first call
// after it is back is served on a new connection, in the same store.
TEST(PgStorePool, ADatabaseAwayFailsEveryCallAndTheStoreServesAgainWhenItIsBack) {
  StoreEngine engine("postgresql");
  auto store = engine.open();
  std::vector<std::string> reasons;
  store->setErrorSink([&reasons](const std::string& why) { reasons.push_back(why); });
  ASSERT_TRUE(store->addInstall(1, 1));
  ASSERT_TRUE(engine.cluster().stop());
  EXPECT_FALSE(store->addInstall(2, 1));
  EXPECT_FALSE(store->putRegistration("r", "xq-murko", "1", "production"));
  // Each failed write says why, in the database's words.
  ASSERT_EQ(reasons.size(), 2u);
  for (const std::string& why : reasons) {
    EXPECT_FALSE(why.empty());
    EXPECT_EQ(why.find('\n'), std::string::npos) << why;
  }
  EXPECT_FALSE(store->healthy());
  EXPECT_EQ(store->installs(), -1);
  EXPECT_EQ(store->registrations(), -1);
  EXPECT_EQ(store->poolUse().inUse, 0);
  ASSERT_TRUE(engine.cluster().start());
  EXPECT_TRUE(store->healthy());
  EXPECT_TRUE(store->addInstall(3, 1));
  EXPECT_TRUE(store->putRegistration("r", "xq-murko", "1", "production"));
  EXPECT_EQ(engine.rows("SELECT ram FROM installs ORDER BY id"), "1\n3\n");
  EXPECT_EQ(reasons.size(), 2u);
  store->setErrorSink({});
}

// A pool of three serves ten threads at once, with never more than three
// connections to the database.
TEST(PgStorePool, ThePoolHasAFixedSizeAndCallersWaitForAFreeConnection) {
  StoreEngine engine("postgresql");
  auto options = engine.options();
  options.poolSize = 3;
  auto store = murko_server::openStore(options);
  EXPECT_EQ(store->poolUse().size, 3);
  std::atomic<int> failed{0}, most{0};
  std::vector<std::thread> threads;
  threads.reserve(10);
  for (int t = 0; t < 10; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 30; ++i) {
        if (!store->addInstall(t * 100 + i, 1)) ++failed;
        int now = store->poolUse().inUse;
        for (int seen = most; now > seen && !most.compare_exchange_weak(seen, now);) {}
      }
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(failed.load(), 0);
  EXPECT_EQ(store->installs(), 300);
  EXPECT_LE(most.load(), 3);
  EXPECT_EQ(store->poolUse().inUse, 0);
  EXPECT_EQ(engine.rows("SELECT COUNT(*) <= 3 FROM pg_stat_activity WHERE application_name = 'murko-server'"), "t\n");
  EXPECT_EQ(store->engine(), "postgresql");
}
