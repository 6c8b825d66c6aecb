/*
 * Sends HTTP requests to a running server and checks the status, title, headers and body of the
 * answers, along with the rows, log lines and metrics they leave behind. A test starts its own
 * ServerFixture, and the exact row and request counts rely on no other test having used that
 * server. Links and markup are pulled out of pages by regular expression and often requested in
 * turn, while rows are checked both through the server's store and by reading its database file
 * directly. Behaviour that depends on settings, such as the clock, the store address or the pages
 * made to fail, is set before the fixture is built.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <regex>
#include <set>
#include <thread>

#include "Catalogue.hpp"
#include "ServerFixture.hpp"

namespace {

// The addresses exactly as the game builds them.
const char* kFooter = "/ad/murko/murko_fotter.php?app_id=49&v_no=1.1.0&xram=17";
const char* kFullscreen = "/app_cm/300x250_disp.php?app_id=49&v_no=1.1.0&xram=3";
const char* kOwnApps = "/prof/index.php?app_id=49&v_no=1.1.0&width=620&height=840&xram=9";
std::string icon(int n) {
  return "/ad/murko/murko_icon.php?app_id=49&icon_no=" + std::to_string(n) + "&v_no=1.1.0&xram=5";
}

// Returns the first capture group of each match, in page order, so a pattern needs one pair of
// parentheses around the part wanted. To count whole matches, callers put the entire pattern in
// the group.
std::vector<std::string> all(const std::string& html, const std::string& pattern) {
  std::vector<std::string> out;
  std::regex re(pattern);
  // The iterators refer to the string and the regex without copying them, so both must outlive the
  // loop. A default-constructed iterator marks the end.
  for (auto it = std::sregex_iterator(html.begin(), html.end(), re); it != std::sregex_iterator(); ++it)
    out.push_back((*it)[1]);
  return out;
}

// Runs a query on its own connection to the database file, so it sees what was really written and
// not what the server reports. Rows come back as lines with columns parted by a space: two columns
// 7 and 1 give "7 1\n". A query that can't be prepared gives an empty string, which then fails the
// comparison with the expected rows.
std::string stored(const std::string& dataDir, const std::string& sql) {
  sqlite3* db = nullptr;
  sqlite3_open((dataDir + "/murko-server.sqlite3").c_str(), &db);
  sqlite3_stmt* stmt = nullptr;
  std::string out;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK) {
    while (sqlite3_step(stmt) == SQLITE_ROW) {
      for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
        // SQLite owns this text and may drop it at the next step, so it is copied into the result
        // at once. A NULL column yields a null pointer, written out as the word NULL.
        auto text = sqlite3_column_text(stmt, c);
        out += (c ? " " : "") + std::string(text ? reinterpret_cast<const char*>(text) : "NULL");
      }
      out += "\n";
    }
  }
  // The statement must go before the connection, since sqlite3_close refuses to close while one is
  // open. Finalizing a null statement, as after a failed prepare, does nothing.
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return out;
}

}  // namespace

// Follows what a page refers to, as a browser would: its store links, its pictures and its style
// sheets are all requested from the same server. Links and pictures must exist, or the loops over
// them would pass without checking anything; a page without a style sheet is allowed.
TEST(Endpoints, AdPagesAreRealPagesThatPassTheTitleTestAndLinkToOtherApps) {
  ServerFixture server;
  std::vector<std::string> pages{kFooter, kFullscreen, kOwnApps, icon(1), icon(2), icon(3), icon(4)};
  for (const std::string& target : pages) {
    SCOPED_TRACE(target);
    auto res = server.get(target);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(res->get_header_value("Content-Type"), "text/html; charset=utf-8");
    EXPECT_TRUE(titlePasses(titleOf(res->body))) << titleOf(res->body);
    // The group holds only the path, so a link found here can be passed straight back to the
    // server.
    auto links = all(res->body, "href=\"(/store/app\\.php\\?id=\\d+)\"");
    ASSERT_FALSE(links.empty());
    for (const std::string& link : links) {
      EXPECT_NE(link, "/store/app.php?id=49") << "the game advertises itself";
      EXPECT_EQ(server.get(link)->status, 200) << link;
    }
    // Every picture and style sheet the page asks for is there.
    auto pictures = all(res->body, "src=\"([^\"]+)\"");
    ASSERT_FALSE(pictures.empty());
    for (const std::string& src : pictures) {
      auto pic = server.get(src);
      EXPECT_EQ(pic->status, 200) << src;
      EXPECT_EQ(pic->get_header_value("Content-Type"), "image/svg+xml") << src;
      EXPECT_NE(pic->body.find("<svg"), std::string::npos) << src;
    }
    for (const std::string& css : all(res->body, "<link rel=\"stylesheet\" href=\"([^\"]+)\"")) {
      EXPECT_EQ(server.get(css)->status, 200) << css;
    }
  }
}

TEST(Endpoints, OwnAppsPageIsLaidOutForTheSizeInItsAddress) {
  ServerFixture server;
  // Width decides the columns: 620 and 700 give one, 1686 gives two. The pair 620x840 and 620x1016
  // shows that the greater height leaves the count alone, and 300x500 that a narrow page still
  // gets one column.
  struct Case {
    int width, height, columns;
  } cases[] = {{620, 840, 1}, {620, 1016, 1}, {700, 840, 1}, {1686, 840, 2}, {300, 500, 1}};
  for (const Case& c : cases) {
    std::string target = "/prof/index.php?app_id=49&v_no=1.1.0&width=" + std::to_string(c.width) +
                         "&height=" + std::to_string(c.height) + "&xram=1";
    auto res = server.get(target);
    ASSERT_TRUE(res) << target;
    EXPECT_EQ(titleOf(res->body), "おすすめアプリ");
    EXPECT_NE(res->body.find("width: " + std::to_string(c.width) + "px; height: " + std::to_string(c.height) + "px"),
              std::string::npos)
        << target;
    EXPECT_NE(res->body.find("repeat(" + std::to_string(c.columns) + ", 1fr)"), std::string::npos) << target;
    EXPECT_EQ(all(res->body, "(class=\"card panel\")").size(), 6u) << "every app but the game itself";
    // The title was just found to be this very text, so a count of one means that it occurs
    // nowhere else in the page.
    EXPECT_EQ(all(res->body, "(おすすめアプリ)").size(), 1u)
        << "the game draws the caption; the page only names itself";
  }
}

// The first two reports are identical on purpose: they must stay two rows, unlike registrations,
// where a repeated id updates its row. Ordering by id makes the rows come back in the order they
// were sent.
TEST(Endpoints, EachInstallReportIsOneRowWithItsRamAndOs) {
  ServerFixture server;
  for (const char* target : {"/install/murko_install.php?ram=12345&os=2", "/install/murko_install.php?ram=12345&os=2",
                             "/install/murko_install.php?ram=7&os=1"}) {
    auto res = server.get(target);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
  }
  EXPECT_EQ(server.store().installs(), 3);
  EXPECT_EQ(stored(server.dataDir(), "SELECT ram, os FROM installs ORDER BY id"), "12345 2\n12345 2\n7 1\n");
}

TEST(Endpoints, RegisteringAnIdAgainUpdatesItsRow) {
  ServerFixture server;
  const char* id = "0a1b2c3d4e5f60718293a4b5c6d7e8f90a1b2c3d4e5f60718293a4b5c6d7e8f9";
  // The token goes into the address as given, so a caller must pass one that needs no escaping or
  // is already escaped.
  auto regist = [&](const std::string& token, const std::string& div) {
    return server.get("/APN/regist.php?registration_id=" + token + "&app_id=xq-murko&client_id=1&apn_div=" + div);
  };
  EXPECT_EQ(regist(id, "development")->status, 200);
  EXPECT_EQ(regist(id, "production")->status, 200);
  // Both calls sent the same token and differed only in apn_div, so one row is left and it holds
  // the later value, production.
  EXPECT_EQ(server.store().registrations(), 1);
  EXPECT_EQ(stored(server.dataDir(), "SELECT app_id, client_id, apn_div FROM registrations"),
            "xq-murko 1 production\n");
  // The order of the keys does not matter; a token as "<0a1b 2c3d>" is taken as it is.
  EXPECT_EQ(
      server.get("/APN/regist.php?apn_div=production&client_id=1&app_id=xq-murko&registration_id=%3C0a1b%202c3d%3E")
          ->status,
      200);
  // The escaped token decodes to one with angle brackets and a space in it. It differs from the
  // first id, so it adds a second row.
  EXPECT_EQ(server.store().registrations(), 2);
}

TEST(Endpoints, ReviewAndShareRedirectCarryingTheMessage) {
  // "ただいま日本を侵攻中！" as the game encodes it.
  const std::string message =
      "%E3%81%9F%E3%81%A0%E3%81%84%E3%81%BE%E6%97%A5%E6%9C%AC%E3%82%92%E4%BE%B5%E6%94%BB%E4%B8%AD%EF%BC%81";
  struct Case {
    std::string target, location;
  } cases[] = {
      {"/api_v1/review.php?app_id=49", "/store/app.php?id=49"},
      {"/api_v1/tw_ver3.php?app_id=49&tw_ins=0&in_msg=" + message, "https://twitter.com/intent/tweet?text=" + message},
      {"/api_v1/tw_ver3.php?app_id=49&tw_ins=1&in_msg=" + message, "twitter://post?message=" + message},
      {"/api_v1/line.php?app_id=49&in_msg=" + message, "https://line.me/R/msg/text/?" + message},
      // The game leaves '+' unencoded and writes a space as %20: both reach the
      // share page as they were typed, and nothing of the message leaks into the address.
      {"/api_v1/line.php?app_id=49&in_msg=a+b%20%26%20c%23d%3Fe=f",
       "https://line.me/R/msg/text/?a%2Bb%20%26%20c%23d%3Fe%3Df"},
      {"/api_v1/tw_ver3.php?app_id=49&tw_ins=0&in_msg=%0D", ""},
  };
  // An empty location in the table stands for a refusal with 400, as for the message that is only
  // an encoded carriage return. The escaping case decodes to "a+b & c#d?e=f" with its plus kept,
  // and is encoded afresh for the share page, where '+' becomes %2B and '=' becomes %3D.
  ServerFixture server;
  for (const Case& c : cases) {
    auto res = server.get(c.target);
    ASSERT_TRUE(res) << c.target;
    if (c.location.empty()) {
      EXPECT_EQ(res->status, 400) << c.target;
      continue;
    }
    EXPECT_EQ(res->status, 302) << c.target;
    EXPECT_EQ(server.location(c.target), c.location) << c.target;
  }
}

TEST(Endpoints, ReviewGoesToTheStorePageSetting) {
  murko_server::ServerSettings settings;
  // The setting has a query of its own, which must come through the redirect unchanged and without
  // the app id added.
  settings.storeUrl = "https://store.example/apps/murko?from=game";
  ServerFixture server(settings);
  auto res = server.get("/api_v1/review.php?app_id=49");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 302);
  EXPECT_EQ(server.location("/api_v1/review.php?app_id=49"), settings.storeUrl);
}

TEST(Endpoints, MalformedRequestsGet400AndStoreNothing) {
  std::string longToken(257, 'a'), longMessage;
  // Each character is three bytes, or nine characters once escaped, so the message takes 2529
  // characters of the address. Since 400 is expected and not 414, it must be refused for the
  // message itself and not for the length of the address.
  for (int i = 0; i < 281; ++i) longMessage += "%E3%81%82";  // 281 × "あ"
  // The registration id comes last so that a case can append its token, and after it a further key
  // such as a second apn_div.
  const char* base = "/APN/regist.php?app_id=xq-murko&client_id=1&apn_div=production&registration_id=";
  std::vector<std::string> targets{
      "/ad/murko/murko_fotter.php?v_no=1.1.0",
      "/ad/murko/murko_fotter.php?app_id=abc&v_no=1.1.0",
      "/ad/murko/murko_fotter.php?app_id=0&v_no=1.1.0",
      "/ad/murko/murko_fotter.php?app_id=49",
      "/ad/murko/murko_fotter.php?app_id=49&v_no=1.1.0%3Cscript%3E",
      "/ad/murko/murko_fotter.php?app_id=49&v_no=1.1.0&xram=x",
      "/ad/murko/murko_icon.php?app_id=49&v_no=1.1.0",
      "/ad/murko/murko_icon.php?app_id=49&icon_no=0&v_no=1.1.0",
      "/ad/murko/murko_icon.php?app_id=49&icon_no=5&v_no=1.1.0",
      "/ad/murko/murko_icon.php?app_id=49&icon_no=1a&v_no=1.1.0",
      "/app_cm/300x250_disp.php?app_id=49",
      "/prof/index.php?app_id=49&v_no=1.1.0&height=840",
      "/prof/index.php?app_id=49&v_no=1.1.0&width=0&height=840",
      "/prof/index.php?app_id=49&v_no=1.1.0&width=-620&height=840",
      "/prof/index.php?app_id=49&v_no=1.1.0&width=620&height=99999",
      "/install/murko_install.php",
      "/install/murko_install.php?os=2",
      "/install/murko_install.php?ram=x&os=2",
      "/install/murko_install.php?ram=1&os=3",
      "/install/murko_install.php?ram=1",
      "/install/murko_install.php?ram=1&os=1&os=2",
      "/install/murko_install.php?ram=1%&os=2",
      "/install/murko_install.php?ram=1;DROP%20TABLE%20installs&os=2",
      "/APN/regist.php?app_id=xq-murko&client_id=1&apn_div=production",
      std::string(base) + "abc&apn_div=staging",
      std::string(base) + longToken,
      std::string(base) + "x%27);DROP%20TABLE%20registrations;--",
      std::string(base) + "abc%0Adef",
      "/APN/regist.php?registration_id=abc&app_id=xq%22murko&client_id=1&apn_div=production",
      "/api_v1/review.php",
      "/api_v1/review.php?app_id=x",
      "/api_v1/tw_ver3.php?app_id=49&tw_ins=2&in_msg=a",
      "/api_v1/tw_ver3.php?app_id=49&tw_ins=0",
      "/api_v1/tw_ver3.php?app_id=49&tw_ins=0&in_msg=",
      "/api_v1/tw_ver3.php?app_id=49&tw_ins=0&in_msg=" + longMessage,
      "/api_v1/line.php?app_id=49",
      "/api_v1/line.php?in_msg=a",
      "/store/app.php?id=abc",
  };
  // One server takes the whole list, so the zero counts at the end cover every address in it.
  ServerFixture server;
  for (const std::string& target : targets) {
    auto res = server.get(target);
    ASSERT_TRUE(res) << target;
    EXPECT_EQ(res->status, 400) << target;
    // The status alone is not enough: the title of a refusal must also fail the title test that
    // real pages pass.
    EXPECT_FALSE(titlePasses(titleOf(res->body))) << target;
  }
  EXPECT_EQ(server.store().installs(), 0);
  EXPECT_EQ(server.store().registrations(), 0);
}

// A well-formed request for something that does not exist gets 404, while a malformed one gets
// 400: store id 7 is a number but no known app, whereas "abc" in the test above is no number at
// all.
TEST(Endpoints, UnknownPathsAndMethodsGet404) {
  ServerFixture server;
  for (const char* target : {"/", "/ad/murko/", "/ad/murko/murko_icon.php/x", "/install/other_install.php?ram=1&os=2",
                             "/ad/img/Nothing.svg", "/ad/img/../murko.css", "/ad/img/..%2F..%2Fetc%2Fpasswd.svg",
                             "/ad/img/AppGhost.svg.html", "/etc/passwd", "/store/app.php?id=7"}) {
    auto res = server.get(target);
    ASSERT_TRUE(res) << target;
    EXPECT_EQ(res->status, 404) << target;
    EXPECT_EQ(titleOf(res->body), "404 Not Found") << target;
  }
  // A plain client is used to send a POST. Its values would be valid in a GET, so the 404 and the
  // empty table show that the method alone decides.
  httplib::Client client("127.0.0.1", server.port());
  auto posted = client.Post("/install/murko_install.php?ram=1&os=2", "ram=1&os=2", "application/x-www-form-urlencoded");
  ASSERT_TRUE(posted);
  EXPECT_EQ(posted->status, 404);
  EXPECT_EQ(server.store().installs(), 0);
}

TEST(Endpoints, OverLongAddressesAreRefused) {
  ServerFixture server;
  // The ram and os values are valid, so without the padding this request would store a row. The
  // zero count shows that the length is judged before anything is stored.
  auto res = server.get("/install/murko_install.php?ram=1&os=2&pad=" + std::string(9000, 'x'));
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 414);
  EXPECT_EQ(server.store().installs(), 0);
}

TEST(Endpoints, ChosenPagesFailWithTheNotFoundTitle) {
  murko_server::ServerSettings settings;
  settings.failing = {"footer", "icon2", "ownapps"};
  {
    // The inner block ends this server before the settings change and a second one is started with
    // them.
    ServerFixture server(settings);
    for (const std::string& target : std::vector<std::string>{kFooter, icon(2), kOwnApps}) {
      auto res = server.get(target);
      ASSERT_TRUE(res) << target;
      EXPECT_EQ(res->status, 200) << "a soft error page, failing by its title";
      EXPECT_EQ(titleOf(res->body), "404 Not Found") << target;
    }
    // Only the named pages fail: with icon2 listed, icons 1 and 3 still answer normally, and so
    // does the full-screen page.
    for (const std::string& target : std::vector<std::string>{icon(1), icon(3), kFullscreen}) {
      EXPECT_TRUE(titlePasses(titleOf(server.get(target)->body))) << target;
    }
    // A bad request is still a bad request.
    EXPECT_EQ(server.get("/ad/murko/murko_fotter.php?app_id=49")->status, 400);
  }
  settings.failStatus = 404;
  ServerFixture server(settings);
  EXPECT_EQ(server.get(kFooter)->status, 404);
}

TEST(Endpoints, OneLogLinePerRequestWithoutItsQuery) {
  ServerFixture server;
  server.get("/APN/regist.php?registration_id=SECRETTOKEN&app_id=xq-murko&client_id=1&apn_div=production");
  server.get("/nowhere?x=1");
  server.get(kFooter);
  // The escaped line feed and the spaces would split or imitate a log line if written as they are.
  // The log shows each as '?', so this request stays on one line and the count below comes to four
  // for four requests.
  server.get("/a%0A2030-01-01T00:00:00Z%20forged%20GET%20/ 200");
  // The log is read after the stop, when no request can add a line any more.
  server.stop();
  std::string log = server.log();
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 4) << log;
  EXPECT_NE(log.find("GET /a?2030-01-01T00:00:00Z?forged?GET?/?200 404"), std::string::npos) << log;
  EXPECT_NE(log.find("127.0.0.1 GET /APN/regist.php 200"), std::string::npos) << log;
  EXPECT_NE(log.find("GET /nowhere 404"), std::string::npos) << log;
  EXPECT_EQ(log.find("SECRETTOKEN"), std::string::npos) << log;
}

TEST(Endpoints, AdsShowDifferentAppsAtOnceAndTheNextOnes40SecondsLater) {
  // The start is a multiple of 40, so it falls on the edge of a 40-second step: 39 seconds later
  // the same apps must show, and one second more must bring the next ones. The variable is
  // declared before the server, and so outlives it, because the clock function holds a reference
  // to it.
  std::atomic<std::int64_t> now = 1'900'000'000;  // read by the server's workers
  murko_server::ServerSettings settings;
  settings.clock = [&now] { return now.load(); };
  ServerFixture server(settings);
  // Gives one store link per advert: index 0 is the footer and indexes 1 to 4 are the icons of the
  // same number. A page without a link makes at(0) throw, which fails the test.
  auto shown = [&] {
    std::vector<std::string> links;
    for (const std::string& target : {std::string(kFooter), icon(1), icon(2), icon(3), icon(4)})
      links.push_back(all(server.get(target)->body, "href=\"(/store/app\\.php\\?id=\\d+)\"").at(0));
    return links;
  };
  auto first = shown();
  // A set drops duplicates, so a size of five means that no two of the five places show the same
  // app.
  EXPECT_EQ(std::set<std::string>(first.begin(), first.end()).size(), 5u);
  now += 39;
  EXPECT_EQ(shown(), first);
  now += 1;
  auto next = shown();
  EXPECT_NE(next[1], first[1]);
  EXPECT_EQ(next[1], first[2]) << "icon 1 shows what icon 2 showed";
}

TEST(Endpoints, JapaneseLinesBreakOnlyBetweenPhrases) {
  // Every text that wraps marks its phrases; a phrase is never a lone kana or
  // a mark that may not start a line.
  auto codePoints = [](const std::string& s) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < s.size();) {
      // Where char is signed, bytes from 0x80 up would be negative and fail every comparison
      // below, so each multi-byte character would be cut into single bytes.
      auto b = static_cast<unsigned char>(s[i]);
      // The lead byte gives the length of a UTF-8 character: "あ" begins with 0xe3, so three bytes
      // are taken. Nothing checks the bytes after it, so the text must be valid UTF-8.
      std::size_t n = b >= 0xf0 ? 4 : b >= 0xe0 ? 3 : b >= 0xc0 ? 2 : 1;
      out.push_back(s.substr(i, n));
      i += n;
    }
    return out;
  };
  const std::set<std::string> neverFirst{"。", "、", "！", "？", "ー", "ッ", "っ", "ゃ", "ゅ", "ょ", "ぁ", "ぃ",
                                         "ぅ", "ぇ", "ぉ", "ャ", "ュ", "ョ", "ァ", "ィ", "ゥ", "ェ", "ォ"};
  for (const murko_server::App& app : murko_server::catalogue()) {
    for (const std::string& text : {app.catchy, app.about}) {
      SCOPED_TRACE(text);
      EXPECT_NE(text.find('|'), std::string::npos) << "the phrases are marked";
      std::size_t begin = 0;
      // With "ab|cd" the pieces are 0 to 2 and 3 to 5, then begin is 6 and the loop ends. Allowing
      // begin to equal the size matters for "ab|": the empty piece after the last mark is still
      // looked at and reported as too short.
      while (begin <= text.size()) {
        // When no mark is left, find returns npos, and the minimum turns that into the end of the
        // text.
        std::size_t end = std::min(text.find('|', begin), text.size());
        auto phrase = codePoints(text.substr(begin, end - begin));
        EXPECT_GE(phrase.size(), 2u) << "a phrase of one character";
        // The size check above reports a failure but does not stop the test, and calling front on
        // an empty vector is undefined.
        if (!phrase.empty()) {
          EXPECT_FALSE(neverFirst.count(phrase.front())) << "a line would start with " << phrase.front();
        }
        begin = end + 1;
      }
    }
  }
  ServerFixture server;
  // The zero-width space is invisible but lets a line break at that point, so it takes the place
  // of the mark in the page.
  const std::string zwsp = "\u200b";
  for (const std::string& target :
       {std::string(kFullscreen), std::string(kFooter), std::string(kOwnApps), std::string("/store/app.php?id=53")}) {
    SCOPED_TRACE(target);
    auto res = server.get(target);
    ASSERT_TRUE(res);
    // The title says "name | kind"; no phrase mark shows after it.
    EXPECT_EQ(res->body.find('|', res->body.find("</title>")), std::string::npos) << "no phrase mark shows";
    EXPECT_NE(res->body.find(zwsp), std::string::npos) << "the phrases reach the page as break opportunities";
  }
  auto css = server.get("/ad/murko.css");
  ASSERT_TRUE(css);
  // Without this rule a browser may break Japanese text between almost any two characters, and the
  // zero-width spaces would guide nothing.
  EXPECT_NE(css->body.find("word-break: keep-all"), std::string::npos);
}

// /healthz asks the database; /metrics counts requests by route and status,
// their latency, and what was stored, in Prometheus's text format.
TEST(Endpoints, HealthAndMetricsForOperators) {
  ServerFixture server;
  auto health = server.get("/healthz");
  ASSERT_TRUE(health);
  EXPECT_EQ(health->status, 200);
  server.get("/install/murko_install.php?ram=1&os=2");
  server.get("/install/murko_install.php?ram=1&os=2");
  // This refused report counts as a request but stores nothing, which is why the route shows three
  // timed requests and the store only two installs.
  server.get("/install/murko_install.php?ram=x&os=2");
  server.get("/APN/regist.php?registration_id=abc&app_id=xq-murko&client_id=1&apn_div=production");
  server.get("/ad/img/Nothing.svg");
  server.get("/no/such/address/" + std::to_string(12345));
  // Most entries end with the line feed so that a value must match whole: "2\n" does not match a
  // count of 20. The entry for /metrics with status 200 leaves its value open, because each poll
  // below raises it.
  const std::vector<std::string> expected{
      "murko_http_requests_total{route=\"/install/murko_install.php\",status=\"200\"} 2\n",
      "murko_http_requests_total{route=\"/install/murko_install.php\",status=\"400\"} 1\n",
      "murko_http_requests_total{route=\"/APN/regist.php\",status=\"200\"} 1\n",
      "murko_http_requests_total{route=\"/ad/img/\",status=\"404\"} 1\n",
      "murko_http_requests_total{route=\"other\",status=\"404\"} 1\n",
      "murko_http_requests_total{route=\"/healthz\",status=\"200\"} 1\n",
      "murko_http_requests_total{route=\"/metrics\",status=\"200\"} ",
      "murko_http_request_duration_seconds_bucket{route=\"/install/murko_install.php\",le=\"+Inf\"} 3\n",
      "murko_http_request_duration_seconds_count{route=\"/install/murko_install.php\"} 3\n",
      "# TYPE murko_http_request_duration_seconds histogram\n",
      "murko_stored_installs_total 2\n",
      "murko_stored_registrations_total 1\n",
      "murko_store_failures_total 0\n",
      "murko_store_pool_in_use{engine=\"sqlite\"} 0\n",
      "murko_store_up{engine=\"sqlite\"} 1\n",
  };
  // A request is counted as its last byte leaves, perhaps on another thread
  // than the next request's: ask until every count shows, then check.
  std::string m, type;
  int status = 0;
  // Looks at whichever answer was last put in m, so it serves both to end the polling and to name
  // the lines still absent afterwards.
  auto missing = [&] {
    std::vector<std::string> out;
    for (const std::string& line : expected)
      if (m.find(line) == std::string::npos) out.push_back(line);
    return out;
  };
  // The pauses add up to about five seconds at most. If a line never appears, the loop just ends,
  // and the checks below report it together with the last answer.
  for (int i = 0; i < 500; ++i) {
    auto metrics = server.get("/metrics");
    ASSERT_TRUE(metrics);
    m = metrics->body;
    status = metrics->status;
    type = metrics->get_header_value("Content-Type");
    if (missing().empty()) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(status, 200);
  EXPECT_EQ(type, "text/plain; version=0.0.4; charset=utf-8");
  for (const std::string& line : missing()) ADD_FAILURE() << "no " << line << " in\n" << m;
  EXPECT_EQ(m.find("12345"), std::string::npos) << "unknown addresses share one label";
  // Buckets count upwards and end at the count.
  std::regex bucket(
      "murko_http_request_duration_seconds_bucket\\{route=\"/install/murko_install.php\",le=\"[^\"]+\"\\} (\\d+)");
  // A histogram bucket counts the requests up to its bound, including those of the smaller
  // buckets, so the values may stay level or rise but not fall, as in 0, 2, 3, 3. The last one
  // read is +Inf, which must equal the three requests.
  long last = 0;
  int buckets = 0;
  for (auto it = std::sregex_iterator(m.begin(), m.end(), bucket); it != std::sregex_iterator(); ++it, ++buckets) {
    long n = std::stol((*it)[1]);
    EXPECT_GE(n, last);
    last = n;
  }
  // The pattern matches the +Inf line too, so this is twelve finite bounds and that one.
  EXPECT_EQ(buckets, 13);
  EXPECT_EQ(last, 3);
}
