/*
 * Logs each request, then hands it to the real client if one is set, or holds it until pump()
 * answers from the script.
 */
#include "backends/headless/RecordingHttp.hpp"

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
  // Taken out first, so a request made inside a callback waits for the next pump.
  auto due = std::move(pending_);
  pending_.clear();
  for (auto& p : due) {
    if (!*p.alive) continue;
    platform::HttpResponse response{0, {}, "no answer (headless)"};
    size_t best = 0;
    // For /a/b, a prefix /a/ (length 3) beats / (length 1); >= also lets an empty prefix match.
    for (auto& [prefix, r] : answers_)
      if (p.url.rfind(prefix, 0) == 0 && prefix.size() >= best) best = prefix.size(), response = r;
    p.done(response);
  }
}

std::vector<std::string> RecordingHttp::takeRequests() {
  auto out = std::move(requests_);
  requests_.clear();
  return out;
}

}  // namespace headless
