#pragma once
#include <map>
#include <memory>
#include <string>

#include "backends/desktop/StageView.hpp"
#include "platform/Services.hpp"

namespace web {

class BrowserView;

// Web views as iframes over the canvas, one an iframe, laid out at their
// stage rectangle's size in stage units and scaled with the stage. The ad
// pages come from the page's own origin, so a view reads its page's title
// when it has loaded, tells an HTTP error or a failed load as an error, and
// turns a link tap or window.open inside the page into a location change the
// game may cancel; an allowed one is then loaded in the view. The browser's
// reports wait in the page until pump() hands them to the game.
class WebViews : public platform::WebViews {
 public:
  WebViews();
  ~WebViews() override;
  std::unique_ptr<platform::WebView> create() override;
  void pump() override;
  // After each draw: where the stage lies in the page, in CSS pixels.
  void place(const desktop::StageView& view, double pixelsPerCssPixel);

 private:
  friend class BrowserView;
  std::map<int, BrowserView*> views_;
  int next_ = 1;
};

// Opens addresses in a new tab of the browser, without a handle back to the
// game's page; only http and https.
class TabOpener : public platform::UrlOpener {
 public:
  bool canOpen(const std::string& url) const override;
  bool open(const std::string& url) override;
};

}  // namespace web
