/*
 * Logs each GET, then either passes it to the real client or queues it until pump() answers it
 * from the scripted table. Redirects are resolved within that one pump, so the handler sees just
 * the final answer or an error.
 */
#include "backends/headless/RecordingHttp.hpp"

#include "platform/Origin.hpp"

namespace headless {

platform::Connection RecordingHttp::get(const std::string& url, Done done) {
  requests_.push_back("GET " + url);
  if (real_) return real_->get(url, std::move(done));
  auto alive = std::make_shared<bool>(true);
  pending_.push_back({url, std::move(done), alive});
  return platform::Connection{alive};
}

void RecordingHttp::answer(const std::string& urlPrefix, int status, std::string body) {
  answers_[urlPrefix] = {status, std::move(body), {}};
}

void RecordingHttp::pump() {
  if (real_) {
    real_->pump();
    return;
  }
  // The queue is emptied before handlers run, so a get() made inside one waits for the next pump.
  auto due = std::move(pending_);
  pending_.clear();
  for (auto& p : due) {
    if (!*p.alive) continue;
    p.done(answerTo(p.url));
  }
}

platform::HttpResponse RecordingHttp::scripted(const std::string& url) const {
  platform::HttpResponse response{0, {}, "no answer (headless)"};
  size_t best = 0;
  for (auto& [prefix, r] : answers_)
    if (url.rfind(prefix, 0) == 0 && prefix.size() >= best) best = prefix.size(), response = r;
  return response;
}

// As the desktop's client does: a redirect (a 3xx whose body is its
// Location) is followed on the request's own origin only.
platform::HttpResponse RecordingHttp::answerTo(const std::string& url) {
  const auto origin = platform::originOf(url);
  std::string at = url;
  for (int redirects = 0;; ++redirects) {
    platform::HttpResponse r = scripted(at);
    if (r.status < 300 || r.status > 399 || r.body.empty()) return r;
    std::string next = platform::redirectTarget(at, r.body);
    auto nextOrigin = platform::originOf(next);
    if (!origin || !nextOrigin || *nextOrigin != *origin) return {0, {}, "redirected to another server"};
    // Five redirects are followed; a sixth on the same origin ends in this error.
    if (redirects == kMaxRedirects) return {0, {}, "too many redirects"};
    at = next;
  }
}

std::vector<std::string> RecordingHttp::takeRequests() {
  auto out = std::move(requests_);
  requests_.clear();
  return out;
}

}  // namespace headless
