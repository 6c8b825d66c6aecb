/*
 * Runs the built server as a separate process and checks what a user or service manager sees: exit
 * codes, printed text, HTTP answers, logs and stored counts. Three tests also run the headless
 * game against it, reading the requests it prints and asking the server for the same pages. Data
 * lives in temporary folders, and the counts are read back through a separate --stats run, mostly
 * after the server has stopped.
 */
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <utility>

#include "ServerFixture.hpp"
#include "ServerProcess.hpp"
#include "TempDir.hpp"

TEST(CommandLine, HelpStatsAndBadOptions) {
  Ran help = run(shellQuoted(MURKO_SERVER_BINARY) + " --help");
  EXPECT_EQ(help.code, 0);
  EXPECT_NE(help.out.find("--listen HOST:PORT"), std::string::npos);

  TempDir dir;
  {
    // The inner block closes this store before --stats opens the same file from another process.
    murko_server::SqliteStore store(dir.path());
    store.addInstall(5, 2);
    store.addInstall(6, 1);
    store.putRegistration("abc", "xq-murko", "1", "production");
  }
  Ran stats = run(shellQuoted(MURKO_SERVER_BINARY) + " --stats --data " + shellQuoted(dir.path()));
  EXPECT_EQ(stats.code, 0);
  EXPECT_EQ(stats.out, "installs 2\nregistrations 1\n");

  // Each entry is pasted into the command unquoted, so the shell splits it into arguments. That is
  // how "--database" without a value and "--database ''" with an empty one are two different
  // cases.
  for (const char* bad :
       {"--nonsense", "--listen 127.0.0.1", "--listen :80", "--listen 127.0.0.1:99999", "--data",
        "--fail footer,banner", "--fail-status 500", "--store-url javascript:alert(1)",
        "--store-url 'http://x/%0d%0aSet-Cookie: a'", "--log-format xml", "--max-connections 5",
        "--max-connections 99999999", "--max-per-client x", "--site", "--database", "--database ''"}) {
    Ran r = run(shellQuoted(MURKO_SERVER_BINARY) + " " + bad + " 2>/dev/null");
    // Exit code 2 is main's answer to a command line it cannot parse; failures after parsing give
    // 1.
    EXPECT_EQ(r.code, 2) << bad;
  }
}

TEST(CommandLine, ServesUntilTerminatedAndKeepsItsDataAcrossRuns) {
  TempDir dir;
  // The folder outlives both server processes, so the round number is also the expected count: 1
  // install after the first run, 2 after the second.
  for (int round = 1; round <= 2; ++round) {
    ServerProcess server({"--data", dir.path()});
    ASSERT_GT(server.port(), 0);
    httplib::Client client("127.0.0.1", server.port());
    auto res = client.Get("/install/murko_install.php?ram=1&os=2");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    // A zero exit shows that the server ended by its own shutdown path and was not killed by the
    // signal.
    EXPECT_EQ(server.stop(), 0);
    Ran stats = run(shellQuoted(MURKO_SERVER_BINARY) + " --stats --data " + shellQuoted(dir.path()));
    EXPECT_EQ(stats.out, "installs " + std::to_string(round) + "\nregistrations 0\n");
  }
}

