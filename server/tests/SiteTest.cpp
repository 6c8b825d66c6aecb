#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "RawClient.hpp"
#include "ServerFixture.hpp"
#include "TempDir.hpp"

namespace {

void write(const std::string& path, const std::string& bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// A small web build: the page, its hashed script and wasm with gzip beside
// them, a service worker, a manifest, and things that must never be served.
struct Site {
  TempDir dir, outside;
  std::string root = dir.path() + "/site";
  Site() {
    write(root + "/index.html", "<!doctype html><title>murko</title>");
    write(root + "/murko.0123abcd.js", "console.log('murko')");
    write(root + "/murko.0123abcd.js.gz", "GZIPPED-JS");
    write(root + "/murko.89abcdef01.wasm", std::string("\0asm\1\0\0\0", 8));
    write(root + "/sw.js", "self.addEventListener('fetch', () => {})");
    write(root + "/manifest.webmanifest", "{}");
    write(root + "/assets/fonts/licence.txt", "IPA");
    write(root + "/.git/config", "secret");
    write(root + "/ad/murko.css", "a site's own file under a game address");
    write(outside.path() + "/secret.txt", "outside");
    std::filesystem::create_symlink(outside.path() + "/secret.txt", root + "/escape.txt");
    std::filesystem::create_directory_symlink(outside.path(), root + "/escapedir");
    std::filesystem::create_symlink(root + "/assets/fonts/licence.txt", root + "/licence.txt");
    mkfifo((root + "/pipe.js").c_str(), 0600);
  }
  murko_server::ServerSettings settings() const {
    murko_server::ServerSettings s;
    s.siteDir = root;
    return s;
  }
};

}  // namespace

TEST(Site, FilesGetTheirTypesAndCaching) {
  Site site;
  ServerFixture server(site.settings());
  struct Case {
    const char* path;
    const char* type;
    const char* cache;
  } cases[] = {
      {"/", "text/html; charset=utf-8", "no-cache"},
      {"/index.html", "text/html; charset=utf-8", "no-cache"},
      {"/sw.js", "text/javascript; charset=utf-8", "no-cache"},
      {"/murko.0123abcd.js", "text/javascript; charset=utf-8", "public, max-age=31536000, immutable"},
      {"/murko.89abcdef01.wasm", "application/wasm", "public, max-age=31536000, immutable"},
      {"/manifest.webmanifest", "application/manifest+json", "no-cache"},
      {"/assets/fonts/licence.txt", "text/plain; charset=utf-8", "no-cache"},
      {"/licence.txt", "text/plain; charset=utf-8", "no-cache"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    auto res = server.get(c.path);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(res->get_header_value("Content-Type"), c.type);
    EXPECT_EQ(res->get_header_value("Cache-Control"), c.cache);
    EXPECT_FALSE(res->get_header_value("ETag").empty());
  }
  EXPECT_EQ(server.get("/murko.89abcdef01.wasm")->body, std::string("\0asm\1\0\0\0", 8));
}

TEST(Site, PrecompressedFilesGoToClientsThatTakeGzip) {
  Site site;
  ServerFixture server(site.settings());
  struct Case {
    const char* acceptEncoding;
    bool gzipped;
  } cases[] = {{"gzip, deflate, br", true},
               {"br;q=1.0, gzip;q=0.8", true},
               {"gzip;q=0", false},
               {"identity", false},
               {"", false},
               {"*", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.acceptEncoding);
    RawClient client(server.port());
    std::string accept = *c.acceptEncoding ? std::string("Accept-Encoding: ") + c.acceptEncoding + "\r\n" : "";
    client.send("GET /murko.0123abcd.js HTTP/1.1\r\n" + accept + "Connection: close\r\n\r\n");
    std::string answer = client.readAll();
    EXPECT_EQ(statusOf(answer), 200);
    EXPECT_NE(answer.find("\r\nVary: Accept-Encoding\r\n"), std::string::npos);
    EXPECT_EQ(answer.find("\r\nContent-Encoding: gzip\r\n") != std::string::npos, c.gzipped);
    EXPECT_EQ(answer.substr(answer.find("\r\n\r\n") + 4), c.gzipped ? "GZIPPED-JS" : "console.log('murko')");
    EXPECT_NE(answer.find("Content-Type: text/javascript"), std::string::npos);
  }
  // A file without a .gz beside it says nothing of encodings.
  auto plain = server.get("/sw.js", {{"Accept-Encoding", "gzip"}});
  EXPECT_EQ(plain->get_header_value("Content-Encoding"), "");
}

TEST(Site, OnlyRegularFilesInsideTheFolderAreServed) {
  Site site;
  ServerFixture server(site.settings());
  for (const char* path : {"/escape.txt", "/escapedir/secret.txt", "/../outside/secret.txt", "/assets/../index.html",
                           "/assets/%2e%2e/index.html", "/.git/config", "/assets", "/assets/", "/pipe.js",
                           "/assets//fonts/licence.txt", "/nothing.js", "/index.html%00.js", "/index.html/"}) {
    SCOPED_TRACE(path);
    RawClient client(server.port());
    client.send(std::string("GET ") + path + " HTTP/1.1\r\nConnection: close\r\n\r\n");
    std::string answer = client.readAll();
    int status = statusOf(answer);
    EXPECT_TRUE(status == 404 || status == 400) << answer.substr(0, 100);
    EXPECT_EQ(answer.find("outside"), std::string::npos);
    EXPECT_EQ(answer.find("secret"), std::string::npos);
  }
}

TEST(Site, TheGamesAddressesComeFirst) {
  Site site;
  ServerFixture server(site.settings());
  auto css = server.get("/ad/murko.css");
  EXPECT_EQ(css->get_header_value("Content-Type"), "text/css; charset=utf-8");
  EXPECT_EQ(css->body.find("a site's own file"), std::string::npos);
  EXPECT_EQ(server.get("/install/murko_install.php?ram=1&os=2")->body, "OK");
  EXPECT_EQ(server.get("/healthz")->status, 200);
  // Without a site, "/" is still nobody's page.
  ServerFixture bare;
  EXPECT_EQ(bare.get("/")->status, 404);
}

TEST(Site, RevalidationAndHeadAnswerWithoutTheFile) {
  Site site;
  ServerFixture server(site.settings());
  auto first = server.get("/index.html");
  std::string etag = first->get_header_value("ETag");
  ASSERT_FALSE(etag.empty());
  auto again = server.get("/index.html", {{"If-None-Match", etag}});
  EXPECT_EQ(again->status, 304);
  EXPECT_EQ(again->body, "");
  EXPECT_EQ(server.get("/index.html", {{"If-None-Match", "\"other\""}})->status, 200);

  RawClient client(server.port());
  client.send("HEAD /murko.89abcdef01.wasm HTTP/1.1\r\n\r\nGET /sw.js HTTP/1.1\r\n\r\n");
  std::string head = client.readAnswer(true);
  EXPECT_EQ(statusOf(head), 200);
  EXPECT_NE(head.find("Content-Length: 8\r\n"), std::string::npos);
  EXPECT_EQ(statusOf(client.readAnswer()), 200) << "no file bytes came between the two answers";
}

TEST(Site, AFolderThatIsNotThereIsRefusedAtStart) {
  TempDir dir;
  murko_server::ServerSettings settings;
  settings.siteDir = dir.path() + "/nothing";
  murko_server::SqliteStore store(dir.path());
  std::ostringstream log;
  EXPECT_THROW(murko_server::MurkoServer(store, settings, log), std::runtime_error);
}
