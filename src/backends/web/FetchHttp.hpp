#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/Services.hpp"

namespace web {

// GET requests through the browser's fetch machinery (emscripten_fetch), with
// the desktop's limits: an answer keeps at most the first kMaxBody bytes of its
// body; a request with no answer begun after 10 s, or not done after 30 s,
// fails. The browser calls back between frames; pump() delivers the answers,
// so they reach the game in its frame as on the desktop. Where there is no
// browser (node) every request fails, on the next pump.
class FetchHttp : public platform::HttpClient {
 public:
  static constexpr std::size_t kMaxBody = 64 * 1024;
  static constexpr double kConnectTimeoutMs = 10000;
  static constexpr double kTimeoutMs = 30000;

  FetchHttp();
  ~FetchHttp() override;
  FetchHttp(const FetchHttp&) = delete;
  FetchHttp& operator=(const FetchHttp&) = delete;

  [[nodiscard]] platform::Connection get(const std::string& url, Done done) override;
  void pump() override;
  bool busy() const override { return !requests_.empty(); }

  struct Request;

 private:
  std::vector<std::unique_ptr<Request>> requests_;
};

}  // namespace web
