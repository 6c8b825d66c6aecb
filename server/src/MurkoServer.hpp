#pragma once
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <ostream>
#include <set>
#include <string>

#include "Store.hpp"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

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
};

// The names --fail takes; "icon" stands for all four icon pages.
const std::set<std::string>& pageNames();

// The maker's app and push server: the ad pages, the own-apps page, the install
// report, the push registration, the review and share redirects, and the
// store pages the ads link to. One log line per request, without its query.
class MurkoServer {
 public:
  MurkoServer(Store& store, ServerSettings settings, std::ostream& log);
  ~MurkoServer();

  // Binds to host and port (0: a free port); returns the port, or -1.
  int bind(const std::string& host, int port);
  // Serves until stop(); false when it could not.
  bool run();
  void stop();

 private:
  using Route = std::function<void(const Query&, httplib::Response&)>;
  void dispatch(const httplib::Request& req, httplib::Response& res);
  void logLine(const httplib::Request& req, const httplib::Response& res);

  void footer(const Query& q, httplib::Response& res);
  void icon(const Query& q, httplib::Response& res);
  void fullscreen(const Query& q, httplib::Response& res);
  void ownApps(const Query& q, httplib::Response& res);
  void install(const Query& q, httplib::Response& res);
  void regist(const Query& q, httplib::Response& res);
  void review(const Query& q, httplib::Response& res);
  void twitter(const Query& q, httplib::Response& res);
  void line(const Query& q, httplib::Response& res);
  void store(const Query& q, httplib::Response& res);

  bool failing(const std::string& page, httplib::Response& res);
  const App& pick(int selfId, std::int64_t offset) const;

  Store& store_;
  ServerSettings settings_;
  std::ostream& log_;
  std::mutex logMutex_;
  std::map<std::string, Route> routes_;
  std::unique_ptr<httplib::Server> http_;
};

}  // namespace murko_server
