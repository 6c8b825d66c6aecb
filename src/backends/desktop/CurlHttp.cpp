#include "backends/desktop/CurlHttp.hpp"

#include <curl/curl.h>
#include <dlfcn.h>

#include <algorithm>

#include "platform/Origin.hpp"

namespace desktop {

namespace {

// libcurl, opened on the first request rather than linked: with its TLS and
// the rest it is dozens of libraries, which a game that asks nothing of the
// network would load at every start.
struct Curl {
  decltype(&curl_global_init) global_init = nullptr;
  decltype(&curl_global_cleanup) global_cleanup = nullptr;
  decltype(&curl_multi_init) multi_init = nullptr;
  decltype(&curl_multi_cleanup) multi_cleanup = nullptr;
  decltype(&curl_multi_add_handle) multi_add_handle = nullptr;
  decltype(&curl_multi_remove_handle) multi_remove_handle = nullptr;
  decltype(&curl_multi_perform) multi_perform = nullptr;
  decltype(&curl_multi_info_read) multi_info_read = nullptr;
  decltype(&curl_easy_init) easy_init = nullptr;
  decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
  decltype(&curl_easy_setopt) easy_setopt = nullptr;
  decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
  decltype(&curl_easy_strerror) easy_strerror = nullptr;
  std::string error;  // why it could not be opened; empty once it is

  // Opened once, on the game thread (curl_global_init is not thread-safe);
  // never closed, as libcurl's TLS libraries do not expect it.
  static Curl& get() {
    static Curl curl = open();
    return curl;
  }

 private:
  static Curl open() {
    Curl c;
    void* lib = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
      const char* e = dlerror();
      c.error = std::string("libcurl cannot be opened: ") + (e ? e : "unknown error");
      return c;
    }
    bool ok = true;
    auto find = [&](auto& fn, const char* name) {
      fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(lib, name));
      ok = ok && fn;
    };
    find(c.global_init, "curl_global_init");
    find(c.global_cleanup, "curl_global_cleanup");
    find(c.multi_init, "curl_multi_init");
    find(c.multi_cleanup, "curl_multi_cleanup");
    find(c.multi_add_handle, "curl_multi_add_handle");
    find(c.multi_remove_handle, "curl_multi_remove_handle");
    find(c.multi_perform, "curl_multi_perform");
    find(c.multi_info_read, "curl_multi_info_read");
    find(c.easy_init, "curl_easy_init");
    find(c.easy_cleanup, "curl_easy_cleanup");
    find(c.easy_setopt, "curl_easy_setopt");
    find(c.easy_getinfo, "curl_easy_getinfo");
    find(c.easy_strerror, "curl_easy_strerror");
    if (!ok) c.error = "libcurl lacks a function the game calls";
    else if (c.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) c.error = "libcurl could not be started";
    return c;
  }
};

}  // namespace

struct CurlHttp::Request {
  CURL* easy = nullptr;
  std::string url;     // the address now being fetched
  std::string origin;  // of the first address: redirects may not leave it
  int redirects = 0;
  Done done;
  std::shared_ptr<bool> alive;
  std::string body;
  char error[CURL_ERROR_SIZE] = {};
  std::string failure;  // without libcurl: why nothing was fetched
  std::string refused;  // a redirect not followed: why the request failed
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

CurlHttp::CurlHttp() = default;

CurlHttp::~CurlHttp() {
  if (!multi_) return;
  Curl& curl = Curl::get();
  for (auto& r : requests_) {
    if (!r->easy) continue;
    curl.multi_remove_handle(multiOf(multi_), r->easy);
    curl.easy_cleanup(r->easy);
  }
  requests_.clear();
  curl.multi_cleanup(multiOf(multi_));
}

platform::Connection CurlHttp::get(const std::string& url, Done done) {
  auto request = std::make_unique<Request>();
  request->done = std::move(done);
  request->url = url;
  request->origin = platform::originOf(url).value_or("");
  request->alive = std::make_shared<bool>(true);
  platform::Connection connection{request->alive};
  Curl& curl = Curl::get();
  if (!curl.error.empty()) {
    // Answered on the next pump, as a request that found no server.
    request->failure = curl.error;
    requests_.push_back(std::move(request));
    return connection;
  }
  if (!multi_) multi_ = curl.multi_init();
  CURL* easy = curl.easy_init();
  request->easy = easy;
  curl.easy_setopt(easy, CURLOPT_URL, url.c_str());
  curl.easy_setopt(easy, CURLOPT_HTTPGET, 1L);
  curl.easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl.easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  // Redirects are followed here, not by libcurl, so that none leads to
  // another server.
  curl.easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
  curl.easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, kConnectTimeoutMs);
  curl.easy_setopt(easy, CURLOPT_TIMEOUT_MS, kTimeoutMs);
  curl.easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);  // no alarm signals in a game's thread
  curl.easy_setopt(easy, CURLOPT_WRITEFUNCTION, collect);
  curl.easy_setopt(easy, CURLOPT_WRITEDATA, &request->body);
  curl.easy_setopt(easy, CURLOPT_ERRORBUFFER, request->error);
  curl.easy_setopt(easy, CURLOPT_PRIVATE, request.get());
  curl.easy_setopt(easy, CURLOPT_USERAGENT, "murko/" MURKO_VERSION);
  curl.multi_add_handle(multiOf(multi_), easy);
  requests_.push_back(std::move(request));
  return connection;
}

