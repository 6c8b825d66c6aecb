/*
 * Drives the page's Module.murkoViews by integer id and brings its reports back to the game. Loads
 * and stops go to the page at once, while a viewport is only stored until place() sends it.
 * Reports queue in the page until pump() takes them one by one and finds the view by id. Views
 * enter and leave their owner's map themselves, so the WebViews must outlive them.
 */
#include "backends/web/WebViews.hpp"

#include <emscripten.h>

#include <cstdlib>
#include <cstring>

#include "platform/display/Stage.hpp"

namespace web {

namespace {

bool plainWeb(const std::string& url) { return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0; }

EM_JS(void, viewCreate, (int id), { Module.murkoViews.create(id); });
EM_JS(void, viewDestroy, (int id), { Module.murkoViews.destroy(id); });
EM_JS(void, viewLoad, (int id, const char* url), { Module.murkoViews.load(id, UTF8ToString(url)); });
EM_JS(void, viewStop, (int id), { Module.murkoViews.stop(id); });
EM_JS(void, viewPlace, (int id, double left, double top, double width, double height, double scale, int shown),
      { Module.murkoViews.place(id, left, top, width, height, scale, shown); });
// The next report, "id\tkind\ttext" (kind: complete, error, moving, moving-script), or null.
EM_JS(char*, viewNextReport, (), {
  var r = Module.murkoViews.reports.shift();
  if (!r) return 0;
  var text = r.id + "\t" + r.kind + "\t" + r.text;
  var n = lengthBytesUTF8(text) + 1;
  var p = _malloc(n);
  stringToUTF8(text, p, n);
  return p;
});
EM_JS(int, openTab, (const char* url), {
  try {
    // With noopener the call returns null even when a tab opens, so 1 means only that nothing was
    // thrown.
    window.open(UTF8ToString(url), "_blank", "noopener,noreferrer");
    return 1;
  } catch (e) {
    return 0;
  }
});

}  // namespace

class BrowserView : public platform::WebView {
 public:
  BrowserView(WebViews& owner, int id) : owner_(owner), id_(id) {
    owner_.views_[id_] = this;
    viewCreate(id_);
  }
  ~BrowserView() override {
    owner_.views_.erase(id_);
    viewDestroy(id_);
  }
  void setViewport(platform::Rect r) override { rect_ = r; }
  platform::Rect viewport() const override { return rect_; }
  void load(const std::string& url) override { viewLoad(id_, url.c_str()); }
  void stop() override { viewStop(id_); }

  void report(const std::string& kind, const std::string& text) {
    if (kind == "complete") {
      onComplete.emit(text);
    } else if (kind == "error") {
      onError.emit(text);
    } else if (kind == "moving" || kind == "moving-script") {
      bool allow = true;
      // The handler may destroy this view, and alive_ with it; the weak pointer is a local, so it
      // can still be asked afterwards without touching the view.
      std::weak_ptr<bool> alive = alive_;
      onLocationChanging.emit(text, kind == "moving", allow);
      // The page's own move was held back; an allowed one goes on here,
      // unless the handler dropped the view.
      if (allow && !alive.expired()) load(text);
    }
  }
  void place(const desktop::StageView& view, double ratio) {
    // Hidden when parked: above or off the stage, or of no size.
    bool shown = rect_.width > 0 && rect_.height > 0 && rect_.y + rect_.height > -100 && rect_.x > -2000;
    platform::Point at = view.toPixels({rect_.x, rect_.y});
    // Only the position and the scale are divided by the ratio; the size stays in stage units. At
    // view.scale 3 and ratio 2, a width of 640 is sent as it is with scale 1.5, covering 960 CSS
    // pixels.
    viewPlace(id_, at.x / ratio, at.y / ratio, rect_.width, rect_.height, view.scale / ratio, shown ? 1 : 0);
  }

 private:
  WebViews& owner_;
  int id_;
  platform::Rect rect_{0, -1000, 0, 0};
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

WebViews::WebViews() = default;
WebViews::~WebViews() = default;

std::unique_ptr<platform::WebView> WebViews::create() { return std::make_unique<BrowserView>(*this, next_++); }

void WebViews::pump() {
  while (char* raw = viewNextReport()) {
    std::string r(raw);
    std::free(raw);
    // Only the first two tabs split, so the text may hold more: "3\terror\tHTTP 404" gives id 3,
    // kind "error" and text "HTTP 404".
    auto a = r.find('\t'), b = r.find('\t', a + 1);
    if (a == std::string::npos || b == std::string::npos) continue;
    int id = std::atoi(r.substr(0, a).c_str());
    auto it = views_.find(id);
    // Ids are not used twice, so a late report for a destroyed view finds nothing and is dropped.
    // Looking up afresh for each report lets a handler create or destroy views.
    if (it != views_.end()) it->second->report(r.substr(a + 1, b - a - 1), r.substr(b + 1));
  }
}

void WebViews::place(const desktop::StageView& view, double ratio) {
  for (auto& [id, v] : views_) v->place(view, ratio);
}

bool TabOpener::canOpen(const std::string& url) const { return plainWeb(url); }

bool TabOpener::open(const std::string& url) { return plainWeb(url) && openTab(url.c_str()) != 0; }

}  // namespace web
