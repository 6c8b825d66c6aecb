/*
 * Serves HTTP/1.x over non-blocking sockets: a few epoll loops own the connections and parse
 * request heads, and a pool of workers runs the handler for requests the quick test does not
 * claim. A connection goes from Reading through Working (skipped for quick and refused requests)
 * to Writing, then back to Reading or to its close, with Lingering before the close when unread
 * bytes may follow. Workers touch no connection: they post answers by id and wake the loop to
 * collect them. bind or adopt must succeed before run, which blocks until stop has drained the
 * loops.
 */
#include "HttpServer.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <signal.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/sendfile.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace murko_server {
namespace {

using Clock = std::chrono::steady_clock;

Clock::time_point after(double seconds) {
  return Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

// A client that sent what it should not gets this much of its leftovers read
// and dropped before the close, so that its answer is not lost to a reset.
constexpr std::size_t kLingerBytes = 256 * 1024;
constexpr double kLingerSeconds = 2;

const char* reasonPhrase(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 204:
      return "No Content";
    case 301:
      return "Moved Permanently";
    case 302:
      return "Found";
    case 304:
      return "Not Modified";
    case 400:
      return "Bad Request";
    case 403:
      return "Forbidden";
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
    case 501:
      return "Not Implemented";
    case 503:
      return "Service Unavailable";
    case 505:
      return "HTTP Version Not Supported";
    default:
      return "Unknown";
  }
}

bool tokenChar(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         std::strchr("!#$%&'*+-.^_`|~", c) != nullptr;
}

// Changes ASCII letters alone, so the result does not hang on the locale as that of tolower would.
std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// Whether a comma-separated header value holds `token` (case-insensitive).
bool hasToken(std::string_view value, std::string_view token) {
  // `token` must come in lower case, since only the parts of the value are lowered. In
  // "Keep-Alive, close" the first part ends at the comma at 10 and the second starts at 11, losing
  // its space before the comparison. Parts must match whole: "closed" does not hold "close".
  std::size_t at = 0;
  while (at <= value.size()) {
    std::size_t comma = value.find(',', at);
    std::string_view part = value.substr(at, comma == std::string_view::npos ? std::string_view::npos : comma - at);
    while (!part.empty() && (part.front() == ' ' || part.front() == '\t')) part.remove_prefix(1);
    while (!part.empty() && (part.back() == ' ' || part.back() == '\t')) part.remove_suffix(1);
    if (lower(part) == token) return true;
    if (comma == std::string_view::npos) break;
    at = comma + 1;
  }
  return false;
}

// This text is also the key under which admit counts a client. An IPv4 client seen through an IPv6
// socket is therefore written as plain IPv4, from the last four of its sixteen bytes, and all Unix
// socket peers count as one client.
std::string addressOf(const sockaddr_storage& addr) {
  char buf[INET6_ADDRSTRLEN] = "?";
  if (addr.ss_family == AF_INET) {
    inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in&>(addr).sin_addr, buf, sizeof buf);
  } else if (addr.ss_family == AF_INET6) {
    auto& a6 = reinterpret_cast<const sockaddr_in6&>(addr);
    if (IN6_IS_ADDR_V4MAPPED(&a6.sin6_addr)) inet_ntop(AF_INET, &a6.sin6_addr.s6_addr[12], buf, sizeof buf);
    else inet_ntop(AF_INET6, &a6.sin6_addr, buf, sizeof buf);
  } else if (addr.ss_family == AF_UNIX) {
    return "unix";
  }
  return buf;
}

}  // namespace

// `name` must be in lower case, as parseHead stores the names. The first match wins, and a missing
// header looks the same as an empty one. The view points into this request's headers and lasts no
// longer than they do.
std::string_view HttpRequest::header(std::string_view name) const {
  for (auto& [key, value] : headers)
    if (key == name) return value;
  return {};
}

HttpResponse::HttpResponse(HttpResponse&& other) noexcept { *this = std::move(other); }

// The descriptor has one owner: the target closes the file it held, and the source is left with -1
// so that its destructor does not close the moved one. staticBody is just a view, so both objects
// may point at the same bytes afterwards.
HttpResponse& HttpResponse::operator=(HttpResponse&& other) noexcept {
  if (this == &other) return *this;
  if (fileFd >= 0) ::close(fileFd);
  status = other.status;
  headers = std::move(other.headers);
  body = std::move(other.body);
  staticBody = other.staticBody;
  fileFd = std::exchange(other.fileFd, -1);
  fileSize = other.fileSize;
  return *this;
}

HttpResponse::~HttpResponse() {
  if (fileFd >= 0) ::close(fileFd);
}

// Replaces a value already set, so a handler may set a header twice without sending it twice.
// Names are compared exactly: "content-type" and "Content-Type" would become two headers.
void HttpResponse::set(std::string name, std::string value) {
  for (auto& [key, v] : headers)
    if (key == name) {
      v = std::move(value);
      return;
    }
  headers.emplace_back(std::move(name), std::move(value));
}

