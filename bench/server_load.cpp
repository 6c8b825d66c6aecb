// How much murko-server serves on loopback: 64 clients, each on a keep-alive
// connection of its own, against a floor measured in the same run: the same
// client fetching one static file from a server of the same HTTP library with
// the same limits and nothing else to do. Three set-ups: one server on
// SQLite, one on PostgreSQL, two on one PostgreSQL database (half the
// clients on each). Each gets a mixed load (pages, icon pictures, install
// reports, registrations) and then a load of pages only and of install
// reports only, which the budgets compare.
//
// Prints NAME<TAB>VALUE<TAB>UNIT<TAB>FLOOR<TAB>RATIO lines named
// server.SETUP.LOAD.ROUTE.FIGURE, e.g. server.pg2.mixed.install.p99. The
// mixed load lasts 30 s a set-up, or MURKO_BENCH_SERVER_SECONDS; the others
// take a sixth of that, three times each, and count the median;
// MURKO_BENCH_SERVER_ONLY=sqlite1,pg2 measures only those set-ups.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "HttpServer.hpp"
#include "PgCluster.hpp"
#include "ServerProcess.hpp"
#include "TempDir.hpp"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kClients = 64;

enum Route { kPage, kIcon, kInstall, kRegistration, kStatic, kRoutes };
const char* const kRouteNames[kRoutes] = {"page", "icon", "install", "registration", "static"};

enum class Mix { kMixed, kPages, kInstalls, kStatic };

// The pages the game's web views load, and the store page their links open.
const char* const kPages[] = {
    "/ad/murko/murko_fotter.php?app_id=49&v_no=1.1.0&xram=17",
    "/ad/murko/murko_icon.php?app_id=49&icon_no=1&v_no=1.1.0&xram=5",
    "/ad/murko/murko_icon.php?app_id=49&icon_no=2&v_no=1.1.0&xram=6",
    "/ad/murko/murko_icon.php?app_id=49&icon_no=3&v_no=1.1.0&xram=7",
    "/ad/murko/murko_icon.php?app_id=49&icon_no=4&v_no=1.1.0&xram=8",
    "/app_cm/300x250_disp.php?app_id=49&v_no=1.1.0&xram=3",
    "/prof/index.php?app_id=49&v_no=1.1.0&width=620&height=840&xram=9",
    "/store/app.php?id=31",
};
const char* const kIcons[] = {"AppBrain", "AppGhost", "AppGrave", "AppMurko", "AppPumpkin", "AppSkull", "AppSushi"};

struct Tally {
  std::vector<float> micros[kRoutes];
  long errors[kRoutes] = {};
};

// One client's connection; reopened when the server closes it.
class Connection {
 public:
  explicit Connection(int port) : port_(port) {}
  ~Connection() { drop(); }

  // The status of a whole answer, or -1.
  int get(const std::string& target) {
    std::string request = "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    // A kept connection the server has just closed fails before any answer:
    // one more try on a new one, as every client does.
    for (int attempt = 0; attempt < 2; ++attempt) {
      bool reused = fd_ >= 0;
      if (fd_ < 0 && !open()) return -1;
      int status = exchange(request);
      if (status > 0) return status;
      drop();
      if (!reused) return -1;
    }
    return -1;
  }

 private:
  bool open() {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    int one = 1;
    setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    timeval timeout{10, 0};
    setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port_));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
      drop();
      return false;
    }
    return true;
  }
  void drop() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }
  int exchange(const std::string& request) {
    if (send(fd_, request.data(), request.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(request.size())) return -1;
    buf_.clear();
    std::size_t headEnd;
    while ((headEnd = buf_.find("\r\n\r\n")) == std::string::npos) {
      if (!more()) return -1;
    }
    std::string head = buf_.substr(0, headEnd);
    for (char& c : head) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (head.size() < 12 || head.compare(0, 5, "http/") != 0) return -1;
    int status = std::atoi(head.c_str() + 9);
    std::size_t length = 0;
    if (auto at = head.find("\r\ncontent-length:"); at != std::string::npos)
      length = std::strtoul(head.c_str() + at + 17, nullptr, 10);
    while (buf_.size() < headEnd + 4 + length) {
      if (!more()) return -1;
    }
    if (head.find("\r\nconnection: close") != std::string::npos) drop();
    return status;
  }
  bool more() {
    char chunk[16384];
    ssize_t got = recv(fd_, chunk, sizeof chunk, 0);
    if (got <= 0) return false;
    buf_.append(chunk, static_cast<std::size_t>(got));
    return true;
  }

  int port_;
  int fd_ = -1;
  std::string buf_;
};

