#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <thread>

#include "RawClient.hpp"
#include "ServerFixture.hpp"
#include "ServerProcess.hpp"

namespace {

const std::string kCssHead = "GET /ad/murko.css HTTP/1.1\r\nHost: 127.0.0.1\r\n";

std::string bodyOf(const std::string& answer) {
  auto end = answer.find("\r\n\r\n");
  return end == std::string::npos ? std::string() : answer.substr(end + 4);
}

std::string headerOf(const std::string& answer, const std::string& name) {
  auto at = answer.find("\r\n" + name + ": ");
  if (at == std::string::npos || at > answer.find("\r\n\r\n")) return {};
  at += name.size() + 4;
  return answer.substr(at, answer.find("\r\n", at) - at);
}

}  // namespace

// Connections that send a header line now and then, never finishing their
// head, hold no thread: others are answered meanwhile, and each slow one is
// closed at its head's deadline although it keeps sending.
TEST(HostileClients, SlowHeadsAreDroppedAtTheirDeadlineWhileOthersAreAnswered) {
  murko_server::ServerSettings settings;
  settings.limits.headSeconds = 1;
  ServerFixture server(settings);
  std::vector<std::unique_ptr<RawClient>> slow;
  for (int i = 0; i < 200; ++i) {
    slow.push_back(std::make_unique<RawClient>(server.port()));
    ASSERT_TRUE(slow.back()->connected());
    // Half of them send only the blank lines allowed before a request line.
    if (i % 2 == 0) slow.back()->send(kCssHead);
  }
  std::size_t closed = 0;
  int probes = 0;
  for (int round = 0; round < 300 && closed < slow.size(); ++round) {
    closed = 0;
    for (std::size_t i = 0; i < slow.size(); ++i) {
      auto& c = slow[i];
      c->send(i % 2 == 0 ? "X-" + std::to_string(round) + ": a\r\n" : std::string("\r\n"));
      closed += c->closedByServer(0) ? 1 : 0;
    }
    auto res = server.get("/ad/murko.css");
    ASSERT_TRUE(res) << "probe " << round << " not answered with slow heads open";
    EXPECT_EQ(res->status, 200);
    ++probes;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_EQ(closed, slow.size()) << "slow heads still open after " << probes << " probes";
}

// One address cannot take every connection: past its cap its connections are
// closed at once, while another address is still answered; past the cap in
// all, everyone waits for a free place.
TEST(HostileClients, ConnectionsAreCappedPerClientAndInAll) {
  murko_server::ServerSettings settings;
  settings.limits.maxPerClient = 3;
  settings.limits.maxConnections = 5;
  settings.limits.idleSeconds = 60;
  ServerFixture server(settings);
  auto answered = [&](const char* from) {
    RawClient c(server.port(), from);
    c.send(kCssHead + "Connection: close\r\n\r\n");
    bool ok = statusOf(c.readAnswer()) == 200;
    // Closed by the server: its place is free again.
    return c.closedByServer(5000) && ok;
  };
  std::vector<std::unique_ptr<RawClient>> held;
  // Each held connection is answered once, so the server surely counts it.
  auto hold = [&](const char* from) {
    held.push_back(std::make_unique<RawClient>(server.port(), from));
    held.back()->send(kCssHead + "\r\n");
    EXPECT_EQ(statusOf(held.back()->readAnswer()), 200) << "a held connection from " << from;
  };
  for (int i = 0; i < 3; ++i) hold("127.0.0.1");
  RawClient fourth(server.port(), "127.0.0.1");
  EXPECT_TRUE(fourth.closedByServer(5000)) << "a fourth connection from one address";
  EXPECT_TRUE(answered("127.0.0.2"));

  for (int i = 0; i < 2; ++i) hold("127.0.0.2");
  RawClient sixth(server.port(), "127.0.0.3");
  EXPECT_TRUE(sixth.closedByServer(5000)) << "a sixth connection in all";

  held.erase(held.begin());
  // The server frees the place when its loop reads the close, which a loaded
  // machine may put off: a refused attempt costs nothing, so keep trying.
  bool served = false;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!served && std::chrono::steady_clock::now() < deadline) {
    served = answered("127.0.0.3");
    if (!served) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_TRUE(served) << "a place freed is taken again";
}

// The server reads no request body and no head past its limits, whatever the
// request announces: each of these costs the real server a few megabytes,
// never ends it, and it answers the next client.
TEST(HostileClients, BodiesAndFloodsCostLittleAndNeverEndTheServer) {
  const std::string mib(1 << 20, '\0');
  std::string chunkedMiB = "100000\r\n" + mib + "\r\n";
  std::string headerLines;
  for (int i = 0; i < 32768; ++i) headerLines += "X-" + std::to_string(1000000 + i) + ": aaaaaaaaaaaaaaaaaaa\r\n";
  struct Case {
    const char* name;
    std::string head;
    const std::string* repeated;
    int times;
    int status;  // 0: the answer may be lost to the client still sending
  } cases[] = {
      {"a chunked POST of 64 MiB", "POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n", &chunkedMiB, 64, 0},
      {"a chunked, gzip-encoded POST",
       "POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\nContent-Encoding: gzip\r\n\r\n", &chunkedMiB, 16, 0},
      {"a brotli body under 64 KiB",
       "POST / HTTP/1.1\r\nContent-Encoding: br\r\nContent-Length: 809\r\n\r\n" + std::string(809, '\x1b'), nullptr, 0,
       404},
      {"a GET with a 64 MiB Content-Length body", kCssHead + "Content-Length: 67108864\r\n\r\n", &mib, 64, 0},
      {"64 MiB of header lines", kCssHead, &headerLines, 64, 0},
      {"a Content-Length of 2^63", kCssHead + "Content-Length: 9223372036854775808\r\n\r\n", nullptr, 0, 400},
      {"200 short headers",
       kCssHead +
           [] {
             std::string h;
             for (int i = 0; i < 200; ++i) h += "A" + std::to_string(i) + ": b\r\n";
             return h;
           }() +
           "\r\n",
       nullptr, 0, 431},
      {"a 9 KiB address", "GET /" + std::string(9 * 1024, 'a') + " HTTP/1.1\r\n\r\n", nullptr, 0, 414},
  };
  TempDir data;
  ServerProcess server({"--data", data.path()});
  ASSERT_GT(server.port(), 0);
  long before = server.peakKiB();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RawClient client(server.port());
    bool took = client.send(c.head);
    for (int i = 0; took && c.repeated && i < c.times; ++i) took = client.send(*c.repeated);
    std::string answer = client.readAll(3000);
    if (c.status) { EXPECT_EQ(statusOf(answer), c.status) << answer.substr(0, 200); }
    if (!answer.empty()) { EXPECT_NE(headerOf(answer, "Connection"), "keep-alive"); }
    ASSERT_TRUE(server.alive());
    RawClient next(server.port());
    next.send(kCssHead + "Connection: close\r\n\r\n");
    EXPECT_EQ(statusOf(next.readAnswer()), 200) << "the next client";
    // What a case costs is the peak's growth: a sanitizer's build starts higher.
    EXPECT_LT(server.peakKiB() - before, 16 * 1024) << "peak before the first case: " << before << " KiB";
  }
  EXPECT_EQ(server.stop(), 0);
  EXPECT_EQ(run(shellQuoted(MURKO_SERVER_BINARY) + " --stats --data " + shellQuoted(data.path())).out,
            "installs 0\nregistrations 0\n");
}

