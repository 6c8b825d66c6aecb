// The query of every request to murko-server comes from anyone on the
// network: it is decoded safely, and what comes out holds what the checks
// promise.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "Query.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace murko_server;
  std::string_view raw(reinterpret_cast<const char*>(data), size);
  if (auto q = Query::parse(raw)) {
    for (const char* key : {"app_id", "icon_no", "v_no", "ram", "os", "registration_id", "in_msg", "width"}) {
      if (auto n = q->whole(key, -5, 99999); n && (*n < -5 || *n > 99999)) __builtin_trap();
      for (auto allowed : {versionChar, idChar, tokenChar, messageChar})
        if (auto t = q->text(key, 64, allowed)) {
          if (t->empty() || !validUtf8(*t) || utf8Length(*t) > 64) __builtin_trap();
          for (unsigned char c : *t)
            if (c < 0x80 && !allowed(c)) __builtin_trap();
        }
    }
  }
  // Encoding gives only bytes that are safe in an address.
  std::string encoded = percentEncode(raw);
  for (unsigned char c : encoded)
    if (!(std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~' || c == '%')) __builtin_trap();
  return 0;
}
