/*
 * Each view enters itself in a list shared with the factory and leaves it when destroyed. load()
 * only stores the url and sets a mark, which stop() takes back; pump() turns the marks still set
 * into onError calls. Two loads before one pump() give a single error, for the later url.
 */
#include "backends/desktop/NullWebViews.hpp"

#include <algorithm>
#include <string>

namespace desktop {

namespace {
class NullWebView;
}

// Shared with the views, which may outlive the factory or be dropped while
// their error is being reported.
struct NullWebViews::Registry {
  // Not owned: the view's constructor adds the pointer and its destructor erases it.
  std::vector<NullWebView*> views;
};

namespace {

class NullWebView : public platform::WebView {
 public:
  explicit NullWebView(std::shared_ptr<NullWebViews::Registry> registry) : registry_(std::move(registry)) {
    registry_->views.push_back(this);
  }
  ~NullWebView() override { std::erase(registry_->views, this); }
  void setViewport(platform::Rect stageRect) override { viewport_ = stageRect; }
  platform::Rect viewport() const override { return viewport_; }
  void load(const std::string& url) override {
    url_ = url;
    pending_ = true;
  }
  void stop() override { pending_ = false; }
  // Clears the mark while reading it, so a load is reported once.
  bool takePending() {
    bool p = pending_;
    pending_ = false;
    return p;
  }
  const std::string& url() const { return url_; }

 private:
  std::shared_ptr<NullWebViews::Registry> registry_;
  platform::Rect viewport_;
  std::string url_;
  bool pending_ = false;
};

}  // namespace

NullWebViews::NullWebViews() : registry_(std::make_shared<Registry>()) {}
NullWebViews::~NullWebViews() = default;

std::unique_ptr<platform::WebView> NullWebViews::create() { return std::make_unique<NullWebView>(registry_); }

void NullWebViews::pump() {
  // Gathered before any handler runs, because a handler that creates or drops a view changes the
  // list being walked.
  std::vector<NullWebView*> failing;
  for (NullWebView* view : registry_->views)
    if (view->takePending()) failing.push_back(view);
  for (NullWebView* view : failing) {
    // A handler may have dropped this view (or another) meanwhile.
    auto& live = registry_->views;
    // Compares addresses only, so a dropped view is not dereferenced.
    if (std::find(live.begin(), live.end(), view) == live.end()) continue;
    view->onError.emit("web pages cannot be shown on this desktop: " + view->url());
  }
}

}  // namespace desktop
