#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "ServerFixture.hpp"
#include "ServerProcess.hpp"
#include "StoreEngines.hpp"

namespace {

using namespace std::chrono_literals;

struct Answer {
  int status;        // -1: no answer at all
  std::int64_t ram;  // an install report's, else -1
  std::string id;    // a registration's
};

constexpr int kIds = 25;

// Clients each on a connection of its own to one of the ports, in turn, until
// told to stop or `each` requests are done: install reports whose ram no
// other request has, and registrations of a few ids that every client shares.
class Burst {
 public:
  Burst(std::vector<int> ports, int clients, int each) {
    for (int t = 0; t < clients; ++t) {
      threads_.emplace_back([this, t, each, port = ports[static_cast<std::size_t>(t) % ports.size()]] {
        httplib::Client client("127.0.0.1", port);
        client.set_keep_alive(true);
        client.set_connection_timeout(5);
        client.set_read_timeout(10);
        std::vector<Answer> mine;
        for (int i = 0; i < each && !stop_; ++i) {
          Answer a{-1, -1, {}};
          std::string target;
          if (i % 2 == 0) {
            a.ram = std::int64_t{t} * 1000000 + i;
            target = "/install/murko_install.php?ram=" + std::to_string(a.ram) + "&os=" + std::to_string(1 + i % 4 / 2);
          } else {
            a.id = "id" + std::to_string(i / 2 % kIds);
            target = "/APN/regist.php?registration_id=" + a.id + "&app_id=xq-murko&client_id=" + std::to_string(t) +
                     "&apn_div=production";
          }
          auto res = client.Get(target.c_str());
          a.status = res ? res->status : -1;
          mine.push_back(a);
          ++sent_;
          // A server that is gone refuses at once; no need to spin on it.
          if (!res) std::this_thread::sleep_for(5ms);
        }
        std::lock_guard<std::mutex> lock(mutex_);
        answers_.insert(answers_.end(), mine.begin(), mine.end());
      });
    }
  }
  ~Burst() { finish(); }
  int sent() const { return sent_; }
  // Stops the clients after their current request.
  const std::vector<Answer>& finish() {
    stop_ = true;
    return wait();
  }
  // Lets every client send all its requests.
  const std::vector<Answer>& wait() {
    for (auto& t : threads_)
      if (t.joinable()) t.join();
    return answers_;
  }

 private:
  std::atomic<bool> stop_{false};
  std::atomic<int> sent_{0};
  std::mutex mutex_;
  std::vector<Answer> answers_;
  std::vector<std::thread> threads_;
};

// Every report answered 200 is one row; one that was refused is at most one.
// Every registration answered 200 is there, each id once.
void expectEveryAnsweredWriteStoredOnce(const StoreEngine& engine, const std::vector<Answer>& answers) {
  std::map<std::int64_t, int> rows;
  std::istringstream lines(engine.rows("SELECT ram, COUNT(*) FROM installs GROUP BY ram"));
  for (std::int64_t ram, n; lines >> ram >> n;) rows[ram] = static_cast<int>(n);
  std::set<std::string> stored;
  std::istringstream ids(engine.rows("SELECT registration_id FROM registrations"));
  for (std::string id; ids >> id;) stored.insert(id);
  EXPECT_EQ(engine.rows("SELECT COUNT(*) FROM registrations"), std::to_string(stored.size()) + "\n");
  int lost = 0, doubled = 0;
  for (const Answer& a : answers) {
    if (a.ram >= 0) {
      int n = rows.count(a.ram) ? rows[a.ram] : 0;
      if (a.status == 200 && n != 1) ++lost;
      if (n > 1) ++doubled;
    } else if (a.status == 200 && !stored.count(a.id)) {
      ++lost;
    }
  }
  EXPECT_EQ(lost, 0);
  EXPECT_EQ(doubled, 0);
  EXPECT_LE(stored.size(), static_cast<std::size_t>(kIds));
}

std::map<int, int> statuses(const std::vector<Answer>& answers) {
  std::map<int, int> out;
  for (const Answer& a : answers) ++out[a.status];
  return out;
}

std::string stats(const StoreEngine& engine) {
  return run(shellQuoted(MURKO_SERVER_BINARY) + " --stats " +
             (engine.postgres() ? "--database " + shellQuoted(engine.cluster().address())
                                : "--data " + shellQuoted(engine.options().dataDir)))
      .out;
}

class ServerProcessTest : public ::testing::TestWithParam<const char*> {
 protected:
  StoreEngine engine{GetParam()};
};

}  // namespace

