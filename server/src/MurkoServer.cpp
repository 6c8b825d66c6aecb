/*
 * Answers the game's requests: ad pages, install and push reports, share and store redirects,
 * health and metrics. The constructor fills a table from path to method and gives HttpServer its
 * callbacks. dispatch() settles pictures, the style sheet and the two monitoring addresses first,
 * then the table, then the optional site directory. A routed method checks its query, answers 400
 * when it is bad, and otherwise renders an embedded template, stores a report or redirects. After
 * each answer logLine() feeds the metrics and the log, whose stream is shared between threads
 * under logMutex_.
 */
#include "MurkoServer.hpp"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <sstream>

#include "Catalogue.hpp"
#include "EmbeddedFiles.hpp"
#include "Query.hpp"
#include "Template.hpp"

namespace murko_server {
namespace {

// Small enough for an int, so the casts of checked ids below lose nothing.
constexpr std::int64_t kMaxAppId = 999999;
constexpr std::size_t kMaxMessageChars = 280;  // a tweet
constexpr std::size_t kMaxTokenChars = 256;
constexpr std::size_t kMaxIdChars = 64;
constexpr std::size_t kMaxVersionChars = 16;
// The own-apps page's area, in stage units; the widest real display asks for
// about 1700 x 840.
constexpr std::int64_t kMinSide = 100, kMaxSide = 4000;
// Each ad shows the next app every 40 seconds, the game's reload interval,
// and the four icons show four different apps at a time.
constexpr std::int64_t kRotateSeconds = 40;

// The charset must be named because the pages carry Japanese text.
const char* kHtml = "text/html; charset=utf-8";

// Throws for an unknown name, so a misspelled template ends in an exception and not in an empty
// page.
std::string_view file(const std::string& name) {
  auto& files = embeddedFiles();
  auto it = files.find(name);
  if (it == files.end()) throw std::out_of_range("no embedded file " + name);
  return it->second;
}

std::string page(const std::string& name, const Values& values) { return render(file(name), values); }

// A status without a case here gets the plain word "Error": 502 would read "502 Error".
const char* reason(int status) {
  switch (status) {
    case 400:
      return "Bad Request";
    case 404:
      return "Not Found";
    case 405:
      return "Method Not Allowed";
    case 408:
      return "Request Timeout";
    case 413:
      return "Content Too Large";
    case 414:
      return "URI Too Long";
    case 431:
      return "Request Header Fields Too Large";
    case 500:
      return "Internal Server Error";
    case 503:
      return "Service Unavailable";
    case 505:
      return "HTTP Version Not Supported";
    default:
      return "Error";
  }
}

void error(HttpResponse& res, int status) {
  std::string code = std::to_string(status);
  res.status = status;
  // Every error title fails the game's title test ("404", "Not" or "ページが").
  std::string title = code + " " + reason(status);
  // "404 Not Found" already holds the words the game looks for; "500 Internal Server Error" holds
  // none of them, so the Japanese part is added.
  if (status != 404) title += " - ページが表示できません";
  res.setContent(page("error.html", {{"title", title}, {"code", code}}), kHtml);
}

void html(HttpResponse& res, std::string body) {
  res.status = 200;
  res.setContent(std::move(body), kHtml);
}

std::string storeLink(const App& app) { return "/store/app.php?id=" + std::to_string(app.id); }
// Must fit what dispatch() serves: the same prefix and ending, and an icon name of at most 64
// ASCII letters and digits.
std::string iconLink(const App& app) { return "/ad/img/" + app.icon + ".svg"; }

// Gives five signs whatever n is: 3 makes ★★★☆☆, and a number below 0 or above 5 makes all empty
// or all full.
std::string stars(int n) {
  std::string out;
  for (int i = 0; i < 5; ++i) out += i < n ? "★" : "☆";
  return out;
}

// The values shared by the ad pages, the own-apps cards and the store pages; callers add their own
// keys, such as icon_no, to the returned copy.
Values appValues(const App& app) {
  return {{"name", app.name},         {"catchy", phrased(app.catchy)}, {"about", phrased(app.about)},
          {"icon", iconLink(app)},    {"link", storeLink(app)},        {"colour", app.colour},
          {"stars", stars(app.stars)}};
}

// The keys every ad page carries; the random xram is optional for browsers
// but must be a number when given.
bool adQuery(const Query& q, std::int64_t& appId) {
  auto id = q.whole("app_id", 1, kMaxAppId);
  if (!id || !q.text("v_no", kMaxVersionChars, versionChar)) return false;
  // has() tells a missing xram, which passes, from one that is present but no number in range,
  // which fails the query.
  if (q.has("xram") && !q.whole("xram", 0, 999999999)) return false;
  // Written only on success. Callers leave their variable unset before the call, so they must
  // return when this gives false.
  appId = *id;
  return true;
}

// A decoded path may hold anything; the log gets one plain line of it.
std::string printable(const std::string& path) {
  std::string out;
  // Works on bytes, so the cut at 200 may split a UTF-8 character. A space becomes '?' as well,
  // because spaces part the fields of the plain log: "/a b" is written "/a?b".
  for (unsigned char c : path.substr(0, 200)) out += c < 0x20 || c == 0x7f || c == ' ' ? '?' : static_cast<char>(c);
  if (path.size() > 200) out += "...";
  return out;
}

// A reason from the database on one line of the log.
std::string oneLine(const std::string& text) {
  // Cut to 500 bytes first; line breaks and other control bytes then become spaces, so one error
  // cannot look like several log lines.
  std::string out = text.substr(0, 500);
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
  return out;
}

std::string utcNow() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  // gmtime() would share one static buffer between the threads that log at the same time; this
  // fills a local one.
  gmtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
  return buf;
}

// Returns the string with its quotes, ready to place after a colon. Bytes from 0x80 up pass
// unchanged, and the unsigned loop variable keeps them from counting as negative and so as control
// bytes.
std::string jsonText(const std::string& s) {
  std::string out = "\"";
  for (unsigned char c : s) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c == 0x7f) {
      char buf[8];
      snprintf(buf, sizeof buf, "\\u%04x", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

// The address goes into the header as given, so text from a query must be percent-encoded by the
// caller first.
void redirect(HttpResponse& res, const std::string& to) {
  res.status = 302;
  res.set("Location", to);
}

}  // namespace

// The same names the page methods pass to failing(). Each icon has its own, so one can fail while
// the others still answer.
const std::set<std::string>& pageNames() {
  static const std::set<std::string> names{"footer", "icon1", "icon2", "icon3", "icon4", "fullscreen", "ownapps"};
  return names;
}

MurkoServer::MurkoServer(Store& store, ServerSettings settings, std::ostream& log)
    : store_(store), settings_(std::move(settings)), log_(log) {
  // Wraps a member function and this object in one callable, so dispatch() can call any route the
  // same way.
  auto bindRoute = [this](const std::string& path,
                          void (MurkoServer::*handler)(const HttpRequest&, const Query&, HttpResponse&)) {
    routes_[path] = [this, handler](const HttpRequest& req, const Query& q, HttpResponse& res) {
      (this->*handler)(req, q, res);
    };
  };
  // Paths are looked up exactly as spelled here: another case or an added slash does not match and
  // goes on to the site directory or a 404.
  bindRoute("/ad/murko/murko_fotter.php", &MurkoServer::footer);
  bindRoute("/ad/murko/murko_icon.php", &MurkoServer::icon);
  bindRoute("/app_cm/300x250_disp.php", &MurkoServer::fullscreen);
  bindRoute("/prof/index.php", &MurkoServer::ownApps);
  bindRoute("/install/murko_install.php", &MurkoServer::install);
  bindRoute("/APN/regist.php", &MurkoServer::regist);
  bindRoute("/api_v1/review.php", &MurkoServer::review);
  bindRoute("/api_v1/tw_ver3.php", &MurkoServer::twitter);
  bindRoute("/api_v1/line.php", &MurkoServer::line);
  bindRoute("/store/app.php", &MurkoServer::store);

  // Without a directory site_ stays null: unknown paths then get a 404 and count as "other" in the
  // metrics.
  if (!settings_.siteDir.empty()) site_ = std::make_unique<StaticSite>(settings_.siteDir);
  store_.setErrorSink([this](const std::string& why) { logError("store: " + why); });
  // The callbacks hold this object, so it must not go away while the server runs. The last one
  // names the paths that go to the workers: a new route that uses the store must be added there,
  // or a slow database would hold up the other connections on the same thread.
  http_ = std::make_unique<HttpServer>(
      [this](const HttpRequest& req, HttpResponse& res) { dispatch(req, res); },
      [this](const HttpRequest& req, const HttpResponse& res, double seconds) { logLine(req, res, seconds); },
      settings_.limits,
      [this](const HttpRequest& req) {
        // Only what asks the database may wait.
        return req.path != "/install/murko_install.php" && req.path != "/APN/regist.php" && req.path != "/healthz" &&
               req.path != "/metrics";
      });
}

// The store is only referenced and may live longer; its error sink calls into this object, so it
// is taken out before the members go.
MurkoServer::~MurkoServer() { store_.setErrorSink({}); }

int MurkoServer::bind(const std::string& host, int port) { return http_->bind(host, port); }
bool MurkoServer::adopt(int fd) { return http_->adopt(fd); }
const std::string& MurkoServer::bindError() const { return http_->error(); }
bool MurkoServer::run() { return http_->run(); }
void MurkoServer::stop() { http_->stop(); }

namespace {

// The label of a request in /metrics: a fixed address of ours, or a kind.
std::string routeLabel(
    const std::map<std::string, std::function<void(const HttpRequest&, const Query&, HttpResponse&)>>& routes,
    const HttpRequest& req, bool site) {
  // Comes first because a refused request may have no usable path. Below, an unknown path never
  // becomes a label itself, or each made-up address would add a new entry to the metrics for good.
  if (req.refused) return "refused";
  if (routes.count(req.path) || req.path == "/healthz" || req.path == "/metrics" || req.path == "/ad/murko.css")
    return req.path;
  if (req.path.rfind("/ad/img/", 0) == 0) return "/ad/img/";
  // With a site directory this covers every remaining path, also those that end in a 404.
  return site ? "site" : "other";
}

}  // namespace

void MurkoServer::logLine(const HttpRequest& req, const HttpResponse& res, double seconds) {
  metrics_.observe(routeLabel(routes_, req, site_ != nullptr), res.status, seconds);
  // The path only: queries carry device tokens and players' messages.
  std::string path = req.path.empty() ? "-" : printable(req.path);
  // The line is made first and written whole in one go: the log is often
  // unbuffered standard error, where each piece would be a write of its own
  // under the lock every worker waits for.
  std::ostringstream line;
  if (settings_.logFormat == "json") {
    // Milliseconds with three decimals: 0.0123456 seconds is written as 12.346.
    char ms[32];
    snprintf(ms, sizeof ms, "%.3f", seconds * 1000);
    line << "{\"time\":\"" << utcNow() << "\",\"remote\":" << jsonText(req.remote)
         << ",\"method\":" << jsonText(req.method) << ",\"path\":" << jsonText(path) << ",\"status\":" << res.status
         << ",\"bytes\":" << res.bodySize() << ",\"ms\":" << ms << "}\n";
  } else {
    line << utcNow() << ' ' << req.remote << ' ' << req.method << ' ' << path << ' ' << res.status << ' '
         << res.bodySize() << '\n';
  }
  std::string text = line.str();
  std::lock_guard<std::mutex> lock(logMutex_);
  log_.write(text.data(), static_cast<std::streamsize>(text.size()));
  log_.flush();
}

// Also called by the store through its error sink, on whatever thread that runs. It takes
// logMutex_, which cannot be locked twice, so it must not be called with that lock held.
void MurkoServer::logError(const std::string& what) {
  std::lock_guard<std::mutex> lock(logMutex_);
  if (settings_.logFormat == "json")
    log_ << "{\"time\":\"" << utcNow() << "\",\"error\":" << jsonText(oneLine(what)) << "}" << std::endl;
  else log_ << utcNow() << " error " << oneLine(what) << std::endl;
}

// The status alone tells the result, so a health check need not read the body.
void MurkoServer::health(HttpResponse& res) {
  bool up = store_.healthy();
  res.status = up ? 200 : 503;
  res.setContent(up ? "ok\n" : "database unreachable\n", "text/plain; charset=utf-8");
}

void MurkoServer::dispatch(const HttpRequest& req, HttpResponse& res) {
  // Defaults for the answers built here; pictures and the style sheet set their own caching below.
  // The policy lets a page load images and styles from this server and run no scripts.
  res.set("Cache-Control", "no-store");
  res.set("X-Content-Type-Options", "nosniff");
  res.set("Content-Security-Policy", "default-src 'none'; img-src 'self'; style-src 'self' 'unsafe-inline'");
  if (req.refused) return error(res, req.refused);
  // Only GET and HEAD are for a page here; HEAD answers what GET would, without its body.
  if (req.method != "GET" && req.method != "HEAD") return error(res, 404);

  // Pictures and the style sheet: names from the built-in table only.
  static const std::string img = "/ad/img/";
  // The length check asks for at least one character between prefix and ending: "/ad/img/.svg" is
  // 12 long, not more than 8 + 4, and goes on to the routes.
  if (req.path.rfind(img, 0) == 0 && req.path.size() > img.size() + 4 &&
      req.path.compare(req.path.size() - 4, 4, ".svg") == 0) {
    // Cuts off the 8 characters in front and the 4 behind: "/ad/img/cat1.svg" leaves "cat1".
    std::string name = req.path.substr(img.size(), req.path.size() - img.size() - 4);
    bool plain = !name.empty() && name.size() <= 64;
    // Neither dots nor slashes pass, so a name cannot reach an embedded file outside "img/".
    for (char c : name) plain = plain && ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'));
    auto& files = embeddedFiles();
    auto it = plain ? files.find("img/" + name + ".svg") : files.end();
    if (it == files.end()) return error(res, 404);
    res.set("Cache-Control", "max-age=3600");
    res.setStatic(it->second, "image/svg+xml");
    return;
  }
  if (req.path == "/ad/murko.css") {
    res.set("Cache-Control", "max-age=3600");
    res.setStatic(file("murko.css"), "text/css; charset=utf-8");
    return;
  }
  if (req.path == "/healthz") return health(res);
  if (req.path == "/metrics") {
    // Asked before render() takes the metrics lock, so a slow database does not block the counting
    // of other requests. The answer is 200 even when the database is away; murko_store_up then
    // says 0.
    bool up = store_.healthy();
    res.setContent(metrics_.render(store_.engine(), store_.poolUse(), up), "text/plain; version=0.0.4; charset=utf-8");
    return;
  }

  auto route = routes_.find(req.path);
  if (route == routes_.end()) {
    if (site_) {
      // A separate response, so that a miss leaves res with its default headers for the 404.
      HttpResponse file;
      if (site_->serve(req, file)) {
        // Replaces the whole answer: the headers set at the top are dropped, and the file has just
        // those that serve() gave it.
        res = std::move(file);
        return;
      }
    }
    return error(res, 404);
  }
  // Parsed only once a route is found, so an unknown path gets 404 and not 400, however broken its
  // query.
  auto q = Query::parse(req.query);
  if (!q) return error(res, 400);
  route->second(req, *q, res);
}

const App& MurkoServer::pick(int selfId, std::int64_t offset) const {
  using namespace std::chrono;
  // A clock in the settings replaces the system time, which makes the choice of app repeatable.
  std::int64_t now =
      settings_.clock ? settings_.clock() : duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
  // The requesting app is left out so that it does not advertise itself. At least one other must
  // remain, because n is a divisor below.
  auto apps = othersThan(selfId);
  auto n = static_cast<std::int64_t>(apps.size());
  // Depends on time, offset and list alone, so no state is kept between requests. At 85 seconds 85
  // / 40 is 2; with four apps offset 0 takes index 2 and offset 2 wraps to index 0. Adding n
  // before the last remainder keeps the index from going negative: -1 becomes 3.
  return *apps[static_cast<std::size_t>(((now / kRotateSeconds + offset) % n + n) % n)];
}

// True means the answer is already made and the caller must return.
bool MurkoServer::failing(const std::string& page, HttpResponse& res) {
  if (!settings_.failing.count(page)) return false;
  // Builds the 404 page, then changes only the status. With a failStatus of 200 the page's title
  // is the sole sign of failure, which is what the game's title test looks at.
  error(res, 404);
  res.status = settings_.failStatus;
  return true;
}

void MurkoServer::footer(const HttpRequest&, const Query& q, HttpResponse& res) {
  std::int64_t appId;
  // The query is checked before the failure switch, so a bad request gets 400 even while the page
  // is set to fail.
  if (!adQuery(q, appId)) return error(res, 400);
  if (failing("footer", res)) return;
  const App& app = pick(static_cast<int>(appId), 0);
  Values v = appValues(app);
  html(res, page("footer.html", v));
}

// Icon numbers 1 to 4 become offsets 2 to 5, while the footer has offset 0. All five show
// different apps only if there are at least six to choose from: with five, offset 5 wraps round to
// the footer's app.
void MurkoServer::icon(const HttpRequest&, const Query& q, HttpResponse& res) {
  std::int64_t appId;
  auto n = q.whole("icon_no", 1, 4);
  if (!adQuery(q, appId) || !n) return error(res, 400);
  if (failing("icon" + std::to_string(*n), res)) return;
  // Icons start two apps after the footer's, so the banner and the icons differ.
  const App& app = pick(static_cast<int>(appId), 1 + *n);
  Values v = appValues(app);
  v["icon_no"] = std::to_string(*n);
  html(res, page("icon.html", v));
}

void MurkoServer::fullscreen(const HttpRequest&, const Query& q, HttpResponse& res) {
  std::int64_t appId;
  if (!adQuery(q, appId)) return error(res, 400);
  if (failing("fullscreen", res)) return;
  // The same offset as the footer, so both show the same app within one 40-second step.
  const App& app = pick(static_cast<int>(appId), 0);
  Values v = appValues(app);
  html(res, page("fullscreen.html", v));
}

void MurkoServer::ownApps(const HttpRequest&, const Query& q, HttpResponse& res) {
  std::int64_t appId;
  auto width = q.whole("width", kMinSide, kMaxSide);
  auto height = q.whole("height", kMinSide, kMaxSide);
  if (!adQuery(q, appId) || !width || !height) return error(res, 400);
  if (failing("ownapps", res)) return;
  // Must hold at least one app, because the number of rows is a divisor below.
  auto apps = othersThan(static_cast<int>(appId));
  // A list, in two columns on wide displays; the rows share the height (the
  // game draws the caption above the page), so that every app shows without
  // scrolling on every display shape.
  std::int64_t columns = *width >= 1100 ? 2 : 1;
  // Rounds up, so a last row that is not full still counts: nine apps in two columns need five
  // rows.
  std::int64_t rows = (static_cast<std::int64_t>(apps.size()) + columns - 1) / columns;
  constexpr std::int64_t gap = 12;
  // A gap lies above, below and between the rows. A height of 840 with five rows gives (840 - 72)
  // / 5 = 153. The floor of 80 keeps cards readable; once it applies, the list may be taller than
  // the display.
  std::int64_t cardHeight = std::max<std::int64_t>(80, (*height - gap * (rows + 1)) / rows);
  // Leaves 20 units of the card free: a card of 153 gets an icon of 133.
  std::int64_t iconSize = std::min<std::int64_t>(cardHeight - 20, 160);
  // Taller cards get larger letters, so the big wide list does not look empty.
  auto size = [cardHeight](double share, std::int64_t least, std::int64_t most) {
    // The fraction is cut before the limits apply: a card of 153 gives 30 for the name, while one
    // of 80 gives 16, raised to 24.
    return std::to_string(std::clamp<std::int64_t>(static_cast<std::int64_t>(cardHeight * share), least, most));
  };
  std::string cards;
  for (const App* app : apps) {
    Values v = appValues(*app);
    cards += page("ownapps_card.html", v);
  }
  html(res, page("ownapps.html", {{"width", std::to_string(*width)},
                                  {"height", std::to_string(*height)},
                                  {"columns", std::to_string(columns)},
                                  {"card_height", std::to_string(cardHeight)},
                                  {"icon_size", std::to_string(iconSize)},
                                  {"name_size", size(0.2, 24, 38)},
                                  {"small_size", size(0.14, 17, 26)},
                                  {"button_size", size(0.17, 20, 32)},
                                  {"cards", cards}}));
}

// The report counts as failed here, so callers must return at once and not go on to count it as
// stored.
void MurkoServer::unstored(HttpResponse& res) {
  // The database is away or refused the write (its reason is in the log): the
  // game sends the report again on a later launch.
  metrics_.storeFailure();
  error(res, 503);
  res.set("Retry-After", "60");
}

void MurkoServer::install(const HttpRequest& req, const Query& q, HttpResponse& res) {
  auto ram = q.whole("ram", 0, 999999999);
  auto os = q.whole("os", 1, 2);
  if (!ram || !os) return error(res, 400);
  // A HEAD asks what the answer would be; it stores nothing.
  if (!req.head()) {
    // Counted only after the store took it, so the metric never includes a failed write.
    if (!store_.addInstall(*ram, static_cast<int>(*os))) return unstored(res);
    metrics_.storedInstall();
  }
  res.setContent("OK", "text/plain; charset=utf-8");
}

void MurkoServer::regist(const HttpRequest& req, const Query& q, HttpResponse& res) {
  auto token = q.text("registration_id", kMaxTokenChars, tokenChar);
  auto appId = q.text("app_id", kMaxIdChars, idChar);
  auto clientId = q.text("client_id", kMaxIdChars, idChar);
  auto div = q.text("apn_div", kMaxIdChars, idChar);
  // All four values are required, and the last must be one of these two words in lower case.
  if (!token || !appId || !clientId || !div || (*div != "production" && *div != "development")) return error(res, 400);
  if (!req.head()) {
    // A token sent again counts again: the metric counts successful writes, not distinct devices.
    if (!store_.putRegistration(*token, *appId, *clientId, *div)) return unstored(res);
    metrics_.storedRegistration();
  }
  res.setContent("OK", "text/plain; charset=utf-8");
}

void MurkoServer::review(const HttpRequest&, const Query& q, HttpResponse& res) {
  auto appId = q.whole("app_id", 1, kMaxAppId);
  if (!appId) return error(res, 400);
  // A configured address wins before the app is looked up, so an unknown app_id in range is
  // redirected too; without one it gets a 404.
  if (!settings_.storeUrl.empty()) return redirect(res, settings_.storeUrl);
  const App* app = findApp(static_cast<int>(*appId));
  if (!app) return error(res, 404);
  redirect(res, storeLink(*app));
}

// The app_id must be valid but has no part in the address.
void MurkoServer::twitter(const HttpRequest&, const Query& q, HttpResponse& res) {
  auto appId = q.whole("app_id", 1, kMaxAppId);
  auto twIns = q.whole("tw_ins", 0, 1);
  auto msg = q.text("in_msg", kMaxMessageChars, messageChar);
  if (!appId || !twIns || !msg) return error(res, 400);
  // With the Twitter app on the device the message goes to it, else to the web.
  std::string to = *twIns == 1 ? "twitter://post?message=" : "https://twitter.com/intent/tweet?text=";
  // Encoding keeps characters such as '&' or '#' in the message from ending it early in the link.
  redirect(res, to + percentEncode(*msg));
}

void MurkoServer::line(const HttpRequest&, const Query& q, HttpResponse& res) {
  auto appId = q.whole("app_id", 1, kMaxAppId);
  auto msg = q.text("in_msg", kMaxMessageChars, messageChar);
  if (!appId || !msg) return error(res, 400);
  // The message itself follows the '?', without a key, unlike the Twitter addresses.
  redirect(res, "https://line.me/R/msg/text/?" + percentEncode(*msg));
}

void MurkoServer::store(const HttpRequest&, const Query& q, HttpResponse& res) {
  auto id = q.whole("id", 1, kMaxAppId);
  if (!id) return error(res, 400);
  const App* app = findApp(static_cast<int>(*id));
  if (!app) return error(res, 404);
  Values v = appValues(*app);
  std::string others;
  // The app being shown is left out of its own list of others. Their blocks are rendered first and
  // go into the page as one value.
  for (const App* other : othersThan(app->id)) others += page("store_other.html", appValues(*other));
  v["others"] = others;
  html(res, page("store.html", v));
}

}  // namespace murko_server
