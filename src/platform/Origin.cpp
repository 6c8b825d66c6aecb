/*
 * Reduces web addresses to an origin text that can be compared, and works out where a redirect
 * leads. originOf() cuts the address into scheme, authority, host and port, and gives nullopt as
 * soon as a part is unacceptable. redirectTarget() only joins texts, so its result still has to go
 * through originOf() before the two origins can be compared.
 */
#include "platform/Origin.hpp"

#include <cctype>

namespace platform {

namespace {

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

std::optional<std::string> originOf(const std::string& url) {
  auto colon = url.find("://");
  if (colon == std::string::npos) return std::nullopt;
  std::string scheme = lower(url.substr(0, colon));
  if (scheme != "http" && scheme != "https") return std::nullopt;
  // With no path, query or fragment, find_first_of gives npos and substr cuts the huge count down
  // to what is left.
  std::string authority = url.substr(colon + 3, url.find_first_of("/?#", colon + 3) - (colon + 3));
  // Whatever stands before an '@' is a user name, not the host.
  if (auto at = authority.rfind('@'); at != std::string::npos) authority.erase(0, at + 1);
  std::string host, port;
  // A bracketed IPv6 host holds colons itself, so the port is looked for after the bracket:
  // "[::1]:8080" gives "[::1]" and "8080".
  if (!authority.empty() && authority[0] == '[') {
    auto close = authority.find(']');
    if (close == std::string::npos) return std::nullopt;
    host = authority.substr(0, close + 1);
    std::string rest = authority.substr(close + 1);
    if (!rest.empty()) {
      if (rest[0] != ':') return std::nullopt;
      port = rest.substr(1);
    }
  } else {
    auto c = authority.find(':');
    host = authority.substr(0, c);
    if (c != std::string::npos) port = authority.substr(c + 1);
  }
  if (host.empty() || host.find_first_of(" \t\r\n\\%") != std::string::npos) return std::nullopt;
  for (char c : port)
    if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
  if (port.size() > 5) return std::nullopt;
  while (port.size() > 1 && port[0] == '0') port.erase(0, 1);
  if (port.empty()) port = scheme == "https" ? "443" : "80";
  return scheme + "://" + lower(host) + ":" + port;
}

std::string redirectTarget(const std::string& from, const std::string& location) {
  if (location.find("://") != std::string::npos) return location;
  // A location starting with "//" names a host of its own, not a path.
  if (location.empty() || location[0] != '/' || (location.size() > 1 && location[1] == '/')) return {};
  auto colon = from.find("://");
  if (colon == std::string::npos) return {};
  return from.substr(0, from.find_first_of("/?#", colon + 3)) + location;
}

}  // namespace platform
