#pragma once
#include <cstddef>
#include <istream>
#include <optional>
#include <string>

namespace app {

// A file given to the game, read through at most maxBytes: nullopt, with the
// reason, when it cannot be read or holds more (a device such as /dev/zero
// never ends). With regularOnly a folder, device or fifo is refused without
// waiting on it; otherwise a pipe (`<(…)`) is read like a file.
std::optional<std::string> readTextFile(const std::string& path, std::size_t maxBytes, bool regularOnly,
                                        std::string& why);

enum class LineRead { line, end, tooLong };

// One line of a stream, without its '\n', holding at most maxBytes; the
// bytes past a too long line are left unread.
LineRead readLine(std::istream& in, std::string& line, std::size_t maxBytes);

}  // namespace app