void HttpResponse::setContent(std::string content, const std::string& type) {
  body = std::move(content);
  // Must be reset, because bodySize and startAnswer prefer the static view over body whenever its
  // data pointer is set.
  staticBody = {};
  set("Content-Type", type);
}

// The bytes are not copied, so they must outlive the sending of the answer.
void HttpResponse::setStatic(std::string_view content, const std::string& type) {
  body.clear();
  staticBody = content;
  set("Content-Type", type);
}

// File first, then static view, then own string: startAnswer and onWritable choose in the same
// order, or Content-Length would not match the bytes sent. The pointer is tested rather than the
// size, so an empty static body still counts as one.
std::size_t HttpResponse::bodySize() const {
  if (fileFd >= 0) return static_cast<std::size_t>(fileSize);
  return staticBody.data() ? staticBody.size() : body.size();
}

// In "/a%20b" the '%' at 2 reads '2' and '0' as 2 * 16 + 0 = 32, a space, and i moves on to 'b'. A
// cut escape such as "%2", a wrong digit and a zero byte, raw or escaped, all give false, with
// `out` left partly filled. One pass is made: "%2541" becomes "%41".
bool decodePath(std::string_view raw, std::string& out) {
  out.clear();
  auto hex = [](char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  for (std::size_t i = 0; i < raw.size(); ++i) {
    char c = raw[i];
    if (c == '%') {
      if (i + 2 >= raw.size()) return false;
      int hi = hex(raw[i + 1]), lo = hex(raw[i + 2]);
      if (hi < 0 || lo < 0) return false;
      c = static_cast<char>(hi * 16 + lo);
      i += 2;
    }
    if (c == '\0') return false;
    out += c;
  }
  return true;
}

struct HttpServer::Connection {
  enum class State { Reading, Working, Writing, Lingering };
  int fd = -1;
  // The kernel gives a closed descriptor's number to a new connection, but ids count upwards, so a
  // late worker answer does not reach a newer connection on the same fd.
  std::uint64_t id = 0;
  std::string remote;
  State state = State::Reading;
  // What it limits depends on the state: the wait for a request or the rest of its head when
  // Reading, a stall when Writing, the whole drain when Lingering. sweep ignores it while Working.
  Clock::time_point deadline;
  bool registered = false;
  bool watchIn = false, watchOut = false;

  std::string in;  // the head being read, and anything sent after it
  bool headStarted = false;
  bool keepAlive = false;
  bool closeAfter = false;  // the stream cannot be trusted past this answer
  bool linger = false;      // unread bytes may follow: drain before the close
  bool counted = false;     // a request under way, for the drain at stop

  HttpRequest request;
  HttpResponse response;
  Clock::time_point headDone;
  std::string out;  // the answer's head
  std::size_t outSent = 0;
  // Points into response or static data, so response must stay in place until the body has gone
  // out.
  std::string_view bodyView;
  std::size_t bodySent = 0;
  std::int64_t fileSent = 0;
  std::size_t lingered = 0;
};

// The connections one thread reads and writes.
class HttpServer::Loop {
 public:
  explicit Loop(HttpServer& server);
  ~Loop();
  Loop(const Loop&) = delete;
  Loop& operator=(const Loop&) = delete;

  bool listen(int fd);
  void run();
  // wake and post may be called from other threads while the loop runs: the eventfd takes the one,
  // and doneMutex_ guards the list of the other. The connections and their maps have no lock and
  // belong to the thread inside run.
  void wake();
  void post(std::uint64_t id, HttpResponse response);

 private:
  struct Done {
    std::uint64_t id;
    HttpResponse response;
  };

  void acceptAll();
  void onReadable(Connection& c);
  void onWritable(Connection& c);
  void parseHead(Connection& c, std::size_t headEnd);
  void reject(Connection& c, int status);
  void startAnswer(Connection& c, HttpResponse response);
  void finishAnswer(Connection& c);
  void close(Connection& c);
  void closeSoon(Connection& c);
  void sweep();
  void watch(Connection& c, bool in, bool out);
  void collectDone();

  HttpServer& s_;
  int epollFd_ = -1;
  int wakeFd_ = -1;
  std::map<int, std::unique_ptr<Connection>> connections_;  // by fd
  std::map<std::uint64_t, int> byId_;
  std::size_t underWay_ = 0;
  std::mutex doneMutex_;
  std::vector<Done> done_;
};

HttpServer::HttpServer(Handler handler, Logger logger, HttpLimits limits, Quick quick)
    : handler_(std::move(handler)), logger_(std::move(logger)), quick_(std::move(quick)), limits_(limits) {
  int cores = static_cast<int>(std::thread::hardware_concurrency());
  // By default half the cores, kept between 1 and 4: 2 cores give 1 loop, 6 give 3 and 16 give 4.
  // hardware_concurrency may return 0 when it does not know, which the lower bound turns into 1.
  int loops = limits_.loops > 0 ? limits_.loops : std::clamp(cores / 2, 1, 4);
  for (int i = 0; i < loops; ++i) loops_.push_back(std::make_unique<Loop>(*this));
}

HttpServer::~HttpServer() {
  loops_.clear();
  if (listenFd_ >= 0) ::close(listenFd_);
}

// Tries the addresses the host resolves to in turn and keeps the first that binds and listens.
// Returns the port read back from the socket, which for port 0 is the one the kernel chose, or -1
// with the reason in error_.
int HttpServer::bind(const std::string& host, int port) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
  addrinfo* found = nullptr;
  std::string service = std::to_string(port);
  if (int rc = getaddrinfo(host.c_str(), service.c_str(), &hints, &found); rc != 0) {
    error_ = gai_strerror(rc);
    return -1;
  }
  int fd = -1;
  error_ = "no address";
  for (addrinfo* a = found; a; a = a->ai_next) {
    fd = socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, a->ai_protocol);
    if (fd < 0) continue;
    // SO_REUSEADDR only lets a restart bind past connections in TIME_WAIT; a
    // port another socket listens on stays refused.
    int one = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    if (::bind(fd, a->ai_addr, a->ai_addrlen) == 0 && listen(fd, 1024) == 0) break;
    error_ = std::strerror(errno);
    ::close(fd);
    fd = -1;
  }
  freeaddrinfo(found);
  if (fd < 0) return -1;
  sockaddr_storage addr{};
  socklen_t len = sizeof addr;
  getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  int bound = addr.ss_family == AF_INET6 ? ntohs(reinterpret_cast<sockaddr_in6&>(addr).sin6_port)
                                         : ntohs(reinterpret_cast<sockaddr_in&>(addr).sin_port);
  if (!adopt(fd)) return -1;
  return bound;
}

