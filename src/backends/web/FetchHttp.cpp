/*
 * Turns each GET into a heap-held Request that browser callbacks fill in and pump() later hands to
 * its handler. get() starts the fetch or marks the request failed at once, and queues it either
 * way. onState and onDone find the request again through the fetch's userData. pump() applies the
 * time limits, discards requests whose alive flag was cleared and calls the handlers, so none runs
 * inside get() or a browser callback.
 */
#include "backends/web/FetchHttp.hpp"

#include <emscripten.h>
#include <emscripten/fetch.h>

#include <algorithm>
#include <cstring>

namespace web {

namespace {

// emscripten_fetch is XMLHttpRequest underneath, which node lacks.
EM_JS(int, canFetch, (), { return typeof XMLHttpRequest !== 'undefined' ? 1 : 0; });

bool plainWeb(const std::string& url) { return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0; }

}  // namespace

// Once `finished` is set, by end() or fail(), `response` is final and the request just waits for
// pump() to remove it.
struct FetchHttp::Request {
  Done done;
  std::shared_ptr<bool> alive;
  emscripten_fetch_t* fetch = nullptr;
  double startMs = 0;
  bool answering = false;  // headers have come: the connection was made
  bool finished = false;
  platform::HttpResponse response;

  static Request* of(emscripten_fetch_t* f) { return static_cast<Request*>(f->userData); }

  void end(emscripten_fetch_t* f) {
    if (finished) return;
    finished = true;
    // XMLHttpRequest reports every answer, errors included, with its status;
    // 0 means none came.
    if (f->status != 0) {
      response.status = f->status;
      // A 100000-byte body is cut to its first 65536 bytes and keeps its status; the cut is not
      // reported as an error.
      std::size_t n = std::min<std::size_t>(std::size_t(f->numBytes), kMaxBody);
      if (f->data && n) response.body.assign(f->data, n);
    } else {
      response.error = f->statusText[0] ? f->statusText : "no answer";
    }
    fetch = nullptr;
    emscripten_fetch_close(f);
  }
  void fail(const std::string& why) {
    finished = true;
    response = {};
    response.error = why;
    if (fetch) {
      emscripten_fetch_t* f = fetch;
      fetch = nullptr;
      // Unlinked before the close, so a late callback for this fetch finds no request to write to.
      f->userData = nullptr;
      emscripten_fetch_close(f);  // aborts the transfer
    }
  }
};

namespace {

void onDone(emscripten_fetch_t* f) {
  if (auto* r = FetchHttp::Request::of(f)) r->end(f);
  else emscripten_fetch_close(f);
}

void onState(emscripten_fetch_t* f) {
  // From state 2 on the headers are in, which lifts the connect limit in pump().
  if (auto* r = FetchHttp::Request::of(f); r && f->readyState >= 2) r->answering = true;
}

}  // namespace

FetchHttp::FetchHttp() = default;

FetchHttp::~FetchHttp() {
  // Open transfers are aborted without calling their handlers.
  for (auto& r : requests_)
    if (!r->finished) r->fail("closed");
}

platform::Connection FetchHttp::get(const std::string& url, Done done) {
  auto request = std::make_unique<Request>();
  request->done = std::move(done);
  request->alive = std::make_shared<bool>(true);
  request->startMs = emscripten_get_now();
  platform::Connection connection{request->alive};
  if (!plainWeb(url)) {
    request->fail("only http and https are fetched");
  } else if (!canFetch()) {
    request->fail("no network here");
  } else {
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.onsuccess = onDone;
    attr.onerror = onDone;
    attr.onreadystatechange = onState;
    attr.timeoutMSecs = static_cast<unsigned long>(kTimeoutMs);
    // The raw pointer stays good when the unique_ptr moves into requests_, as the Request itself
    // does not move.
    attr.userData = request.get();
    request->fetch = emscripten_fetch(&attr, url.c_str());
    if (!request->fetch) request->fail("the request could not be made");
  }
  requests_.push_back(std::move(request));
  return connection;
}

void FetchHttp::pump() {
  if (requests_.empty()) return;
  double now = emscripten_get_now();
  std::vector<std::unique_ptr<Request>> finished;
  for (auto it = requests_.begin(); it != requests_.end();) {
    Request& r = **it;
    if (!*r.alive) {
      if (!r.finished) r.fail("dropped");
      it = requests_.erase(it);
      continue;
    }
    // Headers at 8 s and a body still coming at 12 s pass this check; the 30 s limit still holds.
    if (!r.finished && !r.answering && now - r.startMs >= kConnectTimeoutMs) r.fail("no connection after 10 s");
    if (!r.finished && now - r.startMs >= kTimeoutMs) r.fail("no answer after 30 s");
    if (r.finished) {
      finished.push_back(std::move(*it));
      it = requests_.erase(it);
    } else {
      ++it;
    }
  }
  // Taken out first: an answer's handler may start new requests.
  for (auto& r : finished)
    if (*r->alive && r->done) r->done(r->response);
}

}  // namespace web
