/*
 * Maps a request path to a file below one resolved folder and fills in the response, leaving an
 * open descriptor for the body. A request passes the textual check of its path first, then the
 * file is opened and the descriptor itself is checked, so neither the name nor a link can lead
 * outside. A .gz neighbour is tried before the plain file. Both ways of opening yield a size and
 * an entity tag, which then decide between a full answer and a 304.
 */
#include "StaticSite.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <stdexcept>

namespace murko_server {
namespace {

bool endsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

std::string baseName(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Whether the client takes gzip: listed, and not with q=0.
bool acceptsGzip(std::string_view header) {
  std::size_t at = 0;
  while (at <= header.size()) {
    std::size_t comma = header.find(',', at);
    std::string_view part = header.substr(at, comma == std::string_view::npos ? std::string_view::npos : comma - at);
    while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
    // Only the text before ';' is the coding's name: "gzip;q=0.5" is compared as "gzip".
    std::string_view name = part.substr(0, part.find(';'));
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
    if (name == "gzip" || name == "*") {
      std::size_t q = part.find("q=");
      if (q == std::string_view::npos) return true;
      std::string_view v = part.substr(q + 2);
      // Zero is recognised by its characters: "0" and "0.000" refuse gzip, while in "0.5" the 5
      // ends the loop with zero false, so gzip is accepted.
      bool zero = !v.empty() && v[0] == '0';
      for (std::size_t i = 1; zero && i < v.size(); ++i) zero = v[i] == '.' || v[i] == '0' || v[i] == ' ';
      return !zero;
    }
    if (comma == std::string_view::npos) break;
    at = comma + 1;
  }
  return false;
}

}  // namespace

StaticSite::StaticSite(const std::string& root) {
  char resolved[PATH_MAX];
  struct stat st {};
  if (!realpath(root.c_str(), resolved) || stat(resolved, &st) != 0 || !S_ISDIR(st.st_mode))
    throw std::runtime_error("--site " + root + " is not a folder");
  root_ = resolved;
  // The containment test in open() compares with root_ + "/", which for this root would be "//"
  // and match no file.
  if (root_ == "/") throw std::runtime_error("--site / would serve the whole system");
}

bool StaticSite::safePath(const std::string& path) {
  if (path.empty() || path[0] != '/' || path.size() > 1024) return false;
  // Each part a plain name: no "..", no hidden files, no empty parts.
  std::size_t at = 1;
  // A trailing slash ends the loop without an empty part, so "/" and "/a/" pass and serve() adds
  // index.html; "/a//b" is refused.
  while (at < path.size()) {
    std::size_t slash = path.find('/', at);
    std::size_t end = slash == std::string::npos ? path.size() : slash;
    std::string part = path.substr(at, end - at);
    if (part.empty() && slash != std::string::npos) return false;
    // One leading dot is enough to refuse, which covers "..", "." and names such as ".git".
    if (!part.empty() && part[0] == '.') return false;
    for (unsigned char c : part)
      if (c < 0x20 || c == 0x7f || c == '\\') return false;
    if (slash == std::string::npos) break;
    at = slash + 1;
  }
  return true;
}

std::string StaticSite::contentType(const std::string& name) {
  static const std::pair<const char*, const char*> types[] = {
      {".html", "text/html; charset=utf-8"},
      {".js", "text/javascript; charset=utf-8"},
      {".mjs", "text/javascript; charset=utf-8"},
      {".css", "text/css; charset=utf-8"},
      {".wasm", "application/wasm"},
      {".json", "application/json"},
      {".webmanifest", "application/manifest+json"},
      {".png", "image/png"},
      {".jpg", "image/jpeg"},
      {".svg", "image/svg+xml"},
      {".ico", "image/vnd.microsoft.icon"},
      {".ttf", "font/ttf"},
      {".otf", "font/otf"},
      {".woff2", "font/woff2"},
      {".txt", "text/plain; charset=utf-8"},
      {".map", "application/json"},
      {".gz", "application/gzip"},
  };
  // The comparison is case-sensitive: "a.png" is image/png, but "a.PNG" falls through to the
  // general binary type.
  for (auto& [ext, type] : types)
    if (endsWith(name, ext)) return type;
  return "application/octet-stream";
}

std::string StaticSite::cacheControl(const std::string& name) {
  // name.HASH.ext with a hash of 8 or more hex digits never changes its bytes.
  std::size_t last = name.rfind('.');
  if (last != std::string::npos && last > 0) {
    std::size_t prev = name.rfind('.', last - 1);
    // For "app.0123abcd.js" last is 12 and prev is 3, so 12 - 3 - 1 = 8 characters are tested. In
    // "index.html" there is no second dot, so it stays at no-cache.
    if (prev != std::string::npos && prev > 0 && last - prev - 1 >= 8) {
      bool hex = true;
      for (std::size_t i = prev + 1; i < last; ++i) {
        char c = name[i];
        hex = hex && ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'));
      }
      if (hex) return "public, max-age=31536000, immutable";
    }
  }
  // index.html and the service worker above all must be asked for again, or
  // a new build never reaches returning players.
  return "no-cache";
}

int StaticSite::open(const std::string& relative, std::int64_t& size, std::string& etag) const {
  std::string full = root_ + relative;
  // O_NONBLOCK keeps a named pipe in the folder from blocking this thread until a writer appears;
  // the S_ISREG test below then refuses it.
  int fd = ::open(full.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return -1;
  struct stat st {};
  // What was opened is checked, not the name: a link swapped in after a
  // check could otherwise lead anywhere.
  char link[PATH_MAX];
  std::string self = "/proc/self/fd/" + std::to_string(fd);
  // readlink writes no terminating zero, so the name is used only together with its length n.
  ssize_t n = readlink(self.c_str(), link, sizeof link - 1);
  // The slash is part of the comparison: with root /srv/site, a file in /srv/site2 does not count
  // as inside.
  bool inside = n > 0 && static_cast<std::size_t>(n) > root_.size() + 1 &&
                std::string_view(link, static_cast<std::size_t>(n)).substr(0, root_.size() + 1) == root_ + "/";
  if (!inside || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return -1;
  }
  size = st.st_size;
  char tag[64];
  // Size and modification time in nanoseconds, both in hex, make the tag, so rewriting a file
  // normally changes it. The double quotes belong to the tag.
  snprintf(tag, sizeof tag, "\"%llx-%llx\"", static_cast<unsigned long long>(st.st_size),
           static_cast<unsigned long long>(st.st_mtim.tv_sec) * 1000000000ull +
               static_cast<unsigned long long>(st.st_mtim.tv_nsec));
  etag = tag;
  return fd;
}

// On false no descriptor stays open and res is untouched, so the caller can answer in another way.
bool StaticSite::serve(const HttpRequest& req, HttpResponse& res) const {
  if (!safePath(req.path)) return false;
  std::string path = req.path;
  if (path.back() == '/') path += "index.html";
  std::string name = baseName(path);

  std::int64_t size = 0;
  std::string etag;
  int fd = -1;
  bool gzipped = false;
  bool hasGz = false;
  if (!endsWith(name, ".gz")) {
    std::int64_t gzSize = 0;
    std::string gzTag;
    // The neighbour is opened even for a client that refuses gzip, because its existence alone
    // decides whether Vary is sent.
    int gz = open(path + ".gz", gzSize, gzTag);
    hasGz = gz >= 0;
    if (hasGz && acceptsGzip(req.header("accept-encoding"))) {
      fd = gz;
      size = gzSize;
      // The closing quote is cut off and put back after the suffix: "1a4-5" becomes "1a4-5-gz", so
      // the two encodings have different tags.
      etag = gzTag.substr(0, gzTag.size() - 1) + "-gz\"";
      gzipped = true;
    } else if (hasGz) {
      ::close(gz);
    }
  }
  if (fd < 0) fd = open(path, size, etag);
  if (fd < 0) return false;

  res.status = 200;
  // name is still the one without .gz, so compressed app.js keeps its JavaScript type and the
  // encoding is told separately.
  res.set("Content-Type", contentType(name));
  res.set("Cache-Control", cacheControl(name));
  res.set("ETag", etag);
  res.set("X-Content-Type-Options", "nosniff");
  if (gzipped) res.set("Content-Encoding", "gzip");
  if (hasGz) res.set("Vary", "Accept-Encoding");
  std::string_view match = req.header("if-none-match");
  // The search also finds the tag in a list or behind a W/ prefix. A 304 has no body, so the
  // descriptor must be closed here.
  if (!match.empty() && (match == etag || match == "*" || match.find(etag) != std::string_view::npos)) {
    ::close(fd);
    res.status = 304;
    return true;
  }
  res.fileFd = fd;
  res.fileSize = size;
  return true;
}

}  // namespace murko_server