// Takes a socket that already listens. It must not block, since acceptAll goes on until accept4
// fails; on a blocking one the loop's thread would hang there. listenFd_ is set once all loops
// watch the socket, and run returns false without it.
bool HttpServer::adopt(int fd) {
  int flags = fcntl(fd, F_GETFL);
  if (flags < 0 || fcntl(fd, F_SETFL, flags | O_NONBLOCK) < 0) {
    error_ = std::strerror(errno);
    return false;
  }
  fcntl(fd, F_SETFD, FD_CLOEXEC);
  for (auto& loop : loops_)
    if (!loop->listen(fd)) {
      error_ = std::strerror(errno);
      return false;
    }
  listenFd_ = fd;
  return true;
}

// Returns without waiting; the draining happens in Loop::run. The wake spares the loops the rest
// of their 200 ms wait.
void HttpServer::stop() {
  stopping_ = true;
  for (auto& loop : loops_) loop->wake();
}

// The calling thread runs the first loop, so this returns after the loops have ended. Workers
// start before the loops and quit after them, because connections in Working still wait for their
// answers during the drain.
bool HttpServer::run() {
  if (listenFd_ < 0) return false;
  // A client gone in the middle of a sendfile must not end the process.
  signal(SIGPIPE, SIG_IGN);
  int count =
      limits_.workers > 0 ? limits_.workers : std::max(4, static_cast<int>(std::thread::hardware_concurrency()));
  workersQuit_ = false;
  for (int i = 0; i < count; ++i) workers_.emplace_back([this] { work(); });
  std::vector<std::thread> others;
  for (std::size_t i = 1; i < loops_.size(); ++i) others.emplace_back([this, i] { loops_[i]->run(); });
  loops_[0]->run();
  for (auto& t : others) t.join();
  {
    std::lock_guard<std::mutex> lock(queueMutex_);
    // Set under the lock: a worker that has just found the queue empty but does not wait yet would
    // otherwise miss the notify and sleep on, and the join below would hang.
    workersQuit_ = true;
  }
  queueReady_.notify_all();
  for (auto& t : workers_) t.join();
  workers_.clear();
  return true;
}

void HttpServer::work() {
  for (;;) {
    Job job;
    {
      std::unique_lock<std::mutex> lock(queueMutex_);
      queueReady_.wait(lock, [this] { return workersQuit_ || !queue_.empty(); });
      // The quit flag ends the wait but not the work: a worker leaves when the queue is empty, so
      // jobs still queued at stop are run.
      if (queue_.empty()) return;
      job = std::move(queue_.front());
      queue_.pop_front();
    }
    HttpResponse res;
    try {
      handler_(*job.request, res);
    } catch (...) {
      // A handler that threw may have left headers or an open file behind; the fresh response
      // drops them and closes the file.
      res = HttpResponse{};
      res.status = 500;
      res.setContent("500 Internal Server Error\n", "text/plain; charset=utf-8");
    }
    job.loop->post(job.id, std::move(res));
  }
}

// Counts the connection in when it returns true, and each such call must be matched by one
// release. The limits hold across all loops, hence the lock. A maxPerClient of 0 means no limit
// per client.
bool HttpServer::admit(const std::string& remote) {
  std::lock_guard<std::mutex> lock(clientsMutex_);
  if (stopping_ || open_ >= limits_.maxConnections) return false;
  auto it = perClient_.find(remote);
  std::size_t mine = it == perClient_.end() ? 0 : it->second;
  if (limits_.maxPerClient && mine >= limits_.maxPerClient) return false;
  ++open_;
  ++perClient_[remote];
  return true;
}

