#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <thread>

#include "MurkoServer.hpp"
#include "ServerOptions.hpp"
#include "Store.hpp"

using namespace murko_server;

namespace {

// The socket systemd passes a service started by its .socket unit: fd 3,
// when LISTEN_PID names this process.
int systemdSocket() {
  const char* pid = std::getenv("LISTEN_PID");
  const char* fds = std::getenv("LISTEN_FDS");
  if (!pid || !fds || std::atol(pid) != static_cast<long>(getpid()) || std::atoi(fds) < 1) return -1;
  unsetenv("LISTEN_PID");
  unsetenv("LISTEN_FDS");
  unsetenv("LISTEN_FDNAMES");
  return 3;
}

// Every connection is a descriptor: take what the system allows, and cap the
// connections below it so that the database and the site's files still open.
void fitConnectionsToDescriptors(HttpLimits& limits) {
  rlimit r{};
  if (getrlimit(RLIMIT_NOFILE, &r) != 0) return;
  if (r.rlim_cur < r.rlim_max) {
    r.rlim_cur = r.rlim_max;
    setrlimit(RLIMIT_NOFILE, &r);
    getrlimit(RLIMIT_NOFILE, &r);
  }
  if (r.rlim_cur != RLIM_INFINITY && r.rlim_cur < limits.maxConnections + 64)
    limits.maxConnections = r.rlim_cur > 128 ? r.rlim_cur - 64 : 64;
}

}  // namespace

int main(int argc, char** argv) {
  ServerOptions options;
  std::string problem = parseServerOptions(std::vector<std::string>(argv + 1, argv + argc), options);
  if (!problem.empty()) {
    std::cerr << "murko-server: " << problem << "\n" << serverUsage();
    return 2;
  }
  if (options.help) {
    std::cout << serverUsage();
    return 0;
  }
  try {
    // --stats only reads: a folder without a database is a mistake to report,
    // not a database to make.
    std::unique_ptr<Store> opened = openStore({options.dataDir, options.database, !options.stats});
    Store& store = *opened;
    if (options.stats) {
      std::cout << "installs " << store.installs() << "\nregistrations " << store.registrations() << "\n";
      return 0;
    }

    // Ctrl-C and SIGTERM end the server cleanly: a thread waits for them, the
    // workers never see them; the requests under way are answered first.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    fitConnectionsToDescriptors(options.settings.limits);
    MurkoServer server(store, options.settings, std::cerr);
    std::string where = options.database.empty() ? "data in " + options.dataDir : store.engine() + " database";
    if (options.systemdSocket) {
      int fd = systemdSocket();
      if (fd < 0 || !server.adopt(fd)) {
        std::cerr << "murko-server: --listen systemd: no socket passed by systemd (LISTEN_FDS)\n";
        return 1;
      }
      std::cout << "murko-server: listening on the socket from systemd (" << where << ")" << std::endl;
    } else {
      int port = server.bind(options.host, options.port);
      if (port < 0) {
        std::cerr << "murko-server: cannot listen on " << options.host << ":" << options.port << ": "
                  << server.bindError() << "\n";
        return 1;
      }
      if (!isLoopback(options.host)) std::cerr << "murko-server: note: reachable from other machines\n";
      bool v6 = options.host.find(':') != std::string::npos;
      std::cout << "murko-server: listening on http://" << (v6 ? "[" : "") << options.host << (v6 ? "]" : "") << ":"
                << port << " (" << where << ")" << std::endl;
    }

    std::thread waiter([&] {
      int got = 0;
      sigwait(&stopSignals, &got);
      server.stop();
    });
    bool ok = server.run();
    // A run that ended by itself still releases the waiter.
    kill(getpid(), SIGTERM);
    waiter.join();
    return ok ? 0 : 1;
  } catch (const std::exception& e) {
    std::cerr << "murko-server: " << e.what() << "\n";
    return 1;
  }
}
