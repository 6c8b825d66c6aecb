/*
 * Reads untrusted-length input under a byte cap: whole files through POSIX descriptors, closed on
 * every path out, and single lines straight from a stream's buffer.
 */
#include "TextFile.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace app {

std::optional<std::string> readTextFile(const std::string& path, std::size_t maxBytes, bool regularOnly,
                                        std::string& why) {
  // Without O_NONBLOCK, opening a fifo that has no writer would block here, before fstat could
  // refuse it.
  int fd = ::open(path.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC | (regularOnly ? O_NONBLOCK : 0));
  if (fd < 0) {
    why = std::strerror(errno);
    return std::nullopt;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    why = std::strerror(errno);
    ::close(fd);
    return std::nullopt;
  }
  if (S_ISDIR(st.st_mode) || (regularOnly && !S_ISREG(st.st_mode))) {
    why = S_ISDIR(st.st_mode) ? "a folder" : "not a regular file";
    ::close(fd);
    return std::nullopt;
  }
  std::string text;
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      why = std::strerror(errno);
      break;
    }
    if (n == 0) {
      ::close(fd);
      return text;
    }
    // Checked before appending, so text never outgrows maxBytes; a file of exactly maxBytes still
    // passes.
    if (text.size() + std::size_t(n) > maxBytes) {
      why = "larger than " + std::to_string(maxBytes) + " bytes";
      break;
    }
    text.append(buf, std::size_t(n));
  }
  ::close(fd);
  return std::nullopt;
}

LineRead readLine(std::istream& in, std::string& line, std::size_t maxBytes) {
  line.clear();
  std::streambuf* buf = in.rdbuf();
  if (!buf) return LineRead::end;
  for (;;) {
    int c = buf->sbumpc();
    if (c == std::char_traits<char>::eof()) {
      // Reading the buffer directly bypasses the stream's own flags, so end of file is set by
      // hand; an unterminated last line still counts.
      in.setstate(std::ios::eofbit);
      return line.empty() ? LineRead::end : LineRead::line;
    }
    if (c == '\n') return LineRead::line;
    // Tested after the newline: with maxBytes 3, "abc\n" is a line but "abcd" is tooLong.
    if (line.size() >= maxBytes) return LineRead::tooLong;
    line.push_back(char(c));
  }
}

}  // namespace app
