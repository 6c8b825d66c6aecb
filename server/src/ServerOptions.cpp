/*
 * Reads the command line into ServerOptions and holds the usage text and the default data folder.
 * parseServerOptions walks the arguments once, left to right, and passes each value to a small
 * checker that writes its result only when the whole text is good. The returned string is the
 * error message, and an empty one means success. The first error ends the walk, with the options
 * read before it already stored in o.
 */
#include "ServerOptions.hpp"

#include <cstdlib>

namespace murko_server {
namespace {

// Port 0 is accepted. The five-digit cap keeps n at 99999 or less, so it can't overflow before the
// range check, which refuses 65536. port is left alone on failure.
bool parsePort(const std::string& text, int& port) {
  if (text.empty() || text.size() > 5) return false;
  int n = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    n = n * 10 + (c - '0');
  }
  if (n > 65535) return false;
  port = n;
  return true;
}

// "HOST:PORT" or "[V6]:PORT".
bool parseListen(const std::string& text, std::string& host, int& port) {
  // The last colon is the separator, because an IPv6 host has colons of its own: "[::1]:8049"
  // splits into "[::1]" and "8049", and the brackets are then dropped to leave "::1".
  std::size_t colon = text.rfind(':');
  if (colon == std::string::npos || colon == 0) return false;
  std::string h = text.substr(0, colon);
  if (h.front() == '[') {
    if (h.size() < 3 || h.back() != ']') return false;
    h = h.substr(1, h.size() - 2);
  }
  if (!parsePort(text.substr(colon + 1), port)) return false;
  host = h;
  return true;
}

// Seven digits are enough for the largest limit the callers pass, 1000000, and keep n far from
// overflow. Both ends of the range are allowed.
bool parseCount(const std::string& text, std::size_t least, std::size_t most, std::size_t& into) {
  if (text.empty() || text.size() > 7) return false;
  std::size_t n = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    n = n * 10 + static_cast<std::size_t>(c - '0');
  }
  if (n < least || n > most) return false;
  into = n;
  return true;
}

// A path must start with a single '/', because a browser reads "//host/page" as an address on
// another host.
bool safeUrl(const std::string& url) {
  if (url.empty() || url.size() > 2000) return false;
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7f) return false;  // no header splitting, no spaces
  return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0 || (url[0] == '/' && url.rfind("//", 0) != 0);
}

}  // namespace

std::string defaultDataDir() {
  // A variable that is set but empty counts as unset. With neither variable, the folder is
  // relative to the working directory.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/murko-server";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/murko-server";
  return "murko-server-data";
}

// Compares text without resolving names; "::1" is the bracket-free form that parseListen stores.
bool isLoopback(const std::string& host) { return host == "localhost" || host == "::1" || host.rfind("127.", 0) == 0; }

std::string parseServerOptions(const std::vector<std::string>& args, ServerOptions& o) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument as the option's value and moves i past it, so the loop doesn't read
    // it as an option. It is taken even when it starts with "--".
    auto value = [&](std::string& into) {
      if (i + 1 >= args.size()) return false;
      into = args[++i];
      return true;
    };
    std::string v;
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--stats") {
      o.stats = true;
    } else if (a == "--listen") {
      if (!value(v)) return "--listen needs HOST:PORT, e.g. 127.0.0.1:8049";
      // Set anew by each --listen, so a later HOST:PORT undoes an earlier "systemd". With
      // "systemd", host and port keep the values they had.
      o.systemdSocket = v == "systemd";
      if (!o.systemdSocket && !parseListen(v, o.host, o.port))
        return "--listen needs HOST:PORT, e.g. 127.0.0.1:8049, or systemd";
    } else if (a == "--database") {
      if (!value(o.database) || o.database.empty()) return "--database needs an address, e.g. postgresql:///murko";
    } else if (a == "--site") {
      if (!value(o.settings.siteDir) || o.settings.siteDir.empty()) return "--site needs a folder";
    } else if (a == "--log-format") {
      if (!value(v) || (v != "text" && v != "json")) return "--log-format is text or json";
      o.settings.logFormat = v;
    } else if (a == "--max-connections") {
      if (!value(v) || !parseCount(v, 16, 1000000, o.settings.limits.maxConnections))
        return "--max-connections needs a number from 16 to 1000000";
    } else if (a == "--max-per-client") {
      if (!value(v) || !parseCount(v, 0, 1000000, o.settings.limits.maxPerClient))
        return "--max-per-client needs a number (0: no cap)";
    } else if (a == "--data") {
      if (!value(o.dataDir) || o.dataDir.empty()) return "--data needs a folder";
    } else if (a == "--store-url") {
      if (!value(v) || !safeUrl(v)) return "--store-url needs an http:// or https:// address, or a path on this server";
      o.settings.storeUrl = v;
    } else if (a == "--fail") {
      if (!value(v)) return "--fail needs page names";
      std::size_t at = 0;
      // "footer,icon" runs twice, with at 0 and then 7. The <= lets a trailing comma yield one
      // last empty name, which is looked up like the others. Repeated --fail options add to the
      // same set.
      while (at <= v.size()) {
        std::size_t comma = v.find(',', at);
        std::string name = v.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
        // Expanded here, so the set holds only the names of single pages and "icon" itself is not
        // stored.
        if (name == "icon") {
          for (const char* n : {"icon1", "icon2", "icon3", "icon4"}) o.settings.failing.insert(n);
        } else if (pageNames().count(name)) {
          o.settings.failing.insert(name);
        } else {
          return "--fail: unknown page \"" + name + "\"";
        }
        if (comma == std::string::npos) break;
        at = comma + 1;
      }
    } else if (a == "--fail-status") {
      if (!value(v) || (v != "200" && v != "404")) return "--fail-status is 200 or 404";
      o.settings.failStatus = v == "200" ? 200 : 404;
    } else {
      return "unknown option " + a;
    }
  }
  // Done after the loop, so the environment is consulted only when no --data was given.
  if (o.dataDir.empty()) o.dataDir = defaultDataDir();
  return {};
}

// The defaults quoted here are plain text, not taken from the settings, so a changed default has
// to be changed here too.
std::string serverUsage() {
  return "usage: murko-server [options]\n"
         "       murko-server --stats [--data DIR | --database URI]\n"
         "The maker's app and push server for murko: ad pages, the own-apps page,\n"
         "install reports, push registrations, review and share redirects.\n"
         "  --listen HOST:PORT   address to serve on (default 127.0.0.1:8049; port 0 picks one);\n"
         "                       systemd: the socket systemd passes (LISTEN_FDS)\n"
         "  --data DIR           folder of the SQLite database (default $XDG_DATA_HOME/murko-server)\n"
         "  --database URI       a database server instead, e.g. postgresql://USER@HOST/murko\n"
         "  --site DIR           serve the static site in DIR at / (the game's addresses come first)\n"
         "  --log-format text|json  one plain line (default) or one JSON object per request\n"
         "  --max-connections N  open connections in all (default 4096)\n"
         "  --max-per-client N   open connections from one address (default 1024; 0: no cap,\n"
         "                       for a server behind a load balancer)\n"
         "  --store-url URL      where the review page leads (default: this server's store page)\n"
         "  --fail PAGES         answer these pages with \"404 Not Found\": footer, icon (all four),\n"
         "                       icon1..icon4, fullscreen, ownapps; comma-separated\n"
         "  --fail-status 200|404  the status of those answers (default 200: they fail by title)\n"
         "  --stats              print \"installs N\" and \"registrations N\" and exit\n"
         "  --help               this text\n";
}

}  // namespace murko_server