struct Figures {
  double rps = 0, p50 = 0, p99 = 0;
  double busy = 0;  // of the whole machine's processors, in %
  long errors = 0;
  long count = 0;
};

struct Result {
  Figures route[kRoutes];
  Figures all;
};

Figures figuresOf(std::vector<float>& micros, long errors, double seconds) {
  Figures f;
  f.count = static_cast<long>(micros.size());
  f.errors = errors;
  f.rps = static_cast<double>(micros.size()) / seconds;
  if (!micros.empty()) {
    std::sort(micros.begin(), micros.end());
    f.p50 = micros[micros.size() / 2] / 1000.0;
    f.p99 = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)] / 1000.0;
  }
  return f;
}

// The machine's processor time so far: busy and all, in ticks. Loopback
// figures mean little once every processor is busy: this tells.
std::pair<double, double> processorTicks() {
  std::ifstream stat("/proc/stat");
  std::string cpu;
  double user = 0, nice = 0, system = 0, idle = 0, iowait = 0, irq = 0, softirq = 0, steal = 0;
  stat >> cpu >> user >> nice >> system >> idle >> iowait >> irq >> softirq >> steal;
  double busy = user + nice + system + irq + softirq + steal;
  return {busy, busy + idle + iowait};
}

// kClients clients for `seconds` after a second of warming up, spread over
// the ports in turn. Only answered requests count in the rates and
// latencies; a failed or unexpected answer is an error.
Result load(const std::vector<int>& ports, Mix mix, double seconds) {
  std::atomic<int> phase{0};  // 0 warming up, 1 measuring, 2 done
  std::vector<Tally> tallies(kClients);
  std::vector<std::thread> threads;
  threads.reserve(kClients);
  for (int t = 0; t < kClients; ++t) {
    threads.emplace_back([&, t] {
      Connection conn(ports[static_cast<std::size_t>(t) % ports.size()]);
      Tally& tally = tallies[static_cast<std::size_t>(t)];
      std::uint64_t serial = static_cast<std::uint64_t>(t) * 10000000;
      for (std::uint64_t i = static_cast<std::uint64_t>(t);; ++i) {
        int at = phase.load(std::memory_order_relaxed);
        if (at == 2) break;
        Route route;
        switch (mix) {
          case Mix::kMixed: {
            // Of every 20: 10 pages, 5 icon pictures, 3 reports, 2 registrations.
            int slot = static_cast<int>(i % 20);
            route = slot < 10 ? kPage : slot < 15 ? kIcon : slot < 18 ? kInstall : kRegistration;
            break;
          }
          case Mix::kPages:
            route = kPage;
            break;
          case Mix::kInstalls:
            route = kInstall;
            break;
          default:
            route = kStatic;
            break;
        }
        std::string target;
        switch (route) {
          case kPage:
            target = kPages[i % std::size(kPages)];
            break;
          case kIcon:
            target = std::string("/ad/img/") + kIcons[i % std::size(kIcons)] + ".svg";
            break;
          case kInstall:
            target = "/install/murko_install.php?ram=" + std::to_string(++serial % 999999999 + 1) +
                     "&os=" + std::to_string(1 + i % 2);
            break;
          case kRegistration:
            // Some ids come again, as a device that registers on a new install does.
            target = "/APN/regist.php?registration_id=" + std::to_string(1000000 + (i * 7919) % 200000) +
                     "abcdef&app_id=xq-murko&client_id=1&apn_div=production";
            break;
          default:
            target = "/page.html";
            break;
        }
        auto start = Clock::now();
        int status = conn.get(target);
        float micros = std::chrono::duration<float, std::micro>(Clock::now() - start).count();
        if (at != 1) continue;
        if (status == 200) tally.micros[route].push_back(micros);
        else ++tally.errors[route];
      }
    });
  }
  std::this_thread::sleep_for(std::chrono::seconds(1));
  phase = 1;
  auto start = Clock::now();
  auto ticks = processorTicks();
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  phase = 2;
  double took = std::chrono::duration<double>(Clock::now() - start).count();
  auto ticksAfter = processorTicks();
  double busy = ticksAfter.second > ticks.second
                    ? 100 * (ticksAfter.first - ticks.first) / (ticksAfter.second - ticks.second)
                    : 0;
  for (auto& t : threads) t.join();

  Result result;
  std::vector<float> everything;
  long allErrors = 0;
  for (int r = 0; r < kRoutes; ++r) {
    std::vector<float> micros;
    long errors = 0;
    for (Tally& tally : tallies) {
      micros.insert(micros.end(), tally.micros[r].begin(), tally.micros[r].end());
      errors += tally.errors[r];
    }
    everything.insert(everything.end(), micros.begin(), micros.end());
    allErrors += errors;
    result.route[r] = figuresOf(micros, errors, took);
    result.route[r].busy = busy;
  }
  result.all = figuresOf(everything, allErrors, took);
  result.all.busy = busy;
  return result;
}

