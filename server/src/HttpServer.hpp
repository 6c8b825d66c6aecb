#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace murko_server {

// One request as the server read it. Only GET and HEAD reach a page; the
// server never reads a request body.
struct HttpRequest {
  std::string method;
  std::string target;  // as sent: path and query
  std::string path;    // percent-decoded, without the query
  std::string query;   // raw, after '?'
  std::string remote;  // the client's address
  // Header names in lower case, in the order they came.
  std::vector<std::pair<std::string, std::string>> headers;
  // Not 0 when the server refused the request before any route (a broken or
  // oversized head): the handler only dresses the answer of this status.
  int refused = 0;
  bool head() const { return method == "HEAD"; }
  // The first value of a header (name in lower case), or empty.
  std::string_view header(std::string_view name) const;
};

struct HttpResponse {
  int status = 200;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  // Content that outlives the server (the built-in pages); used instead of
  // body when set.
  std::string_view staticBody;
  // A file sent from disk instead of a body: the server owns and closes it.
  int fileFd = -1;
  std::int64_t fileSize = 0;

  HttpResponse() = default;
  HttpResponse(HttpResponse&& other) noexcept;
  HttpResponse& operator=(HttpResponse&& other) noexcept;
  HttpResponse(const HttpResponse&) = delete;
  HttpResponse& operator=(const HttpResponse&) = delete;
  ~HttpResponse();

  void set(std::string name, std::string value);
  void setContent(std::string content, const std::string& type);
  void setStatic(std::string_view content, const std::string& type);
  std::size_t bodySize() const;
};

struct HttpLimits {
  // A whole request head (request line and headers) must arrive within this
  // time of its first byte; an idle kept-alive connection is closed after idleSeconds.
  double headSeconds = 10;
  double idleSeconds = 5;
  // A client that takes no bytes of its answer for this long is dropped.
  double writeStallSeconds = 10;
  std::size_t maxHeadBytes = 16 * 1024;
  std::size_t maxRequestLineBytes = 8 * 1024;
  std::size_t maxHeaders = 100;
  // Open connections in all and per client address; 0 per client: no cap
  // (behind a load balancer every client has its address).
  std::size_t maxConnections = 4096;
  std::size_t maxPerClient = 1024;
  // Threads that run the handlers that may wait; 0: one per core, at least 4.
  int workers = 0;
  // Threads that read and write the connections; 0: half the cores, 1 to 4.
  int loops = 0;
  // How long a stop waits for the requests under way.
  double drainSeconds = 10;
};

// A small HTTP/1.1 server for GET and HEAD without bodies: a few threads
// each read heads and write answers for many connections (epoll), so a slow
// client holds a few kilobytes and no thread; requests that may wait go to a
// pool of workers. Every bound holds before a byte is parsed: the head's size, its
// header count and its deadline, and the connection caps.
class HttpServer {
 public:
  using Handler = std::function<void(const HttpRequest&, HttpResponse&)>;
  // After each answer: the request (or a stand-in for one that could not be
  // read), the answer, and seconds from the complete head to the last byte sent.
  using Logger = std::function<void(const HttpRequest&, const HttpResponse&, double seconds)>;

  // Whether a request is answered without waiting on anything (a page, a
  // file): those run on the connections' thread, the rest on the workers.
  using Quick = std::function<bool(const HttpRequest&)>;

  HttpServer(Handler handler, Logger logger, HttpLimits limits = {}, Quick quick = {});
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  // Binds and listens on host:port (0: a free port), without SO_REUSEPORT so
  // that a taken port stays the other server's. Returns the port, or -1 with
  // the reason in error().
  int bind(const std::string& host, int port);
  // Serves on a socket that already listens (one passed by systemd).
  bool adopt(int fd);
  const std::string& error() const { return error_; }

  // Serves until stop(); then finishes the requests under way and returns.
  bool run();
  // Safe from any thread and from a signal-waiting thread.
  void stop();

 private:
  struct Connection;
  class Loop;
  struct Job {
    Loop* loop;
    std::uint64_t id;
    std::shared_ptr<HttpRequest> request;
  };

  void work();
  // Takes a new connection under the caps, or refuses it.
  bool admit(const std::string& remote);
  void release(const std::string& remote);

  Handler handler_;
  Logger logger_;
  Quick quick_;
  HttpLimits limits_;
  std::string error_;
  int listenFd_ = -1;
  std::atomic<bool> stopping_{false};
  std::atomic<bool> listenerShut_{false};
  // Each loop owns its connections; they share the listening socket.
  std::vector<std::unique_ptr<Loop>> loops_;
  std::atomic<std::uint64_t> nextId_{1};

  std::mutex clientsMutex_;
  std::map<std::string, std::size_t> perClient_;
  std::size_t open_ = 0;

  std::mutex queueMutex_;
  std::condition_variable queueReady_;
  std::deque<Job> queue_;
  bool workersQuit_ = false;
  std::vector<std::thread> workers_;
};

// Percent-decodes a path; false for a broken escape or a NUL.
bool decodePath(std::string_view raw, std::string& out);

}  // namespace murko_server
