#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/Services.hpp"

namespace desktop {

// GET requests on libcurl's multi interface. Nothing blocks: pump(), once a
// frame, moves every transfer on as far as it can without waiting and delivers
// the answers that are complete. A request gives up after 10 s without a
// connection or 30 s in all. Only http and https are fetched. A redirect is
// followed only on the request's own origin (scheme, host and port), at most
// kMaxRedirects times: one to another server fails the request, so nothing a
// request carries reaches a server it was not sent to. An answer keeps at
// most the first kMaxBody bytes of its body. libcurl is opened on the first
// request; without it every request fails with the reason.
class CurlHttp : public platform::HttpClient {
 public:
  static constexpr size_t kMaxBody = size_t{64} * 1024;
  static constexpr long kConnectTimeoutMs = 10000;
  static constexpr long kTimeoutMs = 30000;
  static constexpr int kMaxRedirects = 5;

  CurlHttp();
  ~CurlHttp() override;
  CurlHttp(const CurlHttp&) = delete;
  CurlHttp& operator=(const CurlHttp&) = delete;

  [[nodiscard]] platform::Connection get(const std::string& url, Done done) override;
  void pump() override;
  bool busy() const override { return !requests_.empty(); }

 private:
  struct Request;
  void finish(Request& request, int curlCode);
  // A redirect on the same origin: the request goes on there (true).
  bool redirected(Request& request, int curlCode);

  void* multi_ = nullptr;  // CURLM*, kept out of the header
  std::vector<std::unique_ptr<Request>> requests_;
};

}  // namespace desktop
