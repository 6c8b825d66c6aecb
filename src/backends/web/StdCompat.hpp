#pragma once
// What the game's C++20 takes from the standard library and emscripten's
// libc++ does not have yet: std::bit_cast and std::to_chars of a double.
// Included before every source of the web build; on a newer libc++ it is empty.
#ifdef __cplusplus
#include <version>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <type_traits>

namespace std {

#ifndef __cpp_lib_bit_cast
template <class To, class From>
constexpr To bit_cast(const From& from) noexcept {
  return __builtin_bit_cast(To, from);
}
#endif

#if _LIBCPP_VERSION < 14000
namespace murko_compat {

inline to_chars_result put(char* first, char* last, const char* text, int n) {
  if (n < 0 || n > last - first) return {last, errc::value_too_large};
  memcpy(first, text, size_t(n));
  return {first + n, errc{}};
}

// The fewest significant digits that read back as v, and v's decimal exponent.
inline int shortestDigits(double v, int* exponent) {
  char buf[40];
  for (int p = 1; p <= 17; ++p) {
    snprintf(buf, sizeof buf, "%.*e", p - 1, v);
    if (strtod(buf, nullptr) == v) {
      *exponent = atoi(strchr(buf, 'e') + 1);
      return p;
    }
  }
  *exponent = atoi(strchr(buf, 'e') + 1);
  return 17;
}

inline int special(double v, char* buf) {
  if (isnan(v)) return snprintf(buf, 8, "%s", signbit(v) ? "-nan" : "nan");
  return snprintf(buf, 8, "%s", v < 0 ? "-inf" : "inf");
}

}  // namespace murko_compat

// Shortest round trip, in fixed or scientific notation, whichever is shorter.
inline to_chars_result to_chars(char* first, char* last, double v, chars_format fmt) {
  char buf[400];
  if (!isfinite(v)) return murko_compat::put(first, last, buf, murko_compat::special(v, buf));
  if (v == 0) return murko_compat::put(first, last, signbit(v) ? "-0" : "0", signbit(v) ? 2 : 1);
  int exponent = 0;
  int digits = murko_compat::shortestDigits(v, &exponent);
  char fixed[400], sci[40];
  int nf = snprintf(fixed, sizeof fixed, "%.*f", digits - 1 - exponent > 0 ? digits - 1 - exponent : 0, v);
  int ns = snprintf(sci, sizeof sci, "%.*e", digits - 1, v);
  if (fmt == chars_format::fixed || (fmt == chars_format::general && nf <= ns))
    return murko_compat::put(first, last, fixed, nf);
  if (fmt == chars_format::scientific || fmt == chars_format::general) return murko_compat::put(first, last, sci, ns);
  return murko_compat::put(first, last, nf <= ns ? fixed : sci, nf <= ns ? nf : ns);
}

inline to_chars_result to_chars(char* first, char* last, double v) {
  char buf[400];
  if (!isfinite(v)) return murko_compat::put(first, last, buf, murko_compat::special(v, buf));
  if (v == 0) return murko_compat::put(first, last, signbit(v) ? "-0" : "0", signbit(v) ? 2 : 1);
  int exponent = 0;
  int digits = murko_compat::shortestDigits(v, &exponent);
  char fixed[400], sci[40];
  int nf = snprintf(fixed, sizeof fixed, "%.*f", digits - 1 - exponent > 0 ? digits - 1 - exponent : 0, v);
  int ns = snprintf(sci, sizeof sci, "%.*e", digits - 1, v);
  return nf <= ns ? murko_compat::put(first, last, fixed, nf) : murko_compat::put(first, last, sci, ns);
}

inline to_chars_result to_chars(char* first, char* last, double v, chars_format fmt, int precision) {
  char buf[400];
  const char* format = fmt == chars_format::fixed ? "%.*f" : fmt == chars_format::scientific ? "%.*e" : "%.*g";
  int n = snprintf(buf, sizeof buf, format, precision, v);
  return murko_compat::put(first, last, buf, n);
}
#endif

}  // namespace std
#endif