// The floor: the library alone, set up as murko-server sets it up, serving
// one static file of a page's size. The file is read once, as murko-server's
// pages are built in: reading it from disk for every request would make the
// floor slower than the server. Runs in a child process, as the real server
// does; returns its port, and its pid for the end.
int floorServer(const std::string& folder, pid_t& pid) {
  std::ofstream(folder + "/page.html")
      << "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>floor</title></head>"
      << "<body>" << std::string(2000, 'x') << "</body></html>\n";
  std::stringstream file;
  file << std::ifstream(folder + "/page.html").rdbuf();
  const std::string page = file.str();
  int fds[2];
  if (pipe(fds) != 0) return -1;
  pid = fork();
  if (pid == 0) {
    close(fds[0]);
    // murko-server's limits, and the file answered where its pages are: on
    // the connections' threads, never handed to a worker.
    murko_server::HttpServer server(
        [&page](const murko_server::HttpRequest&, murko_server::HttpResponse& res) {
          res.setStatic(page, "text/html; charset=utf-8");
        },
        [](const murko_server::HttpRequest&, const murko_server::HttpResponse&, double) {}, {},
        [](const murko_server::HttpRequest&) { return true; });
    int port = server.bind("127.0.0.1", 0);
    if (write(fds[1], &port, sizeof port) != sizeof port) _exit(1);
    close(fds[1]);
    server.run();
    _exit(0);
  }
  close(fds[1]);
  int port = -1;
  if (read(fds[0], &port, sizeof port) != sizeof port) port = -1;
  close(fds[0]);
  return port;
}

void line(const std::string& name, double value, const char* unit, double floor) {
  std::printf("%s\t%.3f\t%s\t%.3f\t%.3f\n", name.c_str(), value, unit, floor, floor > 0 ? value / floor : 0.0);
  std::fflush(stdout);
}

void report(const std::string& prefix, const Figures& f, const Figures& floor) {
  line(prefix + ".rps", f.rps, "req/s", floor.rps);
  line(prefix + ".p50", f.p50, "ms", floor.p50);
  line(prefix + ".p99", f.p99, "ms", floor.p99);
  line(prefix + ".errors", static_cast<double>(f.errors), "n", static_cast<double>(floor.errors));
  line(prefix + ".busy", f.busy, "%", floor.busy);
}

// The run of the median rate of several, with the errors of all of them.
Figures median(std::vector<Figures> runs) {
  long errors = 0;
  for (const Figures& f : runs) errors += f.errors;
  std::sort(runs.begin(), runs.end(), [](const Figures& a, const Figures& b) { return a.rps < b.rps; });
  Figures out = runs[runs.size() / 2];
  out.errors = errors;
  return out;
}

}  // namespace

