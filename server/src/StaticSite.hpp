#pragma once
#include <string>

#include "HttpServer.hpp"

namespace murko_server {

// A folder of static files (the game's web build) served below the server's
// own addresses. Only regular files inside the folder are served: a path with
// "..", a hidden name or a symbolic link that leads out of the folder is not
// found. NAME.gz beside NAME goes to clients that accept gzip.
class StaticSite {
 public:
  // Throws std::runtime_error when root is not a readable folder.
  explicit StaticSite(const std::string& root);

  // Fills res and returns true when the path names a file of the site.
  bool serve(const HttpRequest& req, HttpResponse& res) const;

  // The caching a file's name earns: immutable for content-hashed names
  // (name.0123abcd.js), revalidated for everything else.
  static std::string cacheControl(const std::string& fileName);
  static std::string contentType(const std::string& fileName);
  // Whether the path is one this site would look up at all.
  static bool safePath(const std::string& path);

 private:
  int open(const std::string& relative, std::int64_t& size, std::string& etag) const;

  std::string root_;  // resolved, without a trailing slash
};

}  // namespace murko_server