// The headless game against the real server: the install report and the push
// registration are stored once each, and every page the game's web views load
// is a page the server answers with a title the game accepts.
TEST(CommandLine, HeadlessGameReportsToARunningServer) {
  // Server and game get separate folders, so neither finds the other's files or anything from an
  // earlier run.
  TempDir serverData, gameData, files;
  ServerProcess server({"--data", serverData.path()});
  ASSERT_GT(server.port(), 0);
  std::string descriptor = files.path() + "/descriptor.xml", script = files.path() + "/play.murko";
  // Each temporary stream is closed at the end of its statement, so both files are complete before
  // the game starts.
  std::ofstream(descriptor) << "<plist><key>aps-environment</key><string>development</string></plist>\n";
  std::ofstream(script) << "launch\nframes 12\nsettle\nframes 1\nexpect-record install 1\nexpect-record pushComp 1\n"
                           "print-requests\n";
  Ran game = run(shellQuoted(MURKO_BINARY) + " --headless --data-dir " + shellQuoted(gameData.path()) + " --server " +
                 server.base() + " --push-server " + server.base() + " --os iOS --manufacturer iOS --descriptor " +
                 shellQuoted(descriptor) + " --push-token 0a1b2c3d4e5f --script " + shellQuoted(script));
  ASSERT_EQ(game.code, 0) << game.out;

  // The group captures what follows the server's base address up to the next white space: path and
  // query, ready to be requested again.
  std::regex webview("WEBVIEW " + server.base() + "(\\S+)");
  int pages = 0;
  httplib::Client client("127.0.0.1", server.port());
  // The game has already ended here; its printed requests are repeated one by one against the
  // server that is still running.
  for (auto it = std::sregex_iterator(game.out.begin(), game.out.end(), webview); it != std::sregex_iterator(); ++it) {
    std::string target = (*it)[1];
    auto res = client.Get(target.c_str());
    ASSERT_TRUE(res) << target;
    EXPECT_EQ(res->status, 200) << target;
    EXPECT_TRUE(titlePasses(titleOf(res->body))) << target;
    ++pages;
  }
  // Without a lower bound, output with no WEBVIEW line would pass, since the loop above would
  // check nothing.
  EXPECT_GE(pages, 4) << game.out;  // the full-screen ad, the footer, two icons

  EXPECT_EQ(server.stop(), 0);
  Ran stats = run(shellQuoted(MURKO_SERVER_BINARY) + " --stats --data " + shellQuoted(serverData.path()));
  // Exactly 1 of each: a report sent twice would show as 2 installs. A repeated registration id
  // would not show here, because it updates its row.
  EXPECT_EQ(stats.out, "installs 1\nregistrations 1\n");
}

// A tap on a link of a served ad page, once the game has the page, opens the
// link outside the game and keeps the ad where it is.
TEST(CommandLine, LinksOfServedAdPagesOpenOutsideTheGame) {
  TempDir serverData, gameData, files;
  ServerProcess server({"--data", serverData.path()});
  ASSERT_GT(server.port(), 0);
  httplib::Client client("127.0.0.1", server.port());
  struct Slot {
    std::string path, query;
  } slots[] = {{"/ad/murko/murko_fotter.php", "?app_id=49&v_no=1.1.0"},
               {"/ad/murko/murko_icon.php", "?app_id=49&icon_no=1&v_no=1.1.0"}};
  std::string script = "options --ad-network-fragment adnet.example\nlaunch\nframes 12\n";
  std::vector<std::string> links;
  // The pages are fetched before the game runs, because its script must name links and titles that
  // the server really produces.
  for (const Slot& slot : slots) {
    auto page = client.Get((slot.path + slot.query).c_str());
    ASSERT_TRUE(page);
    std::smatch m;
    // The link in the page is relative to the host and must lead to /store/app.php with a numeric
    // id; the group keeps it for building the full address.
    ASSERT_TRUE(std::regex_search(page->body, m, std::regex("href=\"(/store/app\\.php\\?id=\\d+)\"")));
    std::string prefix = server.base() + slot.path, link = server.base() + std::string(m[1]);
    links.push_back(link);
    // For each slot the script first reports the page as loaded, with its title, and only then
    // navigates to the link, the order a real tap would have. The prefix leaves out the query.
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
    // KEPT is looked for anywhere in the output, while the OPEN line must carry this slot's own
    // link.
    EXPECT_NE(game.out.find("KEPT "), std::string::npos) << game.out;
    EXPECT_NE(game.out.find("OPEN " + link), std::string::npos) << game.out;
  }
}

