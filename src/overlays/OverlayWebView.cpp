/*
 * Runs the page of a full-screen overlay: asks the web view for it, shows it by giving the view a
 * rectangle and tells the overlay how it went. Placing, starting and becoming active can each
 * begin a load, and the view's signals report the outcome, which is kept in ngFlg and compFlg. A
 * good page is shown by whichever comes second, the end of its load or the start of the overlay;
 * StartFlg carries the start across.
 */
#include "overlays/OverlayWebView.hpp"

#include "common/Ad.hpp"
#include "common/MyUtil.hpp"
#include "overlays/Overlays.hpp"

namespace murko {

void coverDisplay(platform::Clip& dim, int displayWidth, int displaynHeight) {
  const platform::ShapeContent* shape = dim.shapeContent();
  if (!shape) return;
  platform::ShapeContent cover = *shape;
  // A margin, so that rounding at the display's edge leaves no seam.
  constexpr double margin = 40;
  // On an 800 x 960 display side is 80 + 40 = 120, so the shape runs from x -120 to 760 while the
  // display runs from -80 to 720.
  const double side = (displayWidth - 640) / 2.0 + margin, up = (displaynHeight - 960) / 2.0 + margin;
  cover.rect = {-side, -up, displayWidth + 2 * margin, displaynHeight + 2 * margin};
  dim.x = 0;
  dim.y = 0;
  dim.scaleX = 1;
  dim.scaleY = 1;
  dim.setShape(cover);
}

OverlayWebView::OverlayWebView(OverlayHost& host, Overlays& shell, platform::Stage&, std::string url, Kind kind)
    : adUrl(std::move(url)), oya(&shell), oya2(&host), kind_(kind) {
  webView = oya->platform().webViews.create();
  viewHandles_.push_back(webView->onError.connect([this](const std::string&) { onError(); }));
  viewHandles_.push_back(webView->onLocationChanging.connect(
      [this](const std::string& location, bool byUser, bool& allow) { onLocationChanging(location, byUser, allow); }));
  viewHandles_.push_back(webView->onComplete.connect([this](const std::string& title) { onComplete(title); }));
  hide();
}

OverlayWebView::~OverlayWebView() { viewHandles_.clear(); }

void OverlayWebView::show() { webView->setViewport({double(adX), double(adY), double(adW), double(adH)}); }
void OverlayWebView::hide() { webView->setViewport({0, 0, 0, 0}); }

bool OverlayWebView::load() {
  compFlg = 0;
  // No server: there is nothing to load, which counts as a refused load.
  if (adUrl.empty()) return false;
  // The parameter is joined with "&", so adUrl must already carry a query.
  adUrl_ram = adUrl + "&xram=" + std::to_string(oya->myUtil().xGetRandom(1, 1000));
  location_ = adUrl_ram;
  try {
    webView->load(adUrl_ram);
  } catch (...) { return false; }
  return true;
}

void OverlayWebView::place(int x, int y, int width, int height) {
  adX = x;
  adY = y;
  adW = width;
  adH = height;
  setFlg = 1;
  hide();
  if (kind_.loadsOnSet && ngFlg != 0 && !load()) {
    ngFlg = 1;
    hide();
    oya2->_error();
  }
}

void OverlayWebView::_start() {
  StartFlg = 1;
  if (ngFlg == 0) {
    show();
    oya2->_complete();
  } else if (kind_.loadsOnStart && !load()) {
    ngFlg = 1;
    hide();
    oya2->_error();
  }
}

// Clears StartFlg, so a page that finishes later stays hidden until the next _start(); _chudan()
// leaves the flag, and _onActive() can show the page again.
void OverlayWebView::_stop() {
  StartFlg = 0;
  hide();
  if (kind_.stopsLoading) webView->stop();
}

void OverlayWebView::_chudan() {
  if (kind_.stopsLoading) webView->stop();
  hide();
}

void OverlayWebView::_onActive() {
  if (ngFlg == 1 && setFlg == 1) {
    // Cleared before the load, because onComplete() drops any page that arrives while ngFlg is 1.
    ngFlg = 0;
    if (!load()) {
      oya2->_error();
      webView->setViewport({double(adX), -1000, double(adW), double(adH)});
      ngFlg = 1;
    }
  }
  // load() has set compFlg back to 0, so a page just asked for again waits for onComplete().
  if (StartFlg == 1 && compFlg == 1) show();
}

void OverlayWebView::onComplete(const std::string& title) {
  // A completion that follows an error does not bring the failed page into view.
  if (ngFlg == 1) {
    hide();
    return;
  }
  if (isErrorTitle(title)) {
    ngFlg = 1;
    hide();
    oya2->_error();
    return;
  }
  ngFlg = 0;
  compFlg = 1;
  // Before the start the overlay is told nothing; _start() finds ngFlg 0 and reports the page
  // then.
  if (StartFlg == 1) {
    show();
    oya2->_complete();
  }
}

void OverlayWebView::onError() {
  ngFlg = 1;
  hide();
  oya2->_error();
}

void OverlayWebView::onLocationChanging(const std::string& location, bool byUser, bool& allow) {
  // The fragment counts when it stands past the first character of the address; an empty setting
  // turns this exception off.
  const std::string& fragment = oya->platform().settings.adNetworkOverlayFragment;
  auto at = fragment.empty() ? std::string::npos : location.find(fragment);
  bool ownRedirect = at != std::string::npos && at > 0;
  if (!ownRedirect && isLinkTap(location_, location, adUrl, adUrl_ram, compFlg, byUser)) {
    // The page stays where it is, so location_ keeps its old value.
    allow = false;
    oya->myUtil().webOpen(location);
    return;
  }
  allow = true;
  location_ = location;
}

std::optional<platform::FieldValue> OverlayWebView::field(std::string_view name) const {
  static const platform::FieldTable<OverlayWebView> table{{
      {"adUrl", &OverlayWebView::adUrl},
      {"ngFlg", &OverlayWebView::ngFlg},
      {"compFlg", &OverlayWebView::compFlg},
      {"StartFlg", &OverlayWebView::StartFlg},
      {"setFlg", &OverlayWebView::setFlg},
      {"adUrl_ram", &OverlayWebView::adUrl_ram},
      {"viewWidth", [](const OverlayWebView& v) { return platform::FieldValue{v.webView->viewport().width}; }},
      {"viewX", [](const OverlayWebView& v) { return platform::FieldValue{v.webView->viewport().x}; }},
      {"viewY", [](const OverlayWebView& v) { return platform::FieldValue{v.webView->viewport().y}; }},
      {"viewW", [](const OverlayWebView& v) { return platform::FieldValue{v.webView->viewport().width}; }},
      {"viewH", [](const OverlayWebView& v) { return platform::FieldValue{v.webView->viewport().height}; }},
  }};
  return table.find(*this, name);
}

}  // namespace murko