// Range is not parsed at all: every shape that once made the answer a
// thousand times the request, or overflowed a recursive parser's stack, gets
// the whole file once.
TEST(HostileClients, RangeHeadersAreIgnored) {
  auto repeat = [](const std::string& s, int n, const std::string& sep) {
    std::string out;
    for (int i = 0; i < n; ++i) out += (i ? sep : "") + s;
    return out;
  };
  const std::string shapes[] = {
      "bytes=" + repeat("0-", 2700, ","),
      "bytes=0-0," + std::string(8150, ' ') + "0-0",
      "bytes=0-" + std::string(8170, '9'),
      "bytes=" + repeat("0-0", 2030, ","),
      "bytes=0-10",
  };
  ServerFixture server;
  auto whole = server.get("/ad/murko.css");
  ASSERT_TRUE(whole);
  for (const std::string& range : shapes) {
    SCOPED_TRACE(range.substr(0, 20));
    RawClient c(server.port());
    c.send(kCssHead + "Connection: close\r\nRange: " + range + "\r\n\r\n");
    std::string answer = c.readAll();
    EXPECT_EQ(statusOf(answer), 200);
    EXPECT_EQ(headerOf(answer, "Content-Range"), "");
    EXPECT_EQ(bodyOf(answer), whole->body);
  }
}

