#include "platform/Queryable.hpp"

#include <charconv>
#include <cstdio>
#include <cmath>

namespace platform {

std::optional<FieldValue> queryField(const Queryable& from, std::string_view path) {
  const Queryable* at = &from;
  while (at) {
    auto dot = path.find('.');
    if (dot == std::string_view::npos) return at->field(path);
    at = at->member(path.substr(0, dot));
    path = path.substr(dot + 1);
  }
  return std::nullopt;
}

std::string formatField(const FieldValue& value) {
  if (auto* s = std::get_if<std::string>(&value)) return *s;
  double d = std::get<double>(value);
  // Whole numbers in plain digits (a stock of 5,000,000,001 reads "5000000001").
  if (std::trunc(d) == d && std::fabs(d) < 1e21) {
    char whole[32];
    auto [e, c] = std::to_chars(whole, whole + sizeof whole, d, std::chars_format::fixed);
    (void)c;
    std::string s(whole, e);
    return s == "-0" ? "0" : s;
  }
  // Shortest text that reads back as the same double.
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, d);
  (void)ec;
  return std::string(buf, end);
}

}  // namespace platform
