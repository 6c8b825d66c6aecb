// Driver scripts are read line by line from a file or a pipe: the words,
// quotes and escapes, the command table, the numbers and the options. The
// game itself is not launched (a script may ask for years of frames); every
// command before the launch runs, every other one is refused as it would be.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "Driver.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  std::ostringstream out;
  app::Options options;
  options.dataDir = "/nonexistent/murko-fuzz";
  app::Driver driver(options, out);
  std::istringstream in(text);
  std::string line;
  int n = 0;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string first;
    words >> first;
    if (first == "launch") continue;
    if (!driver.run(line, ++n)) break;
  }
  return 0;
}