// HEAD answers what GET would, with its length and no body, and never stores.
TEST(HostileClients, HeadAnswersLikeGetAndStoresNothing) {
  ServerFixture server;
  const std::string targets[] = {
      "/install/murko_install.php?ram=1&os=2",
      "/APN/regist.php?registration_id=abc&app_id=xq-murko&client_id=1&apn_div=production",
      "/ad/murko.css",
      "/store/app.php?id=49",
  };
  for (const std::string& target : targets) {
    SCOPED_TRACE(target);
    RawClient c(server.port());
    c.send("HEAD " + target + " HTTP/1.1\r\nHost: x\r\n\r\nGET /ad/murko.css HTTP/1.1\r\nHost: x\r\n\r\n");
    std::string head = c.readAnswer(true);
    EXPECT_EQ(statusOf(head), 200);
    EXPECT_EQ(bodyOf(head), "");
    std::size_t length = std::stoul(headerOf(head, "Content-Length"));
    EXPECT_GT(length, 0u);
    // The next answer on the connection starts right after the head: no body was sent.
    EXPECT_EQ(statusOf(c.readAnswer()), 200);
  }
  EXPECT_EQ(server.get(targets[0])->body.size(), 2u);
  EXPECT_EQ(server.store().installs(), 1) << "only the GET stored";
  EXPECT_EQ(server.store().registrations(), 0);
  EXPECT_EQ(server.get("/install/murko_install.php?ram=x&os=2")->status, 400);
}

// Broken heads are answered with their status and the connection closed;
// nothing after them is read as a request.
TEST(HostileClients, BrokenHeadsAreRefused) {
  struct Case {
    std::string request;
    int status;
  } cases[] = {
      {"GET /ad/murko.css\r\n\r\n", 400},
      {"GET /ad/murko.css HTTP/2.0\r\n\r\n", 505},
      {"GET /ad/murko.css FTP/1.0\r\n\r\n", 400},
      {"G(T /ad/murko.css HTTP/1.1\r\n\r\n", 400},
      {"GET  /ad/murko.css HTTP/1.1\r\n\r\n", 400},
      {"GET http://x/ad/murko.css HTTP/1.1\r\n\r\n", 400},
      {"GET /ad/%00murko.css HTTP/1.1\r\n\r\n", 400},
      {"GET /ad/murko%2.css HTTP/1.1\r\n\r\n", 400},
      {kCssHead + "X-Folded: a\r\n b\r\n\r\n", 400},
      {kCssHead + "No colon\r\n\r\n", 400},
      {kCssHead + "Bad name: a\r\n\r\n", 400},
      {kCssHead + "X: a\x01b\r\n\r\n", 400},
      {kCssHead + "Content-Length: 5\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n", 400},
      {kCssHead + "Content-Length: -1\r\n\r\n", 400},
      {kCssHead + "Content-Length: 1\r\nContent-Length: 2\r\n\r\nab", 400},
      {"PUT /install/murko_install.php?ram=1&os=2 HTTP/1.1\r\nContent-Length: 0\r\n\r\n", 404},
      {"DELETE / HTTP/1.1\r\n\r\n", 404},
  };
  ServerFixture server;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.request.substr(0, 60));
    RawClient client(server.port());
    client.send(c.request + "GET /install/murko_install.php?ram=1&os=2 HTTP/1.1\r\nConnection: close\r\n\r\n");
    std::string answer = client.readAll();
    EXPECT_EQ(statusOf(answer), c.status) << answer.substr(0, 100);
    if (c.status != 404) { EXPECT_EQ(answer.find("HTTP/1.1", 1), std::string::npos) << "a second answer"; }
  }
  EXPECT_EQ(server.store().installs(), 2) << "only the requests after the two well-formed 404s";
}

// Kept-alive connections take requests one after another, also when sent at
// once; HTTP/1.0 and "Connection: close" end after the answer.
TEST(HostileClients, KeepAliveAndPipelinedRequests) {
  ServerFixture server;
  RawClient c(server.port());
  c.send(kCssHead + "\r\n" + "GET /store/app.php?id=49 HTTP/1.1\r\n\r\n" + "GET /nowhere HTTP/1.1\r\n\r\n");
  EXPECT_EQ(statusOf(c.readAnswer()), 200);
  std::string store = c.readAnswer();
  EXPECT_EQ(statusOf(store), 200);
  EXPECT_NE(store.find("<title>"), std::string::npos);
  EXPECT_EQ(statusOf(c.readAnswer()), 404);
  c.send(kCssHead + "Connection: close\r\n\r\n");
  EXPECT_EQ(headerOf(c.readAnswer(), "Connection"), "close");
  EXPECT_TRUE(c.closedByServer(5000));

  RawClient old(server.port());
  old.send("GET /ad/murko.css HTTP/1.0\r\n\r\n");
  EXPECT_EQ(statusOf(old.readAnswer()), 200);
  EXPECT_TRUE(old.closedByServer(5000));
}

