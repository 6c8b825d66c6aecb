/*
 * Tests the desktop backend's services without a browser, a window or an outside server. The
 * opener takes a spawn function that records or refuses the command, the lifecycle is driven by
 * direct calls, and the stage fitting is plain arithmetic on sizes. The HTTP tests talk to servers
 * on the loopback address that run beside the test, while the client moves on only when the test
 * pumps it. Each HTTP test therefore starts a request, keeps the returned connection, and pumps
 * until its condition holds or time runs out.
 */
#include <gtest/gtest.h>

#include "LoopbackSocket.hpp"
#include "TempDir.hpp"
#include "TestHttpServer.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <chrono>
#include <thread>

#include "backends/desktop/CurlHttp.hpp"
#include "backends/desktop/DesktopLifecycle.hpp"
#include "backends/desktop/StageView.hpp"
#include "backends/desktop/XdgOpener.hpp"

namespace {

TEST(XdgOpenerTest, OnlyWebAddressesAndListedAppSchemesAreOpened) {
  struct Case {
    const char* url;
    bool opens;
  };
  const Case cases[] = {
      {"http://example.org/api_v1/review.php?id=49", true},
      {"https://example.org/", true},
      {"HTTPS://example.org/", true},
      {"line://msg/text/hello", true},  // on the list below
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"JavaScript:alert(1)", false},
      {"twitter://post?message=hi", false},  // a scheme not on the list
      {"http:/etc/passwd", false},
      {"http:///etc/passwd", false},
      {"https://", false},
      {"http://example.org/a b", false},
      {"http://example.org/\n--help", false},
      {"-http://example.org", false},
      {"example.org", false},
      {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    std::vector<std::vector<std::string>> spawned;
    // The list says "LINE" while the address says "line", so the match must ignore case here too.
    desktop::XdgOpener opener({"LINE"}, [&](const std::vector<std::string>& argv) {
      spawned.push_back(argv);
      return true;
    });
    EXPECT_EQ(opener.canOpen(c.url), c.opens);
    EXPECT_EQ(opener.open(c.url), c.opens);
    if (c.opens) {
      // One spawn after both calls shows that canOpen only judges the address and open alone
      // starts something.
      ASSERT_EQ(spawned.size(), 1u);
      // The address is one argument of its own, with no shell to split or interpret it.
      EXPECT_EQ(spawned[0], (std::vector<std::string>{"xdg-open", c.url}));
    } else {
      EXPECT_TRUE(spawned.empty());
    }
  }
}

TEST(XdgOpenerTest, NoAppSchemeIsAllowedUnlessGiven) {
  desktop::XdgOpener opener({}, [](const std::vector<std::string>&) { return true; });
  EXPECT_FALSE(opener.canOpen("line://msg/text/hello"));
  EXPECT_TRUE(opener.canOpen("http://example.org/"));
}

TEST(XdgOpenerTest, AFailedSpawnIsReportedAsNotOpened) {
  desktop::XdgOpener opener({}, [](const std::vector<std::string>&) { return false; });
  // The address itself is acceptable, so the false can only come from the spawn function's result.
  EXPECT_FALSE(opener.open("http://example.org/"));
}

// Without xdg-open on PATH nothing can open an address: the game tells the
// player so (a test's own spawn always counts as there).
TEST(XdgOpenerTest, IsAvailableOnlyWithXdgOpenOnThePath) {
  TempDir dir;
  std::string bin = dir.path() + "/bin";
  std::filesystem::create_directories(bin);
  // Copied into a string because setenv may invalidate the pointer getenv gave, and a null pointer
  // must not reach the string's constructor.
  std::string saved = std::getenv("PATH") ? std::getenv("PATH") : "";
  // Made before PATH changes and used across both states: the search has to happen at each call,
  // not once in the constructor.
  desktop::XdgOpener opener;
  setenv("PATH", bin.c_str(), 1);
  EXPECT_FALSE(opener.available());
  EXPECT_FALSE(opener.open("http://example.org/"));
  std::ofstream(bin + "/xdg-open") << "#!/bin/sh\n";
  // The file must be executable as well as present before it is expected to count.
  std::filesystem::permissions(bin + "/xdg-open", std::filesystem::perms::owner_all);
  EXPECT_TRUE(opener.available());
  setenv("PATH", saved.c_str(), 1);
  EXPECT_TRUE(desktop::XdgOpener({}, [](const std::vector<std::string>&) { return false; }).available());
}

TEST(DesktopLifecycleTest, EachChangeOfFocusReachesTheGameOnce) {
  desktop::DesktopLifecycle lifecycle;
  std::vector<std::string> seen;
  auto a = lifecycle.onActivate.connect([&] { seen.push_back("activate"); });
  auto d = lifecycle.onDeactivate.connect([&] { seen.push_back("deactivate"); });
  lifecycle.activate();    // already active at launch: nothing
  lifecycle.deactivate();  // focus lost
  lifecycle.deactivate();  // then minimised
  lifecycle.activate();    // restored
  lifecycle.activate();    // focus gained
  EXPECT_EQ(seen, (std::vector<std::string>{"deactivate", "activate"}));
  EXPECT_FALSE(lifecycle.exitRequested());
  // Only notes the request and its code; the process runs on, and the code is read back below.
  lifecycle.exit(3);
  EXPECT_TRUE(lifecycle.exitRequested());
  EXPECT_EQ(lifecycle.exitCode(), 3);
}

TEST(StageViewTest, TheStageIsFittedAndCentredInTheDeviceScreen) {
  struct Case {
    int outW, outH, devW, devH;
    SDL_Rect screen;
    double scale;
    double originX, originY;
  };
  // The smaller ratio of width and height decides. In the last case 640 / 960 = 0.667 makes the
  // screen 426.7 wide, rounded to 427, which leaves (960 - 427) / 2 = 266.5 on each side. In the
  // tall case the 640x960 stage sits in 1136 rows, so its origin is (1136 - 960) / 2 = 88 down
  // while the screen itself starts at 0.
  const Case cases[] = {
      {640, 960, 640, 960, {0, 0, 640, 960}, 1, 0, 0},
      {1280, 1920, 640, 960, {0, 0, 1280, 1920}, 2, 0, 0},   // HiDPI: twice the pixels
      {1000, 960, 640, 960, {180, 0, 640, 960}, 1, 180, 0},  // wide window: bars left and right
      {640, 1136, 640, 1136, {0, 0, 640, 1136}, 1, 0, 88},   // tall device: room above and below
      {960, 640, 640, 960, {266, 0, 427, 640}, 427.0 / 640, 266.5, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.outW) + "x" + std::to_string(c.outH));
    auto v = desktop::StageView::fit(c.outW, c.outH, c.devW, c.devH);
    EXPECT_EQ(v.screen.x, c.screen.x);
    EXPECT_EQ(v.screen.y, c.screen.y);
    EXPECT_EQ(v.screen.w, c.screen.w);
    EXPECT_EQ(v.screen.h, c.screen.h);
    EXPECT_NEAR(v.scale, c.scale, 1e-3);
    // One pixel of slack, since centring an odd remainder may round either way.
    EXPECT_NEAR(v.originX, c.originX, 1);
    EXPECT_NEAR(v.originY, c.originY, 1);
    // A point goes to the pixels and back unchanged.
    auto px = v.toPixels({320, 480});
    auto back = v.toStage(px.x, px.y);
    EXPECT_NEAR(back.x, 320, 1e-9);
    EXPECT_NEAR(back.y, 480, 1e-9);
  }
}