void HttpServer::release(const std::string& remote) {
  std::lock_guard<std::mutex> lock(clientsMutex_);
  --open_;
  auto it = perClient_.find(remote);
  // Erasing at zero keeps the map to clients connected now, instead of letting it grow with each
  // address seen.
  if (it != perClient_.end() && --it->second == 0) perClient_.erase(it);
}

HttpServer::Loop::Loop(HttpServer& server) : s_(server) {
  epollFd_ = epoll_create1(EPOLL_CLOEXEC);
  // Sits in the same epoll set as the sockets, so that a write from another thread ends
  // epoll_wait.
  wakeFd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  epoll_event ev{};
  ev.events = EPOLLIN;
  ev.data.fd = wakeFd_;
  epoll_ctl(epollFd_, EPOLL_CTL_ADD, wakeFd_, &ev);
}

HttpServer::Loop::~Loop() {
  for (auto& [fd, c] : connections_) ::close(fd);
  ::close(wakeFd_);
  ::close(epollFd_);
}

bool HttpServer::Loop::listen(int fd) {
  // Each new connection wakes one loop, not all of them.
  epoll_event ev{};
  ev.events = EPOLLIN | EPOLLEXCLUSIVE;
  ev.data.fd = fd;
  return epoll_ctl(epollFd_, EPOLL_CTL_ADD, fd, &ev) == 0;
}

// The eventfd is a counter: several wakes before the loop reads it melt into one, which is enough
// because collectDone takes the whole list.
void HttpServer::Loop::wake() {
  std::uint64_t one = 1;
  [[maybe_unused]] auto n = write(wakeFd_, &one, sizeof one);
}

void HttpServer::Loop::post(std::uint64_t id, HttpResponse response) {
  {
    std::lock_guard<std::mutex> lock(doneMutex_);
    done_.push_back(Done{id, std::move(response)});
  }
  // Comes after the push, so the loop that reads this wake finds the answer in the list.
  wake();
}

void HttpServer::Loop::run() {
  constexpr int kMaxEvents = 256;
  epoll_event events[kMaxEvents];
  bool drained = false;
  Clock::time_point drainBy{};
  Clock::time_point nextSweep = Clock::now();
  for (;;) {
    if (s_.stopping_ && !drained) {
      // Stop taking connections (the first loop here closes the port to
      // newcomers); those without a request under way go now.
      drained = true;
      drainBy = after(s_.limits_.drainSeconds);
      if (s_.listenFd_ >= 0) {
        epoll_ctl(epollFd_, EPOLL_CTL_DEL, s_.listenFd_, nullptr);
        if (!s_.listenerShut_.exchange(true)) shutdown(s_.listenFd_, SHUT_RDWR);
      }
      // Collected first, because close erases from connections_ and would break the iteration over
      // it. Connections in Working or Writing stay until they finish or drainBy passes.
      std::vector<Connection*> idle;
      for (auto& [fd, c] : connections_)
        if (c->state == Connection::State::Reading || c->state == Connection::State::Lingering) idle.push_back(c.get());
      for (Connection* c : idle) close(*c);
    }
    if (drained && (connections_.empty() || Clock::now() > drainBy)) break;

    // The 200 ms limit lets the sweep and the drain's deadline go on when no socket has news.
    int n = epoll_wait(epollFd_, events, kMaxEvents, 200);
    if (n < 0 && errno != EINTR) return;
    for (int i = 0; i < n; ++i) {
      int fd = events[i].data.fd;
      if (fd == wakeFd_) {
        std::uint64_t v;
        [[maybe_unused]] auto r = read(wakeFd_, &v, sizeof v);
        collectDone();
        continue;
      }
      if (fd == s_.listenFd_) {
        if (!drained) acceptAll();
        continue;
      }
      auto it = connections_.find(fd);
      // An event handled earlier in this batch may have closed the connection.
      if (it == connections_.end()) continue;
      Connection& c = *it->second;
      std::uint32_t e = events[i].events;
      // With an answer under way or a drain going on, nothing more can be gained from the socket.
      // While Reading, the event goes on to onReadable instead, where recv gives any bytes still
      // waiting before it reports the end or the error.
      if (e & (EPOLLERR | EPOLLHUP)) {
        if (c.state == Connection::State::Writing || c.state == Connection::State::Lingering) {
          close(c);
          continue;
        }
      }
      if ((e & EPOLLOUT) && c.state == Connection::State::Writing) {
        onWritable(c);
        continue;
      }
      if (e & (EPOLLIN | EPOLLERR | EPOLLHUP)) onReadable(c);
    }
    if (Clock::now() >= nextSweep) {
      sweep();
      nextSweep = after(0.2);
    }
  }
  std::vector<Connection*> left;
  for (auto& [fd, c] : connections_) left.push_back(c.get());
  for (Connection* c : left) close(*c);
}

