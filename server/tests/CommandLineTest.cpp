#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <cstdio>
#include <fstream>
#include <regex>

#include "ServerFixture.hpp"
#include "TempDir.hpp"

namespace {

struct Ran {
  int code;
  std::string out;
};

// Runs a command through the shell; its standard output, and its exit code.
Ran run(const std::string& command) {
  Ran r{-1, {}};
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return r;
  char buf[4096];
  std::size_t got;
  while ((got = fread(buf, 1, sizeof buf, pipe)) > 0) r.out.append(buf, got);
  int status = pclose(pipe);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

std::string shellQuoted(const std::string& s) { return "'" + s + "'"; }

// The real murko-server program on a free port, stopped by SIGTERM at the end.
class ServerProcess {
 public:
  explicit ServerProcess(const std::string& dataDir) {
    int fds[2];
    if (pipe(fds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(fds[1], 1);
      close(fds[0]);
      close(fds[1]);
      int null = ::open("/dev/null", O_WRONLY);
      dup2(null, 2);
      execl(MURKO_SERVER_BINARY, MURKO_SERVER_BINARY, "--listen", "127.0.0.1:0", "--data", dataDir.c_str(), nullptr);
      _exit(127);
    }
    close(fds[1]);
    // The first line tells the address.
    std::string line;
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n') line += c;
    close(fds[0]);
    std::smatch m;
    if (std::regex_search(line, m, std::regex("http://127\\.0\\.0\\.1:(\\d+)"))) port_ = std::stoi(m[1]);
  }
  ~ServerProcess() { stop(); }
  // The exit code after SIGTERM.
  int stop() {
    if (pid_ <= 0) return exitCode_;
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return exitCode_;
  }
  int port() const { return port_; }
  std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }

 private:
  pid_t pid_ = -1;
  int port_ = -1;
  int exitCode_ = -1;
};

}  // namespace

TEST(CommandLine, HelpStatsAndBadOptions) {
  Ran help = run(shellQuoted(MURKO_SERVER_BINARY) + " --help");
  EXPECT_EQ(help.code, 0);
  EXPECT_NE(help.out.find("--listen HOST:PORT"), std::string::npos);

  TempDir dir;
  {
    murko_server::SqliteStore store(dir.path());
    store.addInstall(5, 2);
    store.addInstall(6, 1);
    store.putRegistration("abc", "xq-murko", "1", "production");
  }
  Ran stats = run(shellQuoted(MURKO_SERVER_BINARY) + " --stats --data " + shellQuoted(dir.path()));
  EXPECT_EQ(stats.code, 0);
  EXPECT_EQ(stats.out, "installs 2\nregistrations 1\n");

  for (const char* bad : {"--nonsense", "--listen 127.0.0.1", "--listen :80", "--listen 127.0.0.1:99999",
                          "--data", "--fail footer,banner", "--fail-status 500",
                          "--store-url javascript:alert(1)", "--database", "--database mysql://db/murko", "--store-url 'http://x/%0d%0aSet-Cookie: a'"}) {
    Ran r = run(shellQuoted(MURKO_SERVER_BINARY) + " " + bad + " 2>/dev/null");
    EXPECT_EQ(r.code, 2) << bad;
  }
}

TEST(CommandLine, ServesUntilTerminatedAndKeepsItsDataAcrossRuns) {
  TempDir dir;
  for (int round = 1; round <= 2; ++round) {
    ServerProcess server(dir.path());
    ASSERT_GT(server.port(), 0);
    httplib::Client client("127.0.0.1", server.port());
    auto res = client.Get("/install/murko_install.php?ram=1&os=2");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(server.stop(), 0);
    Ran stats = run(shellQuoted(MURKO_SERVER_BINARY) + " --stats --data " + shellQuoted(dir.path()));
    EXPECT_EQ(stats.out, "installs " + std::to_string(round) + "\nregistrations 0\n");
  }
}

// The headless game against the real server: the install report and the push
// registration are stored once each, and every page the game's web views load
// is a page the server answers with a title the game accepts.
TEST(CommandLine, HeadlessGameReportsToARunningServer) {
  TempDir serverData, gameData, files;
  ServerProcess server(serverData.path());
  ASSERT_GT(server.port(), 0);
  std::string descriptor = files.path() + "/descriptor.xml", script = files.path() + "/play.murko";
  std::ofstream(descriptor) << "<plist><key>aps-environment</key><string>development</string></plist>\n";
  std::ofstream(script) << "launch\nframes 12\nsettle\nframes 1\nexpect-record install 1\nexpect-record pushComp 1\n"
                           "print-requests\n";
  Ran game = run(shellQuoted(MURKO_BINARY) + " --headless --data-dir " + shellQuoted(gameData.path()) + " --server " +
                 server.base() + " --push-server " + server.base() + " --os iOS --manufacturer iOS --descriptor " +
                 shellQuoted(descriptor) + " --push-token 0a1b2c3d4e5f --script " + shellQuoted(script));
  ASSERT_EQ(game.code, 0) << game.out;

  std::regex webview("WEBVIEW " + server.base() + "(\\S+)");
  int pages = 0;
  httplib::Client client("127.0.0.1", server.port());
  for (auto it = std::sregex_iterator(game.out.begin(), game.out.end(), webview); it != std::sregex_iterator(); ++it) {
    std::string target = (*it)[1];
    auto res = client.Get(target.c_str());
    ASSERT_TRUE(res) << target;
    EXPECT_EQ(res->status, 200) << target;
    EXPECT_TRUE(titlePasses(titleOf(res->body))) << target;
    ++pages;
  }
  EXPECT_GE(pages, 4) << game.out;  // the full-screen ad, the footer, two icons

  EXPECT_EQ(server.stop(), 0);
  Ran stats = run(shellQuoted(MURKO_SERVER_BINARY) + " --stats --data " + shellQuoted(serverData.path()));
  EXPECT_EQ(stats.out, "installs 1\nregistrations 1\n");
}

// A tap on a link of a served ad page, once the game has the page, opens the
// link outside the game and keeps the ad where it is.
TEST(CommandLine, LinksOfServedAdPagesOpenOutsideTheGame) {
  TempDir serverData, gameData, files;
  ServerProcess server(serverData.path());
  ASSERT_GT(server.port(), 0);
  httplib::Client client("127.0.0.1", server.port());
  struct Slot {
    std::string path, query;
  } slots[] = {{"/ad/murko/murko_fotter.php", "?app_id=49&v_no=1.1.0"},
               {"/ad/murko/murko_icon.php", "?app_id=49&icon_no=1&v_no=1.1.0"}};
  std::string script = "options --ad-network-fragment adnet.example\nlaunch\nframes 12\n";
  std::vector<std::string> links;
  for (const Slot& slot : slots) {
    auto page = client.Get((slot.path + slot.query).c_str());
    ASSERT_TRUE(page);
    std::smatch m;
    ASSERT_TRUE(std::regex_search(page->body, m, std::regex("href=\"(/store/app\\.php\\?id=\\d+)\"")));
    std::string prefix = server.base() + slot.path, link = server.base() + std::string(m[1]);
    links.push_back(link);
    script += "webview-complete " + prefix + " \"" + titleOf(page->body) + "\"\n";
    script += "webview-navigate " + prefix + " " + link + "\n";
  }
  script += "print-requests\n";
  std::string file = files.path() + "/links.murko";
  std::ofstream(file) << script;
  Ran game = run(shellQuoted(MURKO_BINARY) + " --headless --data-dir " + shellQuoted(gameData.path()) + " --server " +
                 server.base() + " --script " + shellQuoted(file));
  ASSERT_EQ(game.code, 0) << script << game.out;
  for (const std::string& link : links) {
    EXPECT_NE(game.out.find("KEPT "), std::string::npos) << game.out;
    EXPECT_NE(game.out.find("OPEN " + link), std::string::npos) << game.out;
  }
}

// The own-apps page the game asks for on each display shape is one the server
// lays out for exactly that size.
TEST(CommandLine, OwnAppsPageFitsEveryDisplayShape) {
  TempDir serverData, files;
  ServerProcess server(serverData.path());
  ASSERT_GT(server.port(), 0);
  httplib::Client client("127.0.0.1", server.port());
  std::string script = files.path() + "/apps.murko";
  std::ofstream(script) << "record storyView 1\nrecord Next_Area_Jpn 3\nlaunch\nframes 12\ntap-on start_btn\n"
                           "frames 14\nexpect-scene Japan\ntap-on osusume_btn\nframes 1\nprint-requests\n";
  struct Case {
    const char* screen;
    int width, height;
  } cases[] = {{"640x960", 620, 840}, {"640x1136", 620, 1016}, {"768x1024", 700, 840}, {"1280x720", 1686, 840}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen);
    TempDir gameData;
    Ran game = run(shellQuoted(MURKO_BINARY) + " --headless --screen " + c.screen + " --data-dir " +
                   shellQuoted(gameData.path()) + " --server " + server.base() + " --script " + shellQuoted(script));
    ASSERT_EQ(game.code, 0) << game.out;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(game.out, m, std::regex("WEBVIEW " + server.base() + "(/prof/index\\.php\\S+)")))
        << game.out;
    std::string target = m[1];
    EXPECT_NE(target.find("&width=" + std::to_string(c.width) + "&height=" + std::to_string(c.height)),
              std::string::npos)
        << target;
    auto res = client.Get(target.c_str());
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(titleOf(res->body), "おすすめアプリ");
    EXPECT_NE(res->body.find("width: " + std::to_string(c.width) + "px; height: " + std::to_string(c.height) + "px"),
              std::string::npos);
  }
}
