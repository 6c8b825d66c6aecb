#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Driver.hpp"
#include "TempDir.hpp"
#include "TestHttpServer.hpp"
#include "backends/desktop/CurlHttp.hpp"
#include "backends/headless/RecordingHttp.hpp"
#include "platform/Origin.hpp"
#include "shell/Main.hpp"

namespace {

std::string redirectTo(const std::string& location) {
  return "HTTP/1.1 302 Found\r\nLocation: " + location + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
}

// Pumps like the game loop until the answer came or 5 s have passed.
std::optional<platform::HttpResponse> fetch(platform::HttpClient& http, const std::string& url) {
  std::optional<platform::HttpResponse> answer;
  auto connection = http.get(url, [&](const platform::HttpResponse& r) { answer = r; });
  for (int i = 0; i < 500 && !answer; ++i) {
    http.pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return answer;
}

int countWith(const std::vector<std::string>& lines, const std::string& part) {
  int n = 0;
  for (auto& l : lines) n += l.find(part) != std::string::npos;
  return n;
}

}  // namespace

TEST(Origin, IsSchemeHostAndPortOfHttpAddressesOnly) {
  struct Case {
    const char* url;
    const char* origin;  // null: none
  };
  const std::vector<Case> cases = {
      {"http://push.test/APN/regist.php?x=1", "http://push.test:80"},
      {"HTTP://Push.Test:80/", "http://push.test:80"},
      {"https://push.test", "https://push.test:443"},
      {"https://push.test:8443/a#b", "https://push.test:8443"},
      {"http://127.0.0.1:0080/", "http://127.0.0.1:80"},
      {"http://user:pw@push.test/", "http://push.test:80"},
      {"http://push.test@evil.test/", "http://evil.test:80"},
      {"http://[::1]:9/x", "http://[::1]:9"},
      {"http://push.test:80x/", nullptr},
      {"http://push.test:999999/", nullptr},
      {"http:///nohost", nullptr},
      {"ftp://push.test/", nullptr},
      {"/relative/path", nullptr},
      {"javascript:alert(1)", nullptr},
  };
  for (auto& c : cases) {
    auto o = platform::originOf(c.url);
    if (c.origin) EXPECT_EQ(o.value_or("(none)"), c.origin) << c.url;
    else EXPECT_FALSE(o) << c.url << " gave " << *o;
  }
  EXPECT_EQ(platform::redirectTarget("http://a.test:81/x?y", "/z"), "http://a.test:81/z");
  EXPECT_EQ(platform::redirectTarget("http://a.test/x", "http://b.test/"), "http://b.test/");
  EXPECT_EQ(platform::redirectTarget("http://a.test/x", "//b.test/"), "");
  EXPECT_EQ(platform::redirectTarget("http://a.test/x", "z"), "");
}

// The desktop's client: a redirect on the same server is followed (a few
// times at most); one to another server, even on another port of the same
// host, fails the request, and the other server hears nothing.
TEST(CurlHttpTest, RedirectsAreFollowedOnlyOnTheRequestsOwnOrigin) {
  TestHttpServer other;
  TestHttpServer toOther(redirectTo(other.url("/APN/regist.php?registration_id=secret")));
  desktop::CurlHttp http;

  auto a = fetch(http, toOther.url("/APN/regist.php?registration_id=secret"));
  ASSERT_TRUE(a);
  EXPECT_EQ(a->status, 0);
  EXPECT_EQ(a->error, "redirected to another server");
  EXPECT_EQ(a->error.find("secret"), std::string::npos);
  EXPECT_EQ(toOther.requests().size(), 1u);
  EXPECT_TRUE(other.requests().empty());

  // Redirected back to itself, again and again: followed five times, then given up.
  TestHttpServer self(redirectTo("/again"));
  auto b = fetch(http, self.url("/first"));
  ASSERT_TRUE(b);
  EXPECT_EQ(b->status, 0);
  EXPECT_EQ(b->error, "too many redirects");
  EXPECT_EQ(self.requests().size(), 1u + desktop::CurlHttp::kMaxRedirects);
  EXPECT_EQ(countWith(self.requests(), "GET /again"), desktop::CurlHttp::kMaxRedirects);

  // A 3xx without a Location is an answer like any other.
  TestHttpServer bare("HTTP/1.1 304 Not Modified\r\nConnection: close\r\n\r\n");
  auto c = fetch(http, bare.url("/x"));
  ASSERT_TRUE(c);
  EXPECT_EQ(c->status, 304);
}

// The headless recorder's scripted answers follow the same rule.
TEST(RecordingHttpTest, AScriptedRedirectIsFollowedOnlyOnTheSameOrigin) {
  headless::RecordingHttp http;
  http.answer("http://push.test/APN", 302, "http://other.test/APN/regist.php");
  http.answer("http://other.test/", 200, "");
  http.answer("http://ads.test/install", 302, "/install/moved.php");
  http.answer("http://ads.test/install/moved.php", 200, "stored");
  http.answer("http://ads.test:8080/", 301, "http://ads.test/");
  http.answer("http://ads.test/loop", 302, "/loop");
  struct Case {
    const char* url;
    int status;
    const char* error;
  };
  const std::vector<Case> cases = {
      {"http://push.test/APN/regist.php?registration_id=t", 0, "redirected to another server"},
      {"http://ads.test/install/murko_install.php", 200, ""},
      {"http://ads.test:8080/x", 0, "redirected to another server"},
      {"http://ads.test/loop", 0, "too many redirects"},
  };
  for (auto& c : cases) {
    auto r = fetch(http, c.url);
    ASSERT_TRUE(r) << c.url;
    EXPECT_EQ(r->status, c.status) << c.url;
    EXPECT_EQ(r->error, c.error) << c.url;
  }
}

// The game on an iOS device whose push server and app server redirect to
// another server: the push server gets the token once, the app server the
// install report once; the other server hears nothing, and neither the
// registration nor the report counts as done.
TEST(PushRegistration, ARedirectToAnotherServerNeverCarriesTheToken) {
  TestHttpServer other;
  TestHttpServer push(redirectTo(other.url("/collect")));
  TestHttpServer app(redirectTo(other.url("/collect")));
  TempDir dir;
  std::string descriptor = dir.path() + "/descriptor.xml";
  std::ofstream(descriptor) << "<plist><string>production</string></plist>\n";
  app::Options o;
  o.dataDir = dir.path() + "/data";
  ASSERT_EQ(app::parseOptions({"--server", app.base(), "--push-server", push.base(), "--manufacturer", "iOS",
                               "--push-token", "device-token-0123", "--descriptor", descriptor},
                              o),
            "");
  std::ostringstream out;
  app::Driver d(o, out);
  int line = 0;
  for (const char* command : {"launch", "frames 14", "settle", "frames 2", "settle", "frames 2", "settle"})
    ASSERT_TRUE(d.run(command, ++line)) << command << "\n" << out.str();

  auto pushed = push.requests();
  ASSERT_EQ(pushed.size(), 1u);
  EXPECT_NE(pushed[0].find("/APN/regist.php?registration_id=device-token-0123&"), std::string::npos) << pushed[0];
  EXPECT_EQ(countWith(app.requests(), "/install/murko_install.php"), 1);
  EXPECT_TRUE(other.requests().empty()) << other.requests()[0];
  auto& so = *d.game()->so;
  EXPECT_EQ(so.number("pushYes"), 1);
  EXPECT_EQ(so.number("pushComp"), 0);
  EXPECT_EQ(so.number("install"), 0);
  // The token is in nothing the driver prints.
  out.str("");
  ASSERT_TRUE(d.run("print-requests", ++line));
  EXPECT_EQ(out.str().find("device-token-0123"), std::string::npos) << out.str();
}