int main() {
  double mixedSeconds = 30;
  if (const char* s = std::getenv("MURKO_BENCH_SERVER_SECONDS"); s && std::atof(s) > 0) mixedSeconds = std::atof(s);
  // The budgets' loads, in rounds that take each set-up in turn, so that
  // whatever else the machine does at the time weighs on all of them alike.
  constexpr int kRounds = 3;
  double roundSeconds = mixedSeconds / 6;

  std::string only = std::getenv("MURKO_BENCH_SERVER_ONLY") ? std::getenv("MURKO_BENCH_SERVER_ONLY") : "";
  auto wanted = [&](const std::string& name) {
    return only.empty() || ("," + only + ",").find("," + name + ",") != std::string::npos;
  };

  // Every server is up for the whole run; those a load leaves alone idle.
  TempDir floorDir;
  pid_t floorPid = -1;
  int floorPort = floorServer(floorDir.path(), floorPid);
  if (floorPort <= 0) {
    std::fprintf(stderr, "bench_server_load: the floor server did not start\n");
    return 1;
  }
  struct Setup {
    std::string name;
    std::vector<int> ports;
    std::vector<Figures> pages, installs;
  };
  std::vector<Setup> setups;
  TempDir data;
  std::unique_ptr<ServerProcess> sqlite, pgFirst, pgSecond;
  std::unique_ptr<PgCluster> cluster;
  int status = 0;
  [&] {
    if (wanted("sqlite1")) {
      sqlite = std::make_unique<ServerProcess>(std::vector<std::string>{"--data", data.path()});
      if (sqlite->port() <= 0) {
        std::fprintf(stderr, "bench_server_load: murko-server did not start on SQLite\n");
        status = 1;
        return;
      }
      setups.push_back({"sqlite1", {sqlite->port()}, {}, {}});
    }
    if (!wanted("pg1") && !wanted("pg2")) return;
    // synchronous_commit and fsync stay on: every report is on disk before
    // its answer. MURKO_BENCH_PG_SETTINGS ("-c name=value …") tries others.
    const char* settings = std::getenv("MURKO_BENCH_PG_SETTINGS");
    try {
      cluster = std::make_unique<PgCluster>(settings ? settings : "-c shared_buffers=128MB -c max_connections=100");
    } catch (const std::exception& e) {
      std::fprintf(stderr, "bench_server_load: %s\n", e.what());
      status = 1;
      return;
    }
    pgFirst = std::make_unique<ServerProcess>(std::vector<std::string>{"--database", cluster->address()});
    pgSecond = std::make_unique<ServerProcess>(std::vector<std::string>{"--database", cluster->address()});
    if (pgFirst->port() <= 0 || pgSecond->port() <= 0) {
      std::fprintf(stderr, "bench_server_load: murko-server did not start on PostgreSQL\n");
      status = 1;
      return;
    }
    if (wanted("pg1")) setups.push_back({"pg1", {pgFirst->port()}, {}, {}});
    if (wanted("pg2")) setups.push_back({"pg2", {pgFirst->port(), pgSecond->port()}, {}, {}});
  }();

  if (status == 0) {
    std::vector<Result> mixed;
    mixed.reserve(setups.size());
    for (Setup& setup : setups) mixed.push_back(load(setup.ports, Mix::kMixed, mixedSeconds));
    std::vector<Figures> floors;
    for (int round = 0; round < kRounds; ++round) {
      floors.push_back(load({floorPort}, Mix::kStatic, roundSeconds).route[kStatic]);
      for (Setup& setup : setups) setup.pages.push_back(load(setup.ports, Mix::kPages, roundSeconds).route[kPage]);
      for (Setup& setup : setups)
        setup.installs.push_back(load(setup.ports, Mix::kInstalls, roundSeconds).route[kInstall]);
    }
    Figures floor = median(floors);
    report("server.floor.static.file", floor, floor);
    for (std::size_t i = 0; i < setups.size(); ++i) {
      const std::string prefix = "server." + setups[i].name;
      report(prefix + ".mixed.all", mixed[i].all, floor);
      for (int r = 0; r < kStatic; ++r) report(prefix + ".mixed." + kRouteNames[r], mixed[i].route[r], floor);
      report(prefix + ".pages.page", median(setups[i].pages), floor);
      report(prefix + ".installs.install", median(setups[i].installs), floor);
    }
  }
  kill(floorPid, SIGTERM);
  waitpid(floorPid, nullptr, 0);
  return status;
}
