#pragma once
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <ostream>
#include <set>
#include <string>

#include "HttpServer.hpp"
#include "Metrics.hpp"
#include "StaticSite.hpp"
#include "Store.hpp"

namespace murko_server {

class Query;
struct App;

struct ServerSettings {
  // Where the review page sends the player; empty: this server's own store
  // page of the asking app.
  std::string storeUrl;
  // Pages answered with the "404 Not Found" page: footer, icon1 to icon4,
  // fullscreen, ownapps.
  std::set<std::string> failing;
  // The status of those answers: 200 makes them fail by their title alone,
  // as a soft error page does; 404 fails the load itself.
  int failStatus = 200;
  // Seconds since 1970, which pick the apps the ads show; empty: the system clock.
  std::function<std::int64_t()> clock;
  // A folder of static files served at "/" below the game's own addresses; empty: none.
  std::string siteDir;
  // "text": one plain line per request; "json": one JSON object per line, for collectors.
  std::string logFormat = "text";
  HttpLimits limits;
};

// The names --fail takes; "icon" stands for all four icon pages.
const std::set<std::string>& pageNames();

// The maker's app and push server: the ad pages, the own-apps page, the install
// report, the push registration, the review and share redirects, and the
// store pages the ads link to; /healthz and /metrics for its operators, and a
// static site when given one. One log line per request, without its query.
class MurkoServer {
 public:
  MurkoServer(Store& store, ServerSettings settings, std::ostream& log);
  ~MurkoServer();

  // Binds to host and port (0: a free port); returns the port, or -1 with
  // the reason in bindError().
  int bind(const std::string& host, int port);
  // Serves on a socket that already listens (passed by systemd).
  bool adopt(int fd);
  const std::string& bindError() const;
  // Serves until stop(); false when it could not.
  bool run();
  void stop();

 private:
  using Route = std::function<void(const HttpRequest&, const Query&, HttpResponse&)>;
  void dispatch(const HttpRequest& req, HttpResponse& res);
  void logLine(const HttpRequest& req, const HttpResponse& res, double seconds);
  void logError(const std::string& what);
  void health(HttpResponse& res);

  void footer(const HttpRequest& req, const Query& q, HttpResponse& res);
  void icon(const HttpRequest& req, const Query& q, HttpResponse& res);
  void fullscreen(const HttpRequest& req, const Query& q, HttpResponse& res);
  void ownApps(const HttpRequest& req, const Query& q, HttpResponse& res);
  void install(const HttpRequest& req, const Query& q, HttpResponse& res);
  void regist(const HttpRequest& req, const Query& q, HttpResponse& res);
  void review(const HttpRequest& req, const Query& q, HttpResponse& res);
  void twitter(const HttpRequest& req, const Query& q, HttpResponse& res);
  void line(const HttpRequest& req, const Query& q, HttpResponse& res);
  void store(const HttpRequest& req, const Query& q, HttpResponse& res);

  bool failing(const std::string& page, HttpResponse& res);
  void unstored(HttpResponse& res);
  const App& pick(int selfId, std::int64_t offset) const;

  Store& store_;
  ServerSettings settings_;
  std::ostream& log_;
  std::mutex logMutex_;
  std::map<std::string, Route> routes_;
  Metrics metrics_;
  std::unique_ptr<StaticSite> site_;
  std::unique_ptr<HttpServer> http_;
};

}  // namespace murko_server