// Accepts until accept4 fails, as one event may stand for several clients. A client over a limit
// is closed without an answer and does not end the loop, since others may wait behind it.
void HttpServer::Loop::acceptAll() {
  for (;;) {
    sockaddr_storage addr{};
    socklen_t len = sizeof addr;
    int fd = accept4(s_.listenFd_, reinterpret_cast<sockaddr*>(&addr), &len, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) {
      // None waiting (another loop took it), or out of descriptors: those
      // waiting stay in the backlog until some close.
      return;
    }
    std::string remote = addressOf(addr);
    if (!s_.admit(remote)) {
      ::close(fd);
      continue;
    }
    int one = 1;
    // Heads and bodies go out in separate writes; without this each answer
    // waits for the client's delayed acknowledgement.
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    auto c = std::make_unique<Connection>();
    c->fd = fd;
    c->id = s_.nextId_++;
    c->remote = std::move(remote);
    c->deadline = after(s_.limits_.idleSeconds);
    Connection& ref = *c;
    byId_[c->id] = fd;
    connections_[fd] = std::move(c);
    watch(ref, true, false);
  }
}

void HttpServer::Loop::watch(Connection& c, bool in, bool out) {
  // Taken out of the set altogether, not just given an empty mask: epoll reports errors and
  // hang-ups even when not asked to, and a client that left while a worker is busy would wake the
  // loop again and again.
  if (!in && !out) {
    if (c.registered) epoll_ctl(epollFd_, EPOLL_CTL_DEL, c.fd, nullptr);
    c.registered = false;
    c.watchIn = c.watchOut = false;
    return;
  }
  if (c.registered && c.watchIn == in && c.watchOut == out) return;
  epoll_event ev{};
  ev.events = (in ? EPOLLIN : 0u) | (out ? EPOLLOUT : 0u);
  ev.data.fd = c.fd;
  epoll_ctl(epollFd_, c.registered ? EPOLL_CTL_MOD : EPOLL_CTL_ADD, c.fd, &ev);
  c.registered = true;
  c.watchIn = in;
  c.watchOut = out;
}

// Callers must not touch c afterwards, hence their `return close(c)`. Destroying c also closes a
// file that was still being sent, through its response.
void HttpServer::Loop::close(Connection& c) {
  if (c.state == Connection::State::Working) {
    // A worker still answers it; the answer finds no connection and is dropped.
    --underWay_;
  }
  if (c.registered) epoll_ctl(epollFd_, EPOLL_CTL_DEL, c.fd, nullptr);
  // Its place is free before the client can see the close.
  s_.release(c.remote);
  ::close(c.fd);
  byId_.erase(c.id);
  connections_.erase(c.fd);  // c is gone after this
}

void HttpServer::Loop::closeSoon(Connection& c) {
  if (!c.linger) return close(c);
  // The client may still be sending a body or a head we refused: stop
  // writing, read and drop a bounded amount, then close.
  shutdown(c.fd, SHUT_WR);
  c.state = Connection::State::Lingering;
  c.in.clear();
  c.in.shrink_to_fit();
  // A fixed end: bytes read while draining do not move it, so a client that keeps sending slowly
  // gains no time.
  c.deadline = after(kLingerSeconds);
  watch(c, true, false);
}

// Closes the connections past their deadline, gathered first because close changes the map. Those
// in Working are left alone, so a handler may take as long as it needs.
void HttpServer::Loop::sweep() {
  auto now = Clock::now();
  std::vector<Connection*> late;
  for (auto& [fd, c] : connections_)
    if (c->state != Connection::State::Working && now > c->deadline) late.push_back(c.get());
  for (Connection* c : late) {
    if (c->state == Connection::State::Writing && c->counted) {
      // The answer could not be delivered; the log still gets its line.
      if (s_.logger_) s_.logger_(c->request, c->response, std::chrono::duration<double>(now - c->headDone).count());
    }
    close(*c);
  }
}