namespace {

// A store whose database is away, or one that holds each write until released.
class TestStore final : public murko_server::Store {
 public:
  bool away = false;
  bool hold = false;

  bool addInstall(std::int64_t, int) override { return write(); }
  bool putRegistration(const std::string&, const std::string&, const std::string&, const std::string&) override {
    return write();
  }
  std::int64_t installs() override { return away ? -1 : stored_; }
  std::int64_t registrations() override { return away ? -1 : 0; }
  bool healthy() override { return !away; }
  PoolUse poolUse() override { return {held_ ? 1 : 0, 4}; }
  std::string engine() const override { return "test"; }

  void waitUntilHeld() {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return held_; });
  }
  void release() {
    std::lock_guard<std::mutex> lock(mutex_);
    hold = false;
    changed_.notify_all();
  }

 private:
  bool write() {
    if (away) {
      reportError("could not connect to server: Connection refused");
      return false;
    }
    std::unique_lock<std::mutex> lock(mutex_);
    held_ = hold;
    changed_.notify_all();
    changed_.wait(lock, [this] { return !hold; });
    held_ = false;
    ++stored_;
    return true;
  }
  std::mutex mutex_;
  std::condition_variable changed_;
  bool held_ = false;
  std::int64_t stored_ = 0;
};

}  // namespace

// While the database is away, writes answer 503 (the game sends them again
// on a later launch) with the reason in the log, pages still 200, and
// /healthz says so.
TEST(HostileClients, WritesWhileTheDatabaseIsAwayAnswer503) {
  TestStore store;
  store.away = true;
  {
    ServerFixture server({}, &store);
    auto install = server.get("/install/murko_install.php?ram=1&os=2");
    ASSERT_TRUE(install);
    EXPECT_EQ(install->status, 503);
    EXPECT_EQ(install->get_header_value("Retry-After"), "60");
    EXPECT_EQ(server.get("/APN/regist.php?registration_id=abc&app_id=xq-murko&client_id=1&apn_div=production")->status,
              503);
    EXPECT_EQ(server.get("/ad/murko/murko_fotter.php?app_id=49&v_no=1.1.0")->status, 200);
    EXPECT_EQ(server.get("/healthz")->status, 503);
    EXPECT_NE(server.get("/metrics")->body.find("murko_store_up{engine=\"test\"} 0"), std::string::npos);
    store.away = false;
    EXPECT_EQ(server.get("/healthz")->status, 200);
    EXPECT_EQ(server.get("/install/murko_install.php?ram=1&os=2")->status, 200);
    server.stop();
    EXPECT_NE(server.log().find("store: could not connect to server: Connection refused"), std::string::npos)
        << server.log();
  }
}

// The SQLite store's own reason for a refused write reaches the log.
TEST(HostileClients, TheStoresReasonForAFailedWriteIsLogged) {
  ServerFixture server;
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((server.dataDir() + "/murko-server.sqlite3").c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "DROP TABLE installs", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
  EXPECT_EQ(server.get("/install/murko_install.php?ram=1&os=2")->status, 503);
  server.stop();
  EXPECT_NE(server.log().find("error store: no such table: installs"), std::string::npos) << server.log();
}

// A stop lets the requests under way finish and answer.
TEST(HostileClients, StopFinishesTheRequestsUnderWay) {
  TestStore store;
  store.hold = true;
  ServerFixture server({}, &store);
  std::string answer;
  std::thread client([&] {
    RawClient c(server.port());
    c.send("GET /install/murko_install.php?ram=1&os=2 HTTP/1.1\r\n\r\n");
    answer = c.readAnswer(false, 30000);
  });
  store.waitUntilHeld();
  std::thread stopper([&] { server.stop(); });
  // Released only once the server has stopped taking connections.
  for (int i = 0; i < 1000; ++i) {
    RawClient probe(server.port());
    if (!probe.connected()) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  store.release();
  stopper.join();
  client.join();
  EXPECT_EQ(statusOf(answer), 200);
  EXPECT_EQ(headerOf(answer, "Connection"), "close");
  EXPECT_EQ(store.installs(), 1);
}