// The own-apps page the game asks for on each display shape is one the server
// lays out for exactly that size.
TEST(CommandLine, OwnAppsPageFitsEveryDisplayShape) {
  TempDir serverData, files;
  ServerProcess server({"--data", serverData.path()});
  ASSERT_GT(server.port(), 0);
  httplib::Client client("127.0.0.1", server.port());
  std::string script = files.path() + "/apps.murko";
  std::ofstream(script) << "record storyView 1\nrecord Next_Area_Jpn 3\nlaunch\nframes 12\ntap-on start_btn\n"
                           "frames 14\nexpect-scene Japan\ntap-on osusume_btn\nframes 1\nprint-requests\n";
  // Each case pairs a screen with the page size expected for it: 1280x720 must ask for
  // "&width=1686&height=840".
  struct Case {
    const char* screen;
    int width, height;
  } cases[] = {{"640x960", 620, 840}, {"640x1136", 620, 1016}, {"768x1024", 700, 840}, {"1280x720", 1686, 840}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen);
    // A new data folder for each shape makes every run start from the records the script sets, not
    // from those the previous run saved.
    TempDir gameData;
    Ran game = run(shellQuoted(MURKO_BINARY) + " --headless --screen " + c.screen + " --data-dir " +
                   shellQuoted(gameData.path()) + " --server " + server.base() + " --script " + shellQuoted(script));
    ASSERT_EQ(game.code, 0) << game.out;
    std::smatch m;
    // The query is needed as well as the path, since it carries the size that is compared next.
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
    // The size is checked a second time in the style of the returned page, so the game's request
    // and the server's layout must agree.
    EXPECT_NE(res->body.find("width: " + std::to_string(c.width) + "px; height: " + std::to_string(c.height) + "px"),
              std::string::npos);
  }
}

// A port one server listens on is its own: a second server says so and exits 1.
TEST(CommandLine, ASecondServerOnATakenPortExits1) {
  // The second server has its own data folder, so the port is the only thing the two compete for.
  TempDir first, second;
  ServerProcess server({"--data", first.path()});
  ASSERT_GT(server.port(), 0);
  Ran taken = run(shellQuoted(MURKO_SERVER_BINARY) + " --listen 127.0.0.1:" + std::to_string(server.port()) +
                  " --data " + shellQuoted(second.path()) + " 2>&1");
  EXPECT_EQ(taken.code, 1);
  // One newline means one line of output: the reason alone, without the usage text that a bad
  // option prints.
  EXPECT_EQ(std::count(taken.out.begin(), taken.out.end(), '\n'), 1) << taken.out;
  EXPECT_NE(taken.out.find("cannot listen on 127.0.0.1:" + std::to_string(server.port()) + ": Address already in use"),
            std::string::npos)
      << taken.out;
  httplib::Client client("127.0.0.1", server.port());
  // The failed start must leave the first server answering.
  EXPECT_EQ(client.Get("/install/murko_install.php?ram=1&os=2")->status, 200);
  EXPECT_EQ(server.stop(), 0);
}

