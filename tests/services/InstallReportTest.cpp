#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "Driver.hpp"
#include "TempDir.hpp"
#include "TestHttpServer.hpp"

namespace {

// One launch of the game on `dir` against `server`, run to the title's start and settled.
std::unique_ptr<app::Driver> launch(const TempDir& dir, const std::string& server, std::ostringstream& out) {
  app::Options o;
  o.dataDir = dir.path();
  o.settings.server = server;
  auto d = std::make_unique<app::Driver>(o, out);
  EXPECT_TRUE(d->run("launch", 1)) << out.str();
  d->run("frames 10", 2);
  return d;
}

}  // namespace

TEST(InstallReport, IsSentOnceAndNeverAgainOnceAnswered) {
  TempDir dir;
  TestHttpServer server;
  std::ostringstream out;
  {
    // The scope ends the first game before the second one opens the same directory.
    auto d = launch(dir, server.base(), out);
    d->run("settle", 3);
    EXPECT_EQ(d->game()->so->whole("install"), 1);
  }
  // An assertion, because the next line reads the first request.
  ASSERT_EQ(server.requests().size(), 1u);
  const std::string line = server.requests()[0];
  // rfind from position 0 equal to 0 means the line starts with this text. The ram value differs
  // by run and is left open.
  EXPECT_EQ(line.rfind("GET /install/murko_install.php?ram=", 0), 0u) << line;
  EXPECT_NE(line.find("&os=2 HTTP/1.1"), std::string::npos) << line;
  {
    auto d = launch(dir, server.base(), out);
    d->run("settle", 3);
  }
  EXPECT_EQ(server.requests().size(), 1u);
}

TEST(InstallReport, AServerThatIsDownStoresNothingAndTheNextLaunchTriesAgain) {
  TempDir dir;
  std::ostringstream out;
  std::string downBase;
  {
    TestHttpServer gone;  // takes a free port and gives it back
    downBase = gone.base();
  }
  {
    auto d = launch(dir, downBase, out);
    d->run("settle", 3);
    EXPECT_FALSE(d->game()->so->has("install"));
  }
  TestHttpServer server;
  auto d = launch(dir, server.base(), out);
  d->run("settle", 3);
  EXPECT_EQ(server.requests().size(), 1u);
  EXPECT_EQ(d->game()->so->whole("install"), 1);
}

TEST(InstallReport, FramesGoOnWhileTheServerHasNotAnswered) {
  TempDir dir;
  TestHttpServer server;
  server.hold();
  std::ostringstream out;
  auto d = launch(dir, server.base(), out);
  for (int i = 0; i < 48; ++i) d->app()->frame();
  EXPECT_TRUE(d->app()->platform().http.busy());
  EXPECT_FALSE(d->game()->so->has("install"));
  EXPECT_EQ(d->game()->play().timerCnt, 2);  // 58 frames ran meanwhile
  server.release();
  d->run("settle", 3);
  EXPECT_EQ(d->game()->so->whole("install"), 1);
}

TEST(InstallReport, WithoutAServerNothingIsSent) {
  TempDir dir;
  std::ostringstream out;
  auto d = launch(dir, "", out);
  d->run("frames 30", 3);
  d->run("print-requests", 4);
  // print-requests writes to the same stream, so a request would show up here as GET.
  EXPECT_EQ(out.str().find("GET"), std::string::npos);
  EXPECT_FALSE(d->game()->so->has("install"));
}

// The server's answer decides: one that took the report (any answer short of
// its own failure) is not asked again; a 5xx, the server failing to store
// it, is as no answer at all, and the next launch sends it again.
TEST(InstallReport, AServerFailureIsNotASentReport) {
  struct Case {
    int status;
    bool sent;
  };
  const std::vector<Case> cases = {{200, true},  {204, true},  {304, true}, {404, true},
                                   {500, false}, {503, false}, {507, false}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.status);
    TempDir dir;
    std::ostringstream out;
    std::string reply = "HTTP/1.1 " + std::to_string(c.status) + " X\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    {
      TestHttpServer server(reply);
      auto d = launch(dir, server.base(), out);
      d->run("settle", 3);
      EXPECT_EQ(server.requests().size(), 1u);
      EXPECT_EQ(d->game()->so->has("install"), c.sent);
    }
    TestHttpServer next;
    auto d = launch(dir, next.base(), out);
    d->run("settle", 3);
    EXPECT_EQ(next.requests().size(), c.sent ? 0u : 1u);
    EXPECT_EQ(d->game()->so->whole("install"), 1);
  }
}
