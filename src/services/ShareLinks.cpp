/*
 * Builds page addresses as plain text and opens nothing itself. Each page builder passes the
 * server setting through base first and returns the empty text if that is empty, so callers need
 * to check only for an empty result.
 */
#include "services/ShareLinks.hpp"

namespace murko {

std::string ShareLinks::base(const std::string& domain) {
  if (domain.empty()) return {};
  // A setting that already names a scheme keeps it; a bare host gets the plain one. Any number of
  // trailing slashes is dropped, because the builders add their own.
  std::string b = domain.find("://") == std::string::npos ? "http://" + domain : domain;
  while (!b.empty() && b.back() == '/') b.pop_back();
  return b;
}

std::string ShareLinks::encode(const std::string& text) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  // The byte must be unsigned: as a signed char, a byte from 0x80 up would make a negative index
  // into hex. A space becomes %20, and the three bytes of あ become %E3%81%82.
  for (unsigned char c : text) {
    bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '@' || c == '-' ||
                c == '_' || c == '.' || c == '*' || c == '+' || c == '/';
    if (keep) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

std::string ShareLinks::review(const std::string& domain, int appID) {
  std::string b = base(domain);
  return b.empty() ? b : b + "/api_v1/review.php?app_id=" + std::to_string(appID);
}

std::string ShareLinks::twitter(const std::string& domain, int appID, int tw_ins, const std::string& message) {
  std::string b = base(domain);
  if (b.empty()) return b;
  return b + "/api_v1/tw_ver3.php?app_id=" + std::to_string(appID) + "&tw_ins=" + std::to_string(tw_ins) +
         "&in_msg=" + encode(message);
}

std::string ShareLinks::line(const std::string& domain, int appID, const std::string& message) {
  std::string b = base(domain);
  return b.empty() ? b : b + "/api_v1/line.php?app_id=" + std::to_string(appID) + "&in_msg=" + encode(message);
}

std::string ShareLinks::install(const std::string& domain, const std::string& appName, int ram, int os) {
  std::string b = base(domain);
  if (b.empty()) return b;
  return b + "/install/" + encode(appName) + "_install.php?ram=" + std::to_string(ram) + "&os=" + std::to_string(os);
}

}  // namespace murko
