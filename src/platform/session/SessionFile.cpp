/*
 * Reads and writes the session file, a text file of space-separated words: a line with format and
 * game version, settings up to "begin", numbered events, and an "end" line with a line count and
 * checksum. For reading, load() fetches the bytes under a size limit and parse() goes through them
 * once, checking each event's shape and frame before keeping it. For writing,
 * SessionWriter::open() puts the header, event() adds lines and finish() closes the file. Both
 * sides share encode() and decode() rules, number formats, limits and a running hash, so a change
 * to one side needs its match on the other.
 */
#include "platform/session/SessionFile.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <set>
#include <sstream>
#include <string_view>

namespace platform::session {

namespace {

// Takes the hash so far and returns it extended, so hashing line by line gives the same value as
// hashing the joined text. Bytes are read as unsigned, which keeps the result the same where char
// is signed.
std::uint64_t fnv(std::uint64_t h, const std::string& s) {
  for (unsigned char c : s) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

// Zero-padded to 16 lower-case digits. The reader compares checksums as text, so the form matters
// as well as the value.
std::string hex(std::uint64_t v) {
  char b[24];
  std::snprintf(b, sizeof b, "%016llx", static_cast<unsigned long long>(v));
  return b;
}

// Undoes encode(): "a%20b" becomes "a b", and the word "%-" becomes an empty string. False means a
// broken escape, and out then holds just a part.
bool decode(const std::string& w, std::string& out) {
  out.clear();
  if (w == "%-") return true;
  for (size_t i = 0; i < w.size(); ++i) {
    if (w[i] != '%') {
      out += w[i];
      continue;
    }
    // Two characters have to follow the percent sign; "%2" at the end of a word is refused.
    if (i + 2 >= w.size()) return false;
    int v = 0;
    auto r = std::from_chars(w.data() + i + 1, w.data() + i + 3, v, 16);
    // Both characters must have been used: for "%4G" the conversion stops after the 4, and the
    // word is refused.
    if (r.ec != std::errc() || r.ptr != w.data() + i + 3) return false;
    out += static_cast<char>(v);
    i += 2;
  }
  return true;
}

// Keeps empty words, so two spaces in a row change the word count and a strict size check catches
// them. An empty line gives one empty word, which lets parse() read w[0] without a check.
std::vector<std::string> split(const std::string& line) {
  std::vector<std::string> w;
  std::string cur;
  for (char c : line) {
    if (c == ' ') {
      w.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  w.push_back(cur);
  return w;
}

bool toNumber(const std::string& s, double& v) {
  // strtod would leave end at the terminator for an empty string too, and it would pass as 0.
  if (s.empty()) return false;
  char* end = nullptr;
  v = std::strtod(s.c_str(), &end);
  // The finite check refuses "inf" and "nan", which strtod accepts, and values too large for a
  // double.
  return *end == '\0' && std::isfinite(v);
}

// Stricter than strtol: no leading space or plus sign, nothing after the digits, and a value out
// of range is a failure.
bool toWhole(const std::string& s, long long& v) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// Whether an event's arguments have the shape its kind needs.
std::string checkEvent(const Event& e) {
  // Returns the reason for refusing the event, or an empty string when it is good. The deliver()
  // methods of the session index these arguments without looking at their number, so a new kind or
  // argument has to be checked here first.
  const auto& a = e.args;
  double d = 0;
  long long n = 0;
  // Leaves the last number it read in d, which the sleep check below uses for its sign.
  auto numbers = [&](size_t from, size_t to) {
    for (size_t i = from; i < to; ++i)
      if (!toNumber(a[i], d)) return false;
    return true;
  };
  const std::string& k = e.kind;
  if (k == "steps") {
    if (a.size() != 1 || !toWhole(a[0], n) || n < 2) return "a run of steps takes its count";
    // Bounding the count here keeps the later sum of steps small, before the caller's own frame
    // limit is applied.
    if (n > kMaxFrames) return "a run of " + a[0] + " steps, more than the frames a session file may hold";
  } else if (k == "step") {
    if (a.size() > 2 || !numbers(0, a.size())) return "a step takes at most two durations";
    // The wall clock may be set back; the runtime's clock never goes back.
    if (!a.empty() && toNumber(a[0], d) && d < 0) return "a step cannot go back in time";
  } else if (k == "sleep") {
    if (a.size() != 1 || !numbers(0, 1) || d < 0) return "a sleep takes one duration";
  } else if (k == "press" || k == "release" || k == "move") {
    if (a.size() != 2 || !numbers(0, 2)) return "a pointer event takes x and y";
  } else if (k == "key") {
    if (a.size() != 1 || a[0].empty()) return "a key event takes a key name";
  } else if (k == "activate" || k == "deactivate" || k == "exit" || k == "token" || k == "token-error" ||
             k == "between") {
    if (!a.empty()) return k + " takes nothing";
  } else if (k == "sound") {
    if (a.size() != 1 || !toWhole(a[0], n) || n < 1) return "a sound completion takes a channel number";
  } else if (k == "http") {
    // n holds the request number first and then the status, tested left to right. Status 0 is
    // allowed: it is replayed as a request that got no answer.
    if (a.size() != 2 || !toWhole(a[0], n) || n < 1 || !toWhole(a[1], n) || n < 0 || n > 999)
      return "an answer takes a request number and a status";
  } else if (k == "web") {
    if (a.size() < 2 || !toWhole(a[0], n) || n < 1) return "a web-view event takes a view number";
    if (a[1] == "complete") {
      if (a.size() != 3) return "a page completion takes a title";
    } else if (a[1] == "error") {
      if (a.size() != 2) return "a page error takes nothing more";
    } else if (a[1] == "navigate") {
      // Counts the view number and the word "navigate" too: four arguments for a tap, five when
      // "script" follows the address.
      if (a.size() < 4 || a.size() > 5 || (a[2] != "0" && a[2] != "1") || (a.size() == 5 && a[4] != "script"))
        return "a move takes 0 or 1, an address and, for a move the page made by itself, script";
    } else {
      return "unknown web-view event " + a[1];
    }
  } else if (k == "can-open" || k == "open") {
    if (a.size() != 2 || (a[0] != "0" && a[0] != "1")) return k + " takes 0 or 1 and an address";
  } else {
    return "unknown event " + k;
  }
  return {};
}

}  // namespace

// Makes a word fit for a line split at spaces: "a b%" becomes "a%20b%25", and a newline becomes
// "%0A". An empty word is written "%-", which cannot be mistaken for text, since a real percent
// sign is escaped. Bytes above 0x7f pass unchanged, so UTF-8 stays readable.
std::string encode(const std::string& word) {
  if (word.empty()) return "%-";
  std::string o;
  for (unsigned char c : word) {
    if (c <= 0x20 || c == '%' || c == 0x7f) {
      char b[4];
      std::snprintf(b, sizeof b, "%%%02X", c);
      o += b;
    } else {
      o += static_cast<char>(c);
    }
  }
  return o;
}

std::string number(double v) {
  char b[40];
  // Whole numbers below 1e15 are written without an exponent, and negative zero as "0".
  if (v == std::floor(v) && std::fabs(v) < 1e15) {
    std::snprintf(b, sizeof b, "%.0f", v == 0 ? 0.0 : v);
    return b;
  }
  // Looks for the fewest digits that read back as the same double: 16.5 fails with one and two
  // digits and is written with three. Seventeen are enough for a double, so the loop need not go
  // further.
  for (int p = 1; p <= 17; ++p) {
    std::snprintf(b, sizeof b, "%.*g", p, v);
    if (std::strtod(b, nullptr) == v) break;
  }
  return b;
}

namespace {

// The whole file, if it is a regular file within the size limit. Opened
// without waiting, so a fifo is refused rather than waited on.
bool readWhole(const std::string& path, long maxBytes, std::string& text, std::string& error) {
  // O_NOCTTY keeps a terminal opened by mistake from becoming the controlling one, and O_CLOEXEC
  // keeps the descriptor out of programs started meanwhile.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    error = "cannot read the session file " + path + ": " + std::strerror(errno);
    return false;
  }
  struct stat st {};
  // Asks about the open descriptor and not the path, so the file checked is the file read, even if
  // the path is replaced in between.
  bool ok = ::fstat(fd, &st) == 0;
  if (!ok) {
    error = "cannot read the session file " + path + ": " + std::strerror(errno);
  } else if (!S_ISREG(st.st_mode)) {
    ok = false;
    error = path + " is not a session file: " + (S_ISDIR(st.st_mode) ? "a folder" : "not a regular file");
  }
  const std::string tooLarge =
      " is not a session file: larger than the " + std::to_string(maxBytes) + " bytes a session file may hold";
  // Refuses a large file before reading it; the loop below checks again as the text grows.
  if (ok && st.st_size > maxBytes) {
    ok = false;
    error = path + tooLarge;
  }
  char buf[65536];
  while (ok) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    // A read broken off by a signal is simply tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ok = false;
      error = "cannot read the session file " + path + ": " + std::strerror(errno);
    } else if (n == 0) {
      break;
    } else if (long(text.size()) + n > maxBytes) {
      ok = false;  // it grew while being read
      error = path + tooLarge;
    } else {
      text.append(buf, size_t(n));
    }
  }
  ::close(fd);
  return ok;
}

}  // namespace

std::optional<SessionFile> load(const std::string& path, std::string& error, const Limits& limits) {
  std::string text;
  if (!readWhole(path, limits.bytes, text, error)) return std::nullopt;
  return parse(text, path, error, limits);
}

// One pass with three stages: the first line, settings until "begin", then events until "end". The
// first thing wrong sets error and gives up the whole file; a torn last line and a missing end
// line are let through and noted in the result.
std::optional<SessionFile> parse(const std::string& text, const std::string& path, std::string& error,
                                 const Limits& limits) {
  auto damaged = [&](int line, const std::string& why) {
    error = path + ":" + std::to_string(line) + ": the session file is damaged: " + why;
    return std::nullopt;
  };
  // Checked here as well as in readWhole(), since parse() can be called with text that did not
  // come through load().
  if (long(text.size()) > limits.bytes) {
    error = path + " is not a session file: larger than the " + std::to_string(limits.bytes) +
            " bytes a session file may hold";
    return std::nullopt;
  }
  SessionFile f;
  std::string line;
  int lineNo = 0;
  std::uint64_t hash = 1469598103934665603ull;
  bool inEvents = false, ended = false;
  long steps = 0;
  std::set<std::string> seen;
  for (size_t at = 0; at < text.size();) {
    size_t nl = text.find('\n', at);
    bool whole = nl != std::string::npos;
    line = text.substr(at, whole ? nl - at : std::string::npos);
    // Without a newline this is the last line, and at moves to the end of the text so that the
    // loop stops.
    at = whole ? nl + 1 : text.size();
    // A file passed through a system that ends lines with CR LF reads as written.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    ++lineNo;
    // Even an empty line after the end line counts as damage.
    if (ended) return damaged(lineNo, "there is more after its end line");
    if (lineNo > limits.lines)
      return damaged(lineNo, "it has more than the " + std::to_string(limits.lines) + " lines a session file may hold");
    auto w = split(line);
    // A last line without its newline was cut off as it was written (the
    // writer ends every line at once): it is left out, unless it is a good
    // end line that lost only its newline.
    if (!whole && lineNo == 1 && !std::string_view(kMagic).starts_with(w[0])) {
      error = path + " is not a murko session file";
      return std::nullopt;
    }
    if (!whole && !(w[0] == "end" && w.size() == 3 && w[2] == hex(hash))) {
      f.tornLine = true;
      // The torn line is not counted, so a message about the file's end names the last whole line.
      --lineNo;
      break;
    }
    if (lineNo == 1) {
      if (w.size() != 4 || w[0] != kMagic || w[2] != "murko") {
        error = path + " is not a murko session file";
        return std::nullopt;
      }
      // Compared as text, so another spelling of the same number is refused too.
      if (w[1] != std::to_string(kVersion) && w[1] != std::to_string(kOldestVersion)) {
        error = path + " is a session file of format " + w[1] + "; this murko plays formats " +
                std::to_string(kOldestVersion) + " to " + std::to_string(kVersion) + " only";
        return std::nullopt;
      }
      f.header.gameVersion = w[3];
      if (w[3] != MURKO_VERSION) {
        error = path + " was recorded by murko " + w[3] + "; this is murko " + MURKO_VERSION +
                ", whose game may differ, so it is not played";
        return std::nullopt;
      }
      // The newline is added back because the writer hashes it. With a carriage return already
      // removed, a CR LF copy gives the same checksum.
      hash = fnv(hash, line + "\n");
      continue;
    }
    if (w[0] == "end") {
      long long count = 0;
      if (w.size() != 3 || !toWhole(w[1], count)) return damaged(lineNo, "its end line is malformed");
      if (count != lineNo - 1) return damaged(lineNo, "lines are missing or were added");
      if (w[2] != hex(hash)) return damaged(lineNo, "its checksum does not match (the file was altered)");
      if (!inEvents) return damaged(lineNo, "it has no events");
      ended = true;
      continue;
    }
    // The line is hashed as it stands in the file, before its escapes are decoded; the end line
    // has left the loop body by now and is not part of its own checksum.
    hash = fnv(hash, line + "\n");
    std::vector<std::string> args;
    for (size_t i = 1; i < w.size(); ++i) {
      std::string d;
      if (!decode(w[i], d)) return damaged(lineNo, "a bad escape in '" + w[i] + "'");
      args.push_back(d);
    }
    if (!inEvents) {
      auto& h = f.header;
      const std::string& k = w[0];
      double d = 0;
      long long n = 0;
      auto one = [&](std::string& into) {
        if (args.size() != 1) return false;
        into = args[0];
        return true;
      };
      bool ok = true;
      if (k == "begin") {
        ok = args.empty();
        // From the next line on, lines are read as events, so a setting can no longer follow.
        inEvents = true;
      } else if (k == "screen") {
        // The range is tested while the value is still a long long, so the cast to int cannot cut
        // it.
        ok = args.size() == 2 && toWhole(args[0], n) && n > 0 && n <= 20000;
        if (ok) h.screenWidth = static_cast<int>(n);
        ok = ok && toWhole(args[1], n) && n > 0 && n <= 20000;
        if (ok) h.screenHeight = static_cast<int>(n);
      } else if (k == "os") ok = one(h.os);
      else if (k == "manufacturer") ok = one(h.manufacturer);
      else if (k == "descriptor") ok = one(h.descriptor);
      else if (k == "server") ok = one(h.server);
      else if (k == "push-server") ok = one(h.pushServer);
      else if (k == "ad-network-fragment") ok = one(h.adNetworkFragment);
      else if (k == "ad-network-overlay-fragment") ok = one(h.adNetworkOverlayFragment);
      else if (k == "ad-network-root") {
        std::string r;
        ok = one(r);
        h.adNetworkRoots.push_back(r);
      } else if (k == "seed") {
        ok = args.size() == 1;
        if (ok) {
          // Read directly into the seed's own type, so the range allowed is that of the field and
          // not of toWhole().
          auto r = std::from_chars(args[0].data(), args[0].data() + args[0].size(), h.seed);
          ok = r.ec == std::errc() && r.ptr == args[0].data() + args[0].size();
        }
      } else if (k == "clock-ms") {
        ok = args.size() == 1 && toNumber(args[0], d) && d >= 0;
        h.clockMs = d;
      } else if (k == "notifications") {
        ok = !args.empty() && (args[0] == "0" || args[0] == "1");
        if (ok) {
          h.notificationsSupported = args[0] == "1";
          // Whatever follows the 0 or 1 is a list of style names, possibly empty.
          h.notificationStyles.assign(args.begin() + 1, args.end());
        }
      } else if (k == "record") {
        ok = args.size() == 2 && toNumber(args[1], d);
        if (ok) h.record[args[0]] = d;
      } else {
        return damaged(lineNo, "unknown setting '" + k + "'");
      }
      if (!ok) return damaged(lineNo, "the setting '" + k + "' is malformed");
      // Roots and record entries may repeat, one line for each item. For a record key given twice
      // the later value stands.
      if (k != "record" && k != "ad-network-root" && !seen.insert(k).second)
        return damaged(lineNo, "the setting '" + k + "' is given twice");
      continue;
    }
    Event e;
    long long frame = 0;
    if (!toWhole(w[0], frame) || frame < 0) return damaged(lineNo, "a line without its frame number");
    if (args.empty()) return damaged(lineNo, "a line without its event");
    e.frame = static_cast<long>(frame);
    e.kind = args[0];
    e.args.assign(args.begin() + 1, args.end());
    e.line = lineNo;
    if (auto why = checkEvent(e); !why.empty()) return damaged(lineNo, why);
    // A step opens the next frame, while other events carry the number of steps so far. After "1
    // steps 5" a key press has frame 5 and the next step frame 6; events before the first step
    // have frame 0.
    long expected = e.kind == "step" || e.kind == "steps" ? steps + 1 : steps;
    if (e.frame != expected)
      return damaged(lineNo,
                     "frame " + std::to_string(e.frame) + " out of order (expected " + std::to_string(expected) + ")");
    // A run of plain steps stays one event, played step by step.
    if (e.kind == "steps") e.count = std::atol(e.args[0].c_str());
    if (e.kind == "step" || e.kind == "steps") steps += e.count;
    if (steps > limits.frames)
      return damaged(lineNo,
                     "it has more than the " + std::to_string(limits.frames) + " frames a session file may hold");
    f.events.push_back(std::move(e));
  }
  // Reached with no lines when the text is empty; a file holding just a torn first line goes on to
  // the next check.
  if (lineNo == 0 && !f.tornLine) {
    error = path + " is empty, not a session file";
    return std::nullopt;
  }
  if (!ended && !inEvents)
    return damaged(std::max(lineNo, 1), "it stops before its events begin (cut short, or the session did not end)");
  // Without an end line neither count nor checksum was compared, which unendedNote() tells the
  // player.
  f.ended = ended;
  f.frames = steps;
  return f;
}

std::string unendedNote(const std::string& path, const SessionFile& file) {
  if (file.ended) return {};
  return path + ": the session ended without an end line (the run was killed or crashed); playing its " +
         std::to_string(file.frames) + " frames" + (file.tornLine ? ", without its cut-off last line" : "") +
         ". Its lines could not be checked against a checksum.";
}

std::unique_ptr<SessionWriter> SessionWriter::open(const std::string& path, const Header& h, std::string& error,
                                                   const Limits& limits) {
  std::unique_ptr<SessionWriter> w(new SessionWriter);
  w->limits_ = limits;
  // An existing file at this path is emptied. Binary mode keeps newlines as single bytes, so the
  // byte count in put() matches the file.
  w->out_.open(path, std::ios::binary | std::ios::trunc);
  if (!w->out_) {
    error = "cannot write the session file " + path;
    return nullptr;
  }
  w->put(std::string(kMagic) + " " + std::to_string(kVersion) + " murko " + MURKO_VERSION);
  w->put("screen " + std::to_string(h.screenWidth) + " " + std::to_string(h.screenHeight));
  w->put("os " + encode(h.os));
  w->put("manufacturer " + encode(h.manufacturer));
  // Empty settings are left out here and below; the reader then keeps the header's default.
  if (!h.descriptor.empty()) w->put("descriptor " + encode(h.descriptor));
  w->put("seed " + std::to_string(h.seed));
  w->put("clock-ms " + number(h.clockMs));
  if (!h.server.empty()) w->put("server " + encode(h.server));
  if (!h.pushServer.empty()) w->put("push-server " + encode(h.pushServer));
  if (!h.adNetworkFragment.empty()) w->put("ad-network-fragment " + encode(h.adNetworkFragment));
  if (!h.adNetworkOverlayFragment.empty()) w->put("ad-network-overlay-fragment " + encode(h.adNetworkOverlayFragment));
  for (auto& r : h.adNetworkRoots) w->put("ad-network-root " + encode(r));
  std::string n = std::string("notifications ") + (h.notificationsSupported ? "1" : "0");
  for (auto& s : h.notificationStyles) n += " " + encode(s);
  w->put(n);
  for (auto& [k, v] : h.record) w->put("record " + encode(k) + " " + number(v));
  // From here on put() flushes after a line, so "begin" pushes out the header lines held in the
  // buffer together with itself.
  w->holding_ = false;
  w->put("begin");
  return w;
}

SessionWriter::~SessionWriter() { finish(); }

// Drops the line silently once the file has ended. A line that would not fit is dropped too, and
// the file is ended in its place; callers learn of it through full().
void SessionWriter::put(const std::string& line) {
  if (finished_) return;
  // Room is kept for the end line, so the file ends inside the limits.
  constexpr long kEndLine = 64;
  // The 2 stands for this line and the end line. With a limit of 100, a line is still taken when
  // 98 are written, making 99; the next is refused and the end line becomes the 100th.
  if (lines_ + 2 > limits_.lines || bytes_ + long(line.size()) + 1 + kEndLine > limits_.bytes) {
    full_ = true;
    finish();
    return;
  }
  // Whole lines, each in one write: a kill leaves none half written.
  out_ << line << '\n';
  if (!holding_) out_.flush();
  hash_ = fnv(hash_, line + "\n");
  ++lines_;
  bytes_ += long(line.size()) + 1;
}

// Arguments are encoded but the kind is not, so it has to be a plain word: event(7, "key", {"a
// b"}) gives "7 key a%20b".
void SessionWriter::event(long frame, const std::string& kind, const std::vector<std::string>& args) {
  std::string line = std::to_string(frame) + " " + kind;
  for (auto& a : args) line += " " + encode(a);
  put(line);
}

void SessionWriter::flush() { out_.flush(); }

void SessionWriter::finish() {
  if (finished_) return;
  // Written straight to the stream and not through put(), which would count and hash the line, and
  // calls this method when the file is full.
  out_ << "end " << lines_ << " " << hex(hash_) << '\n';
  out_.flush();
  finished_ = true;
}

}  // namespace platform::session
