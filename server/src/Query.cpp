/*
 * Turns the raw query of a request into a map of decoded keys and values, then hands out single
 * values within limits the caller names. Query::parse cuts the text at '&' and '=' before decode
 * runs on the pieces, and one bad pair refuses the whole query. whole() and text() read that map
 * later and give nothing for a missing and for a refused value alike; has() tells the two apart.
 */
#include "Query.hpp"

#include <charconv>

namespace murko_server {
namespace {

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<std::string> decode(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '%') {
      out += s[i];
      continue;
    }
    // Both hex digits must be there: for "%4", i + 2 is 2 and the size is 2, so it is refused
    // before s[i + 2] is read.
    if (i + 2 >= s.size()) return std::nullopt;
    int hi = hexValue(s[i + 1]), lo = hexValue(s[i + 2]);
    if (hi < 0 || lo < 0) return std::nullopt;
    out += static_cast<char>(hi * 16 + lo);
    i += 2;
  }
  // Checked on the joined bytes, since one character can span several escapes, as in "%E3%81%82".
  if (!validUtf8(out)) return std::nullopt;
  for (unsigned char c : out)
    if (c < 0x20 || c == 0x7f) return std::nullopt;
  return out;
}

}  // namespace

std::optional<Query> Query::parse(std::string_view raw) {
  Query q;
  while (!raw.empty()) {
    std::size_t amp = raw.find('&');
    std::string_view pair = raw.substr(0, amp);
    raw = amp == std::string_view::npos ? std::string_view{} : raw.substr(amp + 1);
    if (pair.empty()) continue;  // "a=1&&b=2" and a trailing '&' are harmless
    std::size_t eq = pair.find('=');
    // Only the first '=' separates: "a=b=c" gives the value "b=c", and a lone "a" gives an empty
    // value.
    auto key = decode(pair.substr(0, eq));
    auto value = decode(eq == std::string_view::npos ? std::string_view{} : pair.substr(eq + 1));
    if (!key || !value || key->empty()) return std::nullopt;
    // Keys are compared decoded, so "a=1&%61=2" counts as a key given twice.
    if (!q.values_.emplace(std::move(*key), std::move(*value)).second) return std::nullopt;
  }
  return q;
}

std::optional<std::int64_t> Query::whole(const std::string& key, std::int64_t min, std::int64_t max) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  const std::string& v = it->second;
  // Any 18 digits fit in 64 bits, so from_chars can't overflow; leading zeros pass, and "007" is
  // 7.
  if (v.empty() || v.size() > 18) return std::nullopt;
  for (char c : v)
    if (c < '0' || c > '9') return std::nullopt;
  std::int64_t n = 0;
  std::from_chars(v.data(), v.data() + v.size(), n);
  if (n < min || n > max) return std::nullopt;
  return n;
}

std::optional<std::string> Query::text(const std::string& key, std::size_t maxChars,
                                       bool (*allowed)(unsigned char)) const {
  auto it = values_.find(key);
  if (it == values_.end() || it->second.empty()) return std::nullopt;
  if (utf8Length(it->second) > maxChars) return std::nullopt;
  for (unsigned char c : it->second)
    if (c < 0x80 && !allowed(c)) return std::nullopt;
  return it->second;
}

std::string percentEncode(std::string_view text) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
                c == '_' || c == '~';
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

bool validUtf8(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    unsigned char c = s[i];
    std::size_t extra;
    std::uint32_t cp;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xe0) == 0xc0) {
      extra = 1, cp = c & 0x1f;
    } else if ((c & 0xf0) == 0xe0) {
      extra = 2, cp = c & 0x0f;
    } else if ((c & 0xf8) == 0xf0) {
      extra = 3, cp = c & 0x07;
    } else {
      return false;
    }
    if (i + extra >= s.size()) return false;
    for (std::size_t k = 1; k <= extra; ++k) {
      unsigned char d = s[i + k];
      if ((d & 0xc0) != 0x80) return false;
      cp = (cp << 6) | (d & 0x3f);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
    static const std::uint32_t least[] = {0, 0x80, 0x800, 0x10000};
    // For example, the bytes C0 80 decode to 0, below the 0x80 that a two-byte form must reach.
    if (cp < least[extra] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return false;
    i += extra + 1;
  }
  return true;
}

std::size_t utf8Length(std::string_view s) {
  std::size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xc0) != 0x80) ++n;
  return n;
}

bool versionChar(unsigned char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.';
}
// Each set builds on the one before, so a character added to versionChar is also let through by
// idChar and tokenChar.
bool idChar(unsigned char c) { return versionChar(c) || c == '-' || c == '_' || c == ':'; }
bool tokenChar(unsigned char c) { return idChar(c) || c == ' ' || c == '<' || c == '>'; }
bool messageChar(unsigned char c) { return c >= 0x20 && c != 0x7f; }

}  // namespace murko_server
