#pragma once
#include <string>
#include <vector>

#include "MurkoServer.hpp"

namespace murko_server {

struct ServerOptions {
  std::string host = "127.0.0.1";
  int port = 8049;
  // Listen on the socket systemd passes (LISTEN_FDS) instead of binding.
  bool systemdSocket = false;
  std::string dataDir;   // default: $XDG_DATA_HOME/murko-server
  std::string database;  // empty: SQLite in dataDir
  ServerSettings settings;
  bool stats = false;
  bool help = false;
};

// Reads the command line into `into`; returns an error text, or empty.
std::string parseServerOptions(const std::vector<std::string>& args, ServerOptions& into);
std::string defaultDataDir();
std::string serverUsage();
bool isLoopback(const std::string& host);

}  // namespace murko_server