TEST_P(ServerProcessTest, AServerKilledMidBurstLosesNothingItAnswered) {
  auto server = std::make_unique<ServerProcess>(engine.serverArguments());
  ASSERT_GT(server->port(), 0);
  Burst burst({server->port()}, 8, 1000000);
  auto deadline = std::chrono::steady_clock::now() + 20s;
  while (burst.sent() < 400 && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(5ms);
  server->kill9();
  const auto& answers = burst.finish();
  auto counts = statuses(answers);
  EXPECT_GE(counts[200], 400);
  expectEveryAnsweredWriteStoredOnce(engine, answers);
  // The next server opens the same store and carries on.
  ServerProcess next(engine.serverArguments());
  ASSERT_GT(next.port(), 0);
  httplib::Client client("127.0.0.1", next.port());
  auto res = client.Get("/install/murko_install.php?ram=1&os=1");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
}

TEST_P(ServerProcessTest, StatsOfAStoreNeverMadeIsAnErrorAndMakesNothing) {
  std::string args = engine.postgres() ? "--database " + shellQuoted(engine.cluster().address())
                                       : "--data " + shellQuoted(engine.options().dataDir);
  Ran r = run(shellQuoted(MURKO_SERVER_BINARY) + " --stats " + args + " 2>&1");
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.out.find(engine.postgres() ? "no murko-server tables in postgresql:///murko" : "no database in "),
            std::string::npos)
      << r.out;
  if (engine.postgres()) {
    EXPECT_EQ(engine.rows("SELECT COUNT(*) FROM pg_tables WHERE schemaname = 'public'"), "0\n");
  } else {
    EXPECT_FALSE(std::filesystem::exists(engine.options().dataDir));
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, ServerProcessTest, ::testing::ValuesIn(kEngines),
                         [](const auto& info) { return std::string(info.param); });

TEST(SharedDatabase, TwoServersOnOneDatabaseStoreEveryAnsweredReportOnce) {
  StoreEngine engine("postgresql");
  ServerProcess first(engine.serverArguments()), second(engine.serverArguments());
  ASSERT_GT(first.port(), 0);
  ASSERT_GT(second.port(), 0);
  Burst burst({first.port(), second.port()}, 16, 300);
  const auto& answers = burst.wait();
  auto counts = statuses(answers);
  EXPECT_EQ(counts[200], 16 * 300) << "other answers: " << answers.size() - counts[200];
  expectEveryAnsweredWriteStoredOnce(engine, answers);
  EXPECT_EQ(engine.rows("SELECT COUNT(*) FROM installs"), std::to_string(16 * 150) + "\n");
  EXPECT_EQ(engine.rows("SELECT COUNT(*) FROM registrations"), std::to_string(kIds) + "\n");
  // Any server's --stats counts the one database.
  EXPECT_EQ(stats(engine), "installs 2400\nregistrations 25\n");
  EXPECT_EQ(first.stop(), 0);
  EXPECT_EQ(stats(engine), "installs 2400\nregistrations 25\n");
  EXPECT_EQ(second.stop(), 0);
}

TEST(SharedDatabase, ADatabaseAwayMidBurstGets503sThenServesAgainWithoutARestart) {
  StoreEngine engine("postgresql");
  ServerProcess server(engine.serverArguments());
  ASSERT_GT(server.port(), 0);
  Burst burst({server.port()}, 8, 1000000);
  std::this_thread::sleep_for(300ms);
  ASSERT_TRUE(engine.cluster().stop());
  // Pages need no database.
  httplib::Client client("127.0.0.1", server.port());
  auto page = client.Get("/ad/murko/murko_fotter.php?app_id=49&v_no=1.1.0");
  ASSERT_TRUE(page);
  EXPECT_EQ(page->status, 200);
  auto away = client.Get("/install/murko_install.php?ram=999000005&os=1");
  ASSERT_TRUE(away);
  EXPECT_EQ(away->status, 503);
  std::this_thread::sleep_for(500ms);
  ASSERT_TRUE(engine.cluster().start());
  // Served again within a few seconds, by the same process.
  int status = 0;
  for (int i = 0; i < 100 && status != 200; ++i) {
    auto res = client.Get("/install/murko_install.php?ram=999000006&os=1");
    status = res ? res->status : -1;
    if (status != 200) std::this_thread::sleep_for(50ms);
  }
  EXPECT_EQ(status, 200);
  std::this_thread::sleep_for(300ms);
  const auto& answers = burst.finish();
  auto counts = statuses(answers);
  EXPECT_GT(counts[503], 0);
  EXPECT_GT(counts[200], 0);
  EXPECT_EQ(counts[200] + counts[503], static_cast<int>(answers.size())) << "answers neither 200 nor 503";
  // The burst's last answers came after the database was back.
  expectEveryAnsweredWriteStoredOnce(engine, answers);
  EXPECT_EQ(server.stop(), 0);
}

// A database that stops answering without refusing anything (a hung machine,
// a cut network) costs each write its deadline and a 503, never the server:
// pages are answered meanwhile, and writes again once it answers.
TEST(SharedDatabase, ADatabaseThatStopsAnsweringCostsWritesA503NotTheServer) {
  StoreEngine engine("postgresql");
  ServerProcess server(engine.serverArguments());
  ASSERT_GT(server.port(), 0);
  Burst burst({server.port()}, 4, 1000000);
  std::this_thread::sleep_for(200ms);
  ASSERT_TRUE(engine.cluster().pause());
  httplib::Client client("127.0.0.1", server.port());
  client.set_read_timeout(60);
  auto page = client.Get("/prof/index.php?app_id=49&v_no=1.1.0&width=620&height=840");
  auto write = client.Get("/install/murko_install.php?ram=999000007&os=2");
  auto registration = client.Get("/APN/regist.php?registration_id=feed&app_id=xq-murko&client_id=1&apn_div=production");
  ASSERT_TRUE(engine.cluster().resume());
  ASSERT_TRUE(page);
  EXPECT_EQ(page->status, 200);
  ASSERT_TRUE(write);
  EXPECT_EQ(write->status, 503);
  ASSERT_TRUE(registration);
  EXPECT_EQ(registration->status, 503);
  int status = 0;
  for (int i = 0; i < 100 && status != 200; ++i) {
    auto res = client.Get("/install/murko_install.php?ram=999000008&os=2");
    status = res ? res->status : -1;
    if (status != 200) std::this_thread::sleep_for(50ms);
  }
  EXPECT_EQ(status, 200);
  const auto& answers = burst.finish();
  auto counts = statuses(answers);
  EXPECT_EQ(counts[200] + counts[503], static_cast<int>(answers.size())) << "answers neither 200 nor 503";
  expectEveryAnsweredWriteStoredOnce(engine, answers);
  EXPECT_EQ(server.stop(), 0);
}

// The headless game against a server on PostgreSQL stores its install report
// and its push registration once each.
TEST(SharedDatabase, TheHeadlessGameReportsToAServerOnPostgreSql) {
  StoreEngine engine("postgresql");
  ServerProcess server(engine.serverArguments());
  ASSERT_GT(server.port(), 0);
  TempDir gameData, files;
  std::string descriptor = files.path() + "/descriptor.xml", script = files.path() + "/play.murko";
  std::ofstream(descriptor) << "<plist><key>aps-environment</key><string>development</string></plist>\n";
  std::ofstream(script) << "launch\nframes 12\nsettle\nframes 1\nexpect-record install 1\nexpect-record pushComp 1\n";
  Ran game = run(shellQuoted(MURKO_BINARY) + " --headless --data-dir " + shellQuoted(gameData.path()) + " --server " +
                 server.base() + " --push-server " + server.base() + " --os iOS --manufacturer iOS --descriptor " +
                 shellQuoted(descriptor) + " --push-token 0a1b2c3d4e5f --script " + shellQuoted(script));
  ASSERT_EQ(game.code, 0) << game.out;
  EXPECT_EQ(server.stop(), 0);
  EXPECT_EQ(stats(engine), "installs 1\nregistrations 1\n");
  EXPECT_EQ(engine.rows("SELECT os FROM installs"), "1\n");
  EXPECT_EQ(engine.rows("SELECT registration_id, app_id, client_id, apn_div FROM registrations"),
            "0a1b2c3d4e5f xq-murko 1 development\n");
}
