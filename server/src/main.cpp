#include <signal.h>
#include <unistd.h>

#include <iostream>
#include <thread>

#include "MurkoServer.hpp"
#include "ServerOptions.hpp"
#include "Store.hpp"

using namespace murko_server;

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
    std::unique_ptr<Store> opened = openStore({options.dataDir, options.database, !options.stats});
    Store& store = *opened;
    if (options.stats) {
      std::cout << "installs " << store.installs() << "\nregistrations " << store.registrations() << "\n";
      return 0;
    }

    // Ctrl-C and SIGTERM end the server cleanly: a thread waits for them, the
    // workers never see them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    MurkoServer server(store, options.settings, std::cerr);
    int port = server.bind(options.host, options.port);
    if (port < 0) {
      std::cerr << "murko-server: cannot listen on " << options.host << ":" << options.port << "\n";
      return 1;
    }
    if (!isLoopback(options.host)) std::cerr << "murko-server: note: reachable from other machines\n";
    bool v6 = options.host.find(':') != std::string::npos;
    std::cout << "murko-server: listening on http://" << (v6 ? "[" : "") << options.host << (v6 ? "]" : "") << ":"
              << port << " (data in " << (options.database.empty() ? options.dataDir : "PostgreSQL") << ")" << std::endl;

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