void HttpServer::Loop::onReadable(Connection& c) {
  char buf[16384];
  if (c.state == Connection::State::Lingering) {
    for (;;) {
      ssize_t got = recv(c.fd, buf, sizeof buf, 0);
      if (got > 0) {
        c.lingered += static_cast<std::size_t>(got);
        if (c.lingered > kLingerBytes) return close(c);
        continue;
      }
      if (got < 0 && (errno == EAGAIN || errno == EINTR)) return;
      return close(c);
    }
  }
  if (c.state != Connection::State::Reading) return;
  // Never more than one head's worth: a head that does not end within the
  // limit is refused on what was read.
  for (;;) {
    // One byte more than the limit may be read, which is how a head that is too long shows itself.
    // With a limit of 8192 and 8000 bytes held, room is 193; at 8193 bytes it is 0 and the reading
    // stops.
    std::size_t room = s_.limits_.maxHeadBytes + 1 - std::min(c.in.size(), s_.limits_.maxHeadBytes + 1);
    if (room == 0) break;
    ssize_t got = recv(c.fd, buf, std::min(room, sizeof buf), 0);
    if (got == 0) return close(c);
    if (got < 0) {
      if (errno == EAGAIN || errno == EINTR) break;
      return close(c);
    }
    if (!c.headStarted) {
      // The head's deadline runs from its first byte, blank lines included.
      c.headStarted = true;
      // Later bytes do not move it, so a head sent one byte at a time gets no more time than
      // another.
      c.deadline = after(s_.limits_.headSeconds);
    }
    c.in.append(buf, static_cast<std::size_t>(got));
    // A short read took all there was; epoll tells when more comes.
    if (static_cast<std::size_t>(got) < std::min(room, sizeof buf)) break;
  }
  // Blank lines before a request line are allowed and ignored.
  std::size_t lead = 0;
  while (lead < c.in.size() && (c.in[lead] == '\r' || c.in[lead] == '\n')) ++lead;
  if (lead) c.in.erase(0, lead);
  if (c.in.empty()) return;

  // Lines may end in CR LF or in a bare LF, and the blank line that comes first ends the head.
  // "GET / HTTP/1.0\n\n" has its end at 14 and endLen 2, so parseHead gets 16 bytes.
  std::size_t end = c.in.find("\r\n\r\n");
  std::size_t endLen = 4;
  if (std::size_t lf = c.in.find("\n\n"); lf != std::string::npos && (end == std::string::npos || lf < end)) {
    end = lf;
    endLen = 2;
  }
  std::size_t firstLine = c.in.find('\n');
  // Tested before the end of the head is known, so a request line that is too long is refused
  // while it is still arriving.
  if ((firstLine == std::string::npos ? c.in.size() : firstLine) > s_.limits_.maxRequestLineBytes) {
    c.request.method = "-";
    return reject(c, 414);
  }
  if (end == std::string::npos || end + endLen > s_.limits_.maxHeadBytes) {
    // Also true when an end was found past the limit, as c.in is then longer than the limit too.
    // Waiting is left for a head that still fits.
    if (c.in.size() > s_.limits_.maxHeadBytes) {
      c.request.method = "-";
      return reject(c, 431);
    }
    return;  // more to come
  }
  parseHead(c, end + endLen);
}

