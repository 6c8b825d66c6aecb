#pragma once
#include <string>

namespace murko {

// Addresses of the maker's pages, built on the server setting. With no server
// set every builder gives the empty text and the caller opens nothing.
class ShareLinks {
 public:
  // "host" or "http://host[:port]" -> "http://host[:port]" without a trailing slash.
  static std::string base(const std::string& domain);
  // UTF-8 percent-encoding: letters, digits and @ - _ . * + / stay, every other
  // byte becomes %XX in upper-case hex.
  static std::string encode(const std::string& text);
  static std::string review(const std::string& domain, int appID);
  static std::string twitter(const std::string& domain, int appID, int tw_ins, const std::string& message);
  static std::string line(const std::string& domain, int appID, const std::string& message);
  static std::string install(const std::string& domain, const std::string& appName, int ram, int os);
};

}  // namespace murko
