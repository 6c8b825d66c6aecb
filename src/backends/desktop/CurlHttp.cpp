#include "backends/desktop/CurlHttp.hpp"

#include <curl/curl.h>

#include <algorithm>

namespace desktop {

struct CurlHttp::Request {
  CURL* easy = nullptr;
  Done done;
  std::shared_ptr<bool> alive;
  std::string body;
  char error[CURL_ERROR_SIZE] = {};
};

namespace {

// The game reads the status of its answers, never much of a body: the rest
// of an answer is read and dropped, so a huge one cannot fill memory.
size_t collect(char* data, size_t size, size_t count, void* into) {
  auto& body = *static_cast<std::string*>(into);
  size_t n = size * count;
  if (body.size() < CurlHttp::kMaxBody) body.append(data, std::min(n, CurlHttp::kMaxBody - body.size()));
  return n;
}

CURLM* multiOf(void* p) { return static_cast<CURLM*>(p); }

}  // namespace

CurlHttp::CurlHttp() {
  curl_global_init(CURL_GLOBAL_DEFAULT);
  multi_ = curl_multi_init();
}

CurlHttp::~CurlHttp() {
  for (auto& r : requests_) {
    curl_multi_remove_handle(multiOf(multi_), r->easy);
    curl_easy_cleanup(r->easy);
  }
  requests_.clear();
  curl_multi_cleanup(multiOf(multi_));
  curl_global_cleanup();
}

platform::Connection CurlHttp::get(const std::string& url, Done done) {
  auto request = std::make_unique<Request>();
  request->done = std::move(done);
  request->alive = std::make_shared<bool>(true);
  platform::Connection connection{request->alive};
  CURL* easy = curl_easy_init();
  request->easy = easy;
  curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
  curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, kConnectTimeoutMs);
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, kTimeoutMs);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);  // no alarm signals in a game's thread
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, collect);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &request->body);
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, request->error);
  curl_easy_setopt(easy, CURLOPT_PRIVATE, request.get());
  curl_easy_setopt(easy, CURLOPT_USERAGENT, "murko/" MURKO_VERSION);
  curl_multi_add_handle(multiOf(multi_), easy);
  requests_.push_back(std::move(request));
  return connection;
}

void CurlHttp::pump() {
  // Requests nobody waits for any more are dropped, and their transfer with them.
  std::erase_if(requests_, [&](std::unique_ptr<Request>& r) {
    if (*r->alive) return false;
    curl_multi_remove_handle(multiOf(multi_), r->easy);
    curl_easy_cleanup(r->easy);
    return true;
  });
  if (requests_.empty()) return;
  int running = 0;
  curl_multi_perform(multiOf(multi_), &running);
  // Take every finished request out first: an answer's handler may start new ones.
  std::vector<std::pair<std::unique_ptr<Request>, int>> finished;
  int queued = 0;
  while (CURLMsg* message = curl_multi_info_read(multiOf(multi_), &queued)) {
    if (message->msg != CURLMSG_DONE) continue;
    auto it = std::find_if(requests_.begin(), requests_.end(),
                           [&](const std::unique_ptr<Request>& r) { return r->easy == message->easy_handle; });
    if (it == requests_.end()) continue;
    int code = message->data.result;
    finished.emplace_back(std::move(*it), code);
    requests_.erase(it);
  }
  for (auto& [request, code] : finished) finish(*request, code);
}

void CurlHttp::finish(Request& request, int curlCode) {
  platform::HttpResponse response;
  if (curlCode == CURLE_OK) {
    long status = 0;
    curl_easy_getinfo(request.easy, CURLINFO_RESPONSE_CODE, &status);
    response.status = static_cast<int>(status);
    response.body = std::move(request.body);
  } else {
    response.error = request.error[0] ? request.error : curl_easy_strerror(static_cast<CURLcode>(curlCode));
  }
  curl_multi_remove_handle(multiOf(multi_), request.easy);
  curl_easy_cleanup(request.easy);
  request.easy = nullptr;
  if (*request.alive && request.done) request.done(response);
}

}  // namespace desktop