void HttpServer::Loop::parseHead(Connection& c, std::size_t headEnd) {
  // The views below point into this copy, so whatever the request keeps is copied into strings.
  // Bytes after the head stay in c.in, where finishAnswer finds them as the next request.
  std::string head = c.in.substr(0, headEnd);
  c.in.erase(0, headEnd);
  c.request = HttpRequest{};
  c.request.remote = c.remote;
  // Stands until the request line has given a valid method, so that a refusal before that does not
  // carry a wrong one.
  c.request.method = "-";
  c.headDone = Clock::now();

  std::vector<std::string_view> lines;
  std::string_view rest(head);
  while (!rest.empty()) {
    std::size_t nl = rest.find('\n');
    std::string_view line = rest.substr(0, nl);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!line.empty()) lines.push_back(line);
    if (nl == std::string_view::npos) break;
    rest.remove_prefix(nl + 1);
  }
  if (lines.empty()) return reject(c, 400);

  // The request line: METHOD SP TARGET SP HTTP/1.x
  std::string_view line = lines[0];
  std::size_t sp1 = line.find(' ');
  std::size_t sp2 = sp1 == std::string_view::npos ? sp1 : line.find(' ', sp1 + 1);
  // Exactly two spaces are accepted: a missing one and a third one both give 400.
  if (sp2 == std::string_view::npos || line.find(' ', sp2 + 1) != std::string_view::npos) return reject(c, 400);
  std::string_view method = line.substr(0, sp1), target = line.substr(sp1 + 1, sp2 - sp1 - 1),
                   version = line.substr(sp2 + 1);
  if (method.empty() || method.size() > 16) return reject(c, 400);
  for (unsigned char ch : method)
    if (!tokenChar(ch)) return reject(c, 400);
  c.request.method = std::string(method);
  bool v11 = version == "HTTP/1.1";
  if (!v11 && version != "HTTP/1.0") {
    // "HTTP/2.0" is a version not spoken here and gives 505; text that is no HTTP version at all
    // gives 400.
    if (version.rfind("HTTP/", 0) == 0) return reject(c, 505);
    return reject(c, 400);
  }
  if (target.empty() || target[0] != '/') return reject(c, 400);
  for (unsigned char ch : target)
    if (ch <= 0x20 || ch == 0x7f) return reject(c, 400);
  c.request.target = std::string(target);
  // Split before decoding, so that an escaped question mark stays in the path: "/a%3Fb?x=1" gives
  // the path "/a?b" and the query "x=1". The query is kept undecoded.
  std::size_t mark = target.find('?');
  if (!decodePath(target.substr(0, mark), c.request.path)) return reject(c, 400);
  if (mark != std::string_view::npos) c.request.query = std::string(target.substr(mark + 1));

  if (lines.size() - 1 > s_.limits_.maxHeaders) return reject(c, 431);
  for (std::size_t i = 1; i < lines.size(); ++i) {
    std::string_view h = lines[i];
    // A folded line continues the one before: refused, as RFC 9112 allows.
    if (h.front() == ' ' || h.front() == '\t') return reject(c, 400);
    std::size_t colon = h.find(':');
    if (colon == std::string_view::npos || colon == 0) return reject(c, 400);
    std::string_view name = h.substr(0, colon), value = h.substr(colon + 1);
    for (unsigned char ch : name)
      if (!tokenChar(ch)) return reject(c, 400);
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
    for (unsigned char ch : value)
      if ((ch < 0x20 && ch != '\t') || ch == 0x7f) return reject(c, 400);
    c.request.headers.emplace_back(lower(name), std::string(value));
  }

  // No route takes a body, so none is read: a request that announces one is
  // answered and its connection closed after a bounded drain.
  bool lengthSeen = false, chunked = false;
  std::string length;
  for (auto& [name, value] : c.request.headers) {
    if (name == "content-length") {
      // At most 18 digits, because a 64-bit integer holds any such number and std::stoll below
      // then cannot throw for its size.
      if (value.empty() || value.size() > 18 ||
          !std::all_of(value.begin(), value.end(), [](char ch) { return ch >= '0' && ch <= '9'; }))
        return reject(c, 400);
      // Repeated lengths must agree as text, so "5" and "05" are refused. Here, as with a length
      // beside a transfer encoding below, it would be unclear where the request ends.
      if (lengthSeen && value != length) return reject(c, 400);
      lengthSeen = true;
      length = value;
    } else if (name == "transfer-encoding") {
      chunked = true;
    }
  }
  if (lengthSeen && chunked) return reject(c, 400);
  bool body = chunked || (lengthSeen && std::stoll(length) > 0);

  std::string_view connection = c.request.header("connection");
  // HTTP/1.1 keeps the connection unless told to close it; HTTP/1.0 closes it unless asked to keep
  // it.
  c.keepAlive = v11 ? !hasToken(connection, "close") : hasToken(connection, "keep-alive");
  if (body) {
    // Body bytes may already be in c.in, and on a kept connection they would be parsed as the next
    // request.
    c.keepAlive = false;
    c.linger = true;
  }

  c.counted = true;
  // Runs the handler on the loop's own thread, where a slow one would hold up all connections of
  // this loop. The quick test should claim just requests that are answered without waiting.
  if (s_.quick_ && s_.quick_(c.request)) {
    // Pages and files: answered here, faster than a hand-over to a worker.
    HttpResponse res;
    try {
      s_.handler_(c.request, res);
    } catch (...) {
      res = HttpResponse{};
      res.status = 500;
      res.setContent("500 Internal Server Error\n", "text/plain; charset=utf-8");
    }
    return startAnswer(c, std::move(res));
  }
  c.state = Connection::State::Working;
  ++underWay_;
  // Nothing is read until the answer is out; what the client sends meanwhile waits in the kernel.
  watch(c, false, false);
  {
    std::lock_guard<std::mutex> lock(s_.queueMutex_);
    // The job carries a copy of the request and the connection's id, not a pointer, so the
    // connection may be closed while the worker still runs.
    s_.queue_.push_back(Job{this, c.id, std::make_shared<HttpRequest>(c.request)});
  }
  s_.queueReady_.notify_one();
}

void HttpServer::Loop::reject(Connection& c, int status) {
  // What comes after a broken head cannot be read as a request.
  c.keepAlive = false;
  c.closeAfter = true;
  c.linger = true;
  // A refusal that cannot be delivered therefore leaves no log line; one that goes out whole is
  // logged by finishAnswer like other answers.
  c.counted = false;
  c.request.remote = c.remote;
  c.request.refused = status;
  c.headDone = Clock::now();
  HttpResponse res;
  res.status = status;
  try {
    // The handler writes the page for a refusal too, told by `refused`. It may find the path,
    // query and headers empty or incomplete, as parsing stopped where the fault was. Its own
    // status is overridden below.
    s_.handler_(c.request, res);
  } catch (...) {
    res = HttpResponse{};
    res.status = status;
  }
  res.status = status;
  startAnswer(c, std::move(res));
}

void HttpServer::Loop::collectDone() {
  std::vector<Done> done;
  {
    std::lock_guard<std::mutex> lock(doneMutex_);
    // Swapped out under the lock, so that workers can post again while the answers are being
    // written.
    done.swap(done_);
  }
  for (Done& d : done) {
    auto id = byId_.find(d.id);
    // The connection was closed before its answer came; the answer is dropped, and its destructor
    // closes any file.
    if (id == byId_.end()) continue;
    Connection& c = *connections_.at(id->second);
    --underWay_;
    startAnswer(c, std::move(d.response));
  }
}

