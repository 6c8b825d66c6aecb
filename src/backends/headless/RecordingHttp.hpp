#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Services.hpp"

namespace headless {

// Records every GET. Answers come from the script (by address prefix, longest
// first) on the next pump; an address nobody answers fails as unreachable. A
// 3xx answer with a body takes the body as its Location and is followed, as
// the desktop's client follows one, only on the request's own origin.
// Given a real client, it records and passes every request on to it instead.
class RecordingHttp : public platform::HttpClient {
 public:
  explicit RecordingHttp(platform::HttpClient* real = nullptr) : real_(real) {}
  void forwardTo(platform::HttpClient* real) { real_ = real; }
  [[nodiscard]] platform::Connection get(const std::string& url, Done done) override;
  void pump() override;
  bool busy() const override { return real_ ? real_->busy() : !pending_.empty(); }

  void answer(const std::string& urlPrefix, int status, std::string body);
  std::vector<std::string> takeRequests();

 private:
  struct Pending {
    std::string url;
    Done done;
    std::shared_ptr<bool> alive;
  };
  static constexpr int kMaxRedirects = 5;
  platform::HttpResponse scripted(const std::string& url) const;
  platform::HttpResponse answerTo(const std::string& url);
  platform::HttpClient* real_;
  std::vector<Pending> pending_;
  std::vector<std::string> requests_;
  std::map<std::string, platform::HttpResponse> answers_;
};

}  // namespace headless