// --stats only reads: a folder without a database is reported, and nothing is made.
TEST(CommandLine, StatsWithoutADatabaseExits1AndMakesNothing) {
  TempDir dir;
  std::string missing = dir.path() + "/TYPO";
  // Two cases: a folder that does not exist, and one that exists but is empty. Both must give the
  // same message.
  for (const std::string& where : {missing, dir.path()}) {
    SCOPED_TRACE(where);
    Ran stats = run(shellQuoted(MURKO_SERVER_BINARY) + " --stats --data " + shellQuoted(where) + " 2>&1");
    EXPECT_EQ(stats.code, 1);
    EXPECT_NE(stats.out.find("no database in " + where), std::string::npos) << stats.out;
  }
  // Opening the store for writing would have created this folder, so its absence shows that
  // --stats took the read-only path.
  EXPECT_FALSE(std::filesystem::exists(missing));
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

// --log-format json writes one JSON object per request, still without queries.
TEST(CommandLine, JsonLogsAreOneObjectPerRequest) {
  TempDir data;
  std::string log = data.path() + "/log";
  {
    ServerProcess server({"--data", data.path(), "--log-format", "json"}, log);
    ASSERT_GT(server.port(), 0);
    httplib::Client client("127.0.0.1", server.port());
    client.Get("/APN/regist.php?registration_id=SECRETTOKEN&app_id=xq-murko&client_id=1&apn_div=production");
    // This path holds a double quote and an encoded newline. In the log the quote must be escaped
    // and the newline replaced by "?", so that one request stays one line of JSON.
    client.Get("/a\"b%0A");
    // The server is stopped before the log is read, so that both lines have been written.
    EXPECT_EQ(server.stop(), 0);
  }
  std::ifstream in(log);
  std::vector<std::string> lines;
  // Only lines that begin with a brace are request entries; other output in the log is passed
  // over.
  for (std::string line; std::getline(in, line);)
    if (!line.empty() && line[0] == '{') lines.push_back(line);
  // An assertion and not an expectation, because lines[0] and lines[1] are used below.
  ASSERT_EQ(lines.size(), 2u);
  // Each request had its own connection, and a line is written when its
  // answer is out, so another thread may write the second line first.
  if (lines[0].find("/APN/") == std::string::npos) std::swap(lines[0], lines[1]);
  // The whole line must match, with the path ending before "?", so a query or an extra field would
  // fail the test.
  EXPECT_TRUE(std::regex_match(lines[0], std::regex("\\{\"time\":\"[0-9T:Z-]+\",\"remote\":\"127\\.0\\.0\\.1\","
                                                    "\"method\":\"GET\",\"path\":\"/APN/regist\\.php\","
                                                    "\"status\":200,\"bytes\":2,\"ms\":[0-9.]+\\}")))
      << lines[0];
  EXPECT_NE(lines[1].find("\"path\":\"/a\\\"b?\""), std::string::npos) << lines[1];
  for (const std::string& line : lines) EXPECT_EQ(line.find("SECRETTOKEN"), std::string::npos);
}

// --listen systemd serves on the socket systemd passes as fd 3, and says so
// when there is none.
TEST(CommandLine, ServesOnASocketPassedBySystemd) {
  TempDir data;
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  // The port stays zero, so the system picks a free one; getsockname reads it back below.
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  // Listening starts before the fork, so the client's connection waits in the queue until the
  // server is up and no retry loop is needed.
  ASSERT_EQ(listen(fd, 16), 0);
  socklen_t len = sizeof addr;
  getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  int port = ntohs(addr.sin_port);
  pid_t pid = fork();
  if (pid == 0) {
    // If the socket is already descriptor 3, dup2 onto itself would do nothing and leave
    // close-on-exec set, so the flag is cleared by hand.
    if (fd == 3) fcntl(3, F_SETFD, 0);
    else dup2(fd, 3);  // the copy is not closed on exec
    // This must run in the child: the server compares LISTEN_PID with its own process id, and exec
    // keeps that id.
    setenv("LISTEN_PID", std::to_string(getpid()).c_str(), 1);
    setenv("LISTEN_FDS", "1", 1);
    int null = ::open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    execl(MURKO_SERVER_BINARY, MURKO_SERVER_BINARY, "--listen", "systemd", "--data", data.path().c_str(), nullptr);
    // Reached only when exec fails. _exit keeps the child from returning into the test run as a
    // second copy of it.
    _exit(127);
  }
  // Without the parent's copy, a server that failed to start leaves no listening socket, and the
  // request below fails instead of waiting in the queue.
  close(fd);
  httplib::Client client("127.0.0.1", port);
  client.set_read_timeout(10);
  auto res = client.Get("/install/murko_install.php?ram=1&os=2");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  kill(pid, SIGTERM);
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

  // env -u removes the variables in case the test run itself inherited them, so the server finds
  // no passed socket.
  Ran none = run("env -u LISTEN_FDS -u LISTEN_PID " + shellQuoted(MURKO_SERVER_BINARY) + " --listen systemd --data " +
                 shellQuoted(data.path()) + " 2>&1");
  EXPECT_EQ(none.code, 1);
  EXPECT_NE(none.out.find("no socket passed by systemd"), std::string::npos) << none.out;
}