void CurlHttp::pump() {
  if (requests_.empty()) return;
  Curl& curl = Curl::get();
  // Requests nobody waits for any more are dropped, and their transfer with them.
  std::erase_if(requests_, [&](std::unique_ptr<Request>& r) {
    if (*r->alive) return false;
    if (r->easy) {
      curl.multi_remove_handle(multiOf(multi_), r->easy);
      curl.easy_cleanup(r->easy);
    }
    return true;
  });
  // Take every finished request out first: an answer's handler may start new ones.
  std::vector<std::pair<std::unique_ptr<Request>, int>> finished;
  for (auto it = requests_.begin(); it != requests_.end();) {
    if ((*it)->easy) {
      ++it;
      continue;
    }
    finished.emplace_back(std::move(*it), CURLE_FAILED_INIT);
    it = requests_.erase(it);
  }
  int running = 0;
  if (multi_) curl.multi_perform(multiOf(multi_), &running);
  int queued = 0;
  while (CURLMsg* message = multi_ ? curl.multi_info_read(multiOf(multi_), &queued) : nullptr) {
    if (message->msg != CURLMSG_DONE) continue;
    auto it = std::find_if(requests_.begin(), requests_.end(),
                           [&](const std::unique_ptr<Request>& r) { return r->easy == message->easy_handle; });
    if (it == requests_.end()) continue;
    int code = message->data.result;
    finished.emplace_back(std::move(*it), code);
    requests_.erase(it);
  }
  for (auto& [request, code] : finished) {
    if (redirected(*request, code)) requests_.push_back(std::move(request));
    else finish(*request, code);
  }
}

bool CurlHttp::redirected(Request& request, int curlCode) {
  if (!request.easy || curlCode != CURLE_OK) return false;
  Curl& curl = Curl::get();
  long status = 0;
  curl.easy_getinfo(request.easy, CURLINFO_RESPONSE_CODE, &status);
  char* location = nullptr;
  curl.easy_getinfo(request.easy, CURLINFO_REDIRECT_URL, &location);
  if (status < 300 || status > 399 || !location) return false;
  std::string next = location;
  // Another server, or too long a chain: the request fails. The address is
  // not told, as it may carry what was sent.
  auto origin = platform::originOf(next);
  if (!origin || *origin != request.origin || request.origin.empty()) {
    request.refused = "redirected to another server";
    return false;
  }
  if (++request.redirects > kMaxRedirects) {
    request.refused = "too many redirects";
    return false;
  }
  curl.multi_remove_handle(multiOf(multi_), request.easy);
  request.url = next;
  request.body.clear();
  request.error[0] = '\0';
  curl.easy_setopt(request.easy, CURLOPT_URL, request.url.c_str());
  curl.multi_add_handle(multiOf(multi_), request.easy);
  return true;
}

void CurlHttp::finish(Request& request, int curlCode) {
  platform::HttpResponse response;
  if (!request.easy) {
    response.error = request.failure;
    if (*request.alive && request.done) request.done(response);
    return;
  }
  Curl& curl = Curl::get();
  if (!request.refused.empty()) {
    response.error = request.refused;
  } else if (curlCode == CURLE_OK) {
    long status = 0;
    curl.easy_getinfo(request.easy, CURLINFO_RESPONSE_CODE, &status);
    response.status = static_cast<int>(status);
    response.body = std::move(request.body);
  } else {
    response.error = request.error[0] ? request.error : curl.easy_strerror(static_cast<CURLcode>(curlCode));
  }
  curl.multi_remove_handle(multiOf(multi_), request.easy);
  curl.easy_cleanup(request.easy);
  request.easy = nullptr;
  if (*request.alive && request.done) request.done(response);
}

}  // namespace desktop
