#pragma once
#include <optional>
#include <string>

namespace platform {

// The origin of an http or https address: "scheme://host:port", lower case,
// with the scheme's own port when none is written. Nullopt for any other
// address, or one that cannot be read as such. A request follows a redirect
// only while the origin stays the same, so that what it carries (a device
// token) reaches no other server.
std::optional<std::string> originOf(const std::string& url);

// Where a redirect's Location leads from `from`: an absolute address as it
// is, a path ("/…") on the same origin. Empty when it cannot be told.
std::string redirectTarget(const std::string& from, const std::string& location);

}  // namespace platform