void HttpServer::Loop::startAnswer(Connection& c, HttpResponse response) {
  c.response = std::move(response);
  HttpResponse& r = c.response;
  // A stopping server announces the close with each answer, so kept connections end after the one
  // under way.
  bool close = !c.keepAlive || c.closeAfter || s_.stopping_;
  bool noBody = c.request.head() || r.status == 304 || r.status == 204 || (r.status >= 100 && r.status < 200);
  c.out = "HTTP/1.1 " + std::to_string(r.status) + " " + reasonPhrase(r.status) + "\r\n";
  for (auto& [name, value] : r.headers) c.out += name + ": " + value + "\r\n";
  // Must come before the file is given up below, as bodySize no longer sees it once fileFd is -1.
  // A request for which head() holds thus still learns the length of the body it is not sent.
  if (r.status != 304 && r.status != 204) c.out += "Content-Length: " + std::to_string(r.bodySize()) + "\r\n";
  if (close) c.out += "Connection: close\r\n";
  else if (hasToken(c.request.header("connection"), "keep-alive")) c.out += "Connection: keep-alive\r\n";
  c.out += "\r\n";
  c.outSent = 0;
  c.bodySent = 0;
  c.fileSent = 0;
  c.bodyView = {};
  // Taken from c.response after the move, not from the parameter: a short string keeps its
  // characters inside the object, and a view of the old one would point at the wrong place.
  if (!noBody && r.fileFd < 0) c.bodyView = r.staticBody.data() ? r.staticBody : std::string_view(r.body);
  if (noBody && r.fileFd >= 0) {
    ::close(r.fileFd);
    r.fileFd = -1;
  }
  c.keepAlive = !close;
  c.state = Connection::State::Writing;
  c.deadline = after(s_.limits_.writeStallSeconds);
  // Tries to write at once, so an answer that fits the socket's buffer needs no wait for epoll. It
  // may close the connection, so callers of startAnswer must not use c afterwards.
  onWritable(c);
}

void HttpServer::Loop::onWritable(Connection& c) {
  bool progress = false;
  for (;;) {
    ssize_t sent = 0;
    if (c.outSent < c.out.size() || c.bodySent < c.bodyView.size()) {
      iovec parts[2];
      int count = 0;
      if (c.outSent < c.out.size()) parts[count++] = {c.out.data() + c.outSent, c.out.size() - c.outSent};
      if (c.bodySent < c.bodyView.size())
        parts[count++] = {const_cast<char*>(c.bodyView.data()) + c.bodySent, c.bodyView.size() - c.bodySent};
      msghdr msg{};
      msg.msg_iov = parts;
      msg.msg_iovlen = static_cast<std::size_t>(count);
      sent = sendmsg(c.fd, &msg, MSG_NOSIGNAL);
      if (sent > 0) {
        std::size_t n = static_cast<std::size_t>(sent);
        // What was sent counts for the head first. With 100 bytes of head and 50 of body, a send
        // of 120 moves outSent by 100 and bodySent by 20, and the next round sends the last 30.
        std::size_t head = std::min(n, c.out.size() - c.outSent);
        c.outSent += head;
        c.bodySent += n - head;
      }
    } else if (c.response.fileFd >= 0 && c.fileSent < c.response.fileSize) {
      // sendfile moves this copy forward and leaves the file's own position alone; fileSent takes
      // it over when bytes have gone out.
      off_t offset = c.fileSent;
      sent = sendfile(c.fd, c.response.fileFd, &offset,
                      static_cast<std::size_t>(std::min<std::int64_t>(c.response.fileSize - c.fileSent, 1 << 20)));
      if (sent > 0) c.fileSent = offset;
      // The head has already promised fileSize bytes, so ending the connection is what shows the
      // client that the body is cut short.
      if (sent == 0) return close(c);  // the file shrank under us
    } else {
      return finishAnswer(c);
    }
    if (sent < 0) {
      if (errno == EAGAIN || errno == EINTR) break;
      if (c.counted && s_.logger_)
        s_.logger_(c.request, c.response, std::chrono::duration<double>(Clock::now() - c.headDone).count());
      return close(c);
    }
    progress = true;
  }
  // Moves only when bytes went out: a slow download may last as long as it likes, while a client
  // that takes nothing is closed by sweep after writeStallSeconds.
  if (progress) c.deadline = after(s_.limits_.writeStallSeconds);
  watch(c, false, true);
}

void HttpServer::Loop::finishAnswer(Connection& c) {
  // Logged before the request and response are cleared, as the logger reads both.
  if (s_.logger_) s_.logger_(c.request, c.response, std::chrono::duration<double>(Clock::now() - c.headDone).count());
  c.counted = false;
  // Closes the sent file, through the move assignment, instead of keeping it open while the
  // connection idles.
  c.response = HttpResponse{};
  c.out.clear();
  if (!c.keepAlive) return closeSoon(c);
  c.state = Connection::State::Reading;
  c.request = HttpRequest{};
  // Bytes left in c.in are the start of the next head, so its shorter or longer headSeconds
  // applies from now. They have left the socket, and epoll would not report them; onReadable is
  // therefore called directly below.
  c.headStarted = !c.in.empty();
  c.deadline = after(c.headStarted ? s_.limits_.headSeconds : s_.limits_.idleSeconds);
  watch(c, true, false);
  // A client may have sent its next request already.
  if (!c.in.empty()) onReadable(c);
}

}  // namespace murko_server
