#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace murko_server {

// The query of one request, decoded. Building it refuses what no client of
// ours sends: a broken %-escape, a key given twice, bytes that are not UTF-8,
// control characters. '+' stays '+': the game writes a space as %20 and sends
// '+' unencoded, so reading it as a space would change its messages.
class Query {
 public:
  static std::optional<Query> parse(std::string_view raw);

  bool has(const std::string& key) const { return values_.count(key) != 0; }
  // The value of `key` as a whole number in [min, max], written in plain
  // decimal digits; nothing when it is missing or anything else.
  std::optional<std::int64_t> whole(const std::string& key, std::int64_t min, std::int64_t max) const;
  // The value of `key` when it has 1 to `maxChars` characters (UTF-8 code
  // points) and every byte passes `allowed` (bytes of 0x80 and above are
  // passed on as they are, for text in Japanese).
  std::optional<std::string> text(const std::string& key, std::size_t maxChars, bool (*allowed)(unsigned char)) const;

 private:
  std::map<std::string, std::string> values_;
};

// Percent-encodes UTF-8 for an address: letters, digits and - . _ ~ stay.
std::string percentEncode(std::string_view text);
// Code points in a text that is valid UTF-8.
std::size_t utf8Length(std::string_view text);
bool validUtf8(std::string_view text);

// Character sets for Query::text.
bool versionChar(unsigned char c);  // 1.1.0
bool idChar(unsigned char c);       // xq-murko, tokens: letters, digits, - _ . :
bool tokenChar(unsigned char c);    // a device token as the platform writes it, "<0a1b 2c3d>" too
bool messageChar(unsigned char c);  // printable text and Japanese, no control characters

}  // namespace murko_server