// Pumps like the game loop, once every 10 ms, until done or 5 s have passed.
template <typename Done>
void pumpUntil(desktop::CurlHttp& http, Done done) {
  // The condition is tested before each pump, so one that already holds pumps nothing. Running out
  // of time is not reported: callers check the result themselves.
  for (int i = 0; i < 500 && !done(); ++i) {
    http.pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

TEST(CurlHttpTest, AnAnswerArrivesThroughPumpWithItsStatusAndBody) {
  TestHttpServer server("HTTP/1.1 404 Not Found\r\nContent-Length: 5\r\nConnection: close\r\n\r\nnope!");
  // Set before the request is made, so that the answer cannot slip out early.
  server.hold();
  desktop::CurlHttp http;
  std::optional<platform::HttpResponse> answer;
  // The connection is kept in a variable because dropping it cancels the answer. Declared after
  // `answer`, it is also destroyed first.
  auto connection =
      http.get(server.url("/install/murko_install.php"), [&](const platform::HttpResponse& r) { answer = r; });
  EXPECT_TRUE(http.busy());
  // The server answers nothing until released: a pump that waited for the
  // answer would never come back.
  pumpUntil(http, [&] { return !server.requests().empty(); });
  http.pump();
  EXPECT_FALSE(answer);
  server.release();
  pumpUntil(http, [&] { return answer.has_value(); });
  ASSERT_TRUE(answer);
  // A 404 is still an answer: it carries its status and body, and the error stays empty.
  EXPECT_EQ(answer->status, 404);
  EXPECT_EQ(answer->body, "nope!");
  EXPECT_TRUE(answer->error.empty());
  EXPECT_FALSE(http.busy());
}

TEST(CurlHttpTest, NoServerGivesStatusZeroAndAnError) {
  int port = 0;
  {
    TestHttpServer closed("");  // takes a free port and gives it back
    port = closed.port();
  }
  desktop::CurlHttp http;
  std::optional<platform::HttpResponse> answer;
  auto connection =
      http.get("http://127.0.0.1:" + std::to_string(port) + "/", [&](const platform::HttpResponse& r) { answer = r; });
  pumpUntil(http, [&] { return answer.has_value(); });
  ASSERT_TRUE(answer);
  // Zero stands for no HTTP status at all, and the error text tells why.
  EXPECT_EQ(answer->status, 0);
  EXPECT_FALSE(answer->error.empty());
}

TEST(CurlHttpTest, DroppingTheConnectionCancelsTheAnswer) {
  TestHttpServer server("HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok", 50);
  desktop::CurlHttp http;
  bool called = false;
  {
    auto connection = http.get(server.url("/"), [&](const platform::HttpResponse&) { called = true; });
    http.pump();
  }
  pumpUntil(http, [&] { return !http.busy(); });
  // The answer has gone out; a transfer still alive would take it in these pumps.
  pumpUntil(http, [&] { return server.answered() > 0; });
  // The pumping above may have ended by timeout; without an answer sent, an uncalled callback
  // would prove nothing.
  ASSERT_GT(server.answered(), 0);
  for (int i = 0; i < 5; ++i) http.pump();
  EXPECT_FALSE(called);
  EXPECT_FALSE(http.busy());
}

TEST(CurlHttpTest, OnlyWebSchemesAreFetched) {
  desktop::CurlHttp http;
  std::optional<platform::HttpResponse> answer;
  auto connection = http.get("file:///etc/passwd", [&](const platform::HttpResponse& r) { answer = r; });
  pumpUntil(http, [&] { return answer.has_value(); });
  ASSERT_TRUE(answer);
  // A refused scheme still reports through the callback, so a caller waiting for an answer is not
  // left hanging.
  EXPECT_EQ(answer->status, 0);
  EXPECT_TRUE(answer->body.empty());
}

}  // namespace

// Answers one request with `bytes` bytes of body, written a piece at a time,
// so that the test itself never holds the whole answer.
class StreamingServer {
 public:
  explicit StreamingServer(size_t bytes) : bytes_(bytes) {
    // The port is known before the thread starts, so url() is valid as soon as the constructor
    // returns.
    fd_ = listenOnLoopback(1, &port_);
    thread_ = std::thread([this] {
      int client = accept(fd_, nullptr, nullptr);
      if (client < 0) return;
      char buf[4096];
      [[maybe_unused]] auto got = recv(client, buf, sizeof buf, 0);
      std::string head =
          "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(bytes_) + "\r\nConnection: close\r\n\r\n";
      // MSG_NOSIGNAL turns a client that has gone away into an error return; the SIGPIPE raised
      // otherwise would end the whole test process.
      send(client, head.data(), head.size(), MSG_NOSIGNAL);
      std::string piece(64 * 1024, 'x');
      for (size_t sent = 0; sent < bytes_;) {
        // The letter changes every 1000 bytes and depends on the position in the whole body, so a
        // partial send continues the pattern. Bytes 0 to 999 are 'a', 1000 to 1999 'b', and byte
        // 65536 gives 65 % 26 = 13, an 'n'.
        for (size_t i = 0; i < piece.size(); ++i) piece[i] = static_cast<char>('a' + (sent + i) / 1000 % 26);
        ssize_t n = send(client, piece.data(), std::min(piece.size(), bytes_ - sent), MSG_NOSIGNAL);
        if (n <= 0) break;
        sent += static_cast<size_t>(n);
      }
      close(client);
    });
  }
  ~StreamingServer() {
    // Wakes a thread still waiting in accept, which then returns. The join has to follow, as
    // destroying a running thread object ends the program.
    shutdown(fd_, SHUT_RDWR);
    close(fd_);
    thread_.join();
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

 private:
  size_t bytes_;
  int fd_ = -1;
  int port_ = 0;
  std::thread thread_;
};

TEST(CurlHttpTest, AHugeAnswerKeepsOnlyTheStartOfItsBody) {
  StreamingServer server(20 * 1024 * 1024);
  // Declared after the server, so it is destroyed before the server's destructor waits for the
  // sending thread.
  desktop::CurlHttp http;
  std::optional<platform::HttpResponse> answer;
  auto connection = http.get(server.url(), [&](const platform::HttpResponse& r) { answer = r; });
  pumpUntil(http, [&] { return answer.has_value(); });
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->status, 200);
  EXPECT_TRUE(answer->error.empty()) << answer->error;
  // The body is cut at exactly the limit, yet the answer counts as a success with its real status.
  ASSERT_EQ(answer->body.size(), desktop::CurlHttp::kMaxBody);
  EXPECT_EQ(answer->body.substr(0, 3), "aaa");
  // The second run of letters starts at byte 1000, which shows the kept part is the beginning and
  // in order.
  EXPECT_EQ(answer->body.substr(1000, 3), "bbb");
}
