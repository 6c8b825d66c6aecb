#pragma once
#include <sstream>
#include <string>

// What the driver printed, without its "ok" lines and the replay's own
// "replayed to frame N": what two runs must agree on.
inline std::string withoutOk(const std::string& text) {
  std::istringstream in(text);
  std::string line, out;
  while (std::getline(in, line))
    if (line != "ok" && line.rfind("replayed to frame", 0) != 0) out += line + "\n";
  return out;
}
