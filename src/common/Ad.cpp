/*
 * Runs one ad slot: a web view that is loaded with a page address and then moved into place to be
 * seen, or parked above the stage to be hidden. Placement methods store the rectangle, load()
 * starts a page, and the view's events settle whether it succeeded. StartFlg, compFlg, ngFlg and
 * timerFlg together decide between show() and park(), and the outcome is reported to the owning
 * AdSlots under AdNo. A ticking timer drives both the periodic reload and the retry after a
 * failure.
 */
#include "common/Ad.hpp"

#include "common/AdSlots.hpp"
#include "common/MyUtil.hpp"
#include "common/PlayState.hpp"

namespace murko {

// The match is a case-sensitive substring search, so "404 Not Found" hits twice over, and a page
// without a title counts as failed.
bool isErrorTitle(const std::string& title) {
  return title.empty() || title.find("404") != std::string::npos || title.find("Not") != std::string::npos ||
         title.find("ページが") != std::string::npos;
}

// Cuts from the marker to the end: "p?a=1&xram=57" gives "p?a=1". Without a marker, or with it at
// position 0, the address comes back whole.
std::string withoutRandom(const std::string& url) {
  auto at = url.find("&xram=");
  return at != std::string::npos && at > 0 ? url.substr(0, at) : url;
}

// True only while the view still stands on the address load() gave it and that page has completed.
// A move to the same address, with or without the random part, is a reload and no tap.
bool isLinkTap(const std::string& current, const std::string& location, const std::string& adUrl,
               const std::string& adUrl_ram, int compFlg, bool byUser) {
  const std::string cut = withoutRandom(current);
  return byUser && cut == adUrl && current != location && cut != location && compFlg == 1 && current == adUrl_ram;
}

Ad::Ad(AdSlots& oya_, platform::Stage& target_stage, std::string url, int adNo)
    : adUrl(std::move(url)), AdNo(adNo), oya(&oya_), stage(&target_stage) {
  // The view starts parked with no size, and nothing is loaded until a placement, start or URL
  // change asks for it.
  webView = oya->platform().webViews.create();
  viewHandles_.push_back(webView->onError.connect([this](const std::string&) { onError(); }));
  viewHandles_.push_back(webView->onLocationChanging.connect(
      [this](const std::string& location, bool byUser, bool& allow) { onLocationChanging(location, byUser, allow); }));
  viewHandles_.push_back(webView->onComplete.connect([this](const std::string& title) { onComplete(title); }));
  webView->setViewport({0, -1000, 0, 0});
}

Ad::~Ad() {
  // The handlers capture this, so they are cut off before the members they use are destroyed.
  tick_.disconnect();
  viewHandles_.clear();
}

// --- placement ---

void Ad::_setOnly(int x, int y, int width, int height, int reloadSec) {
  adX = x;
  adY = y;
  adW = width;
  adH = height;
  reload_sec = reloadSec;
  setFlg = 1;
  // New geometry always hides the view, even one that was showing; show() has to be called again
  // to bring it back.
  park();
}

void Ad::_set(int x, int y, int width, int height, int reloadSec) {
  // With ngFlg at 0 a load is under way or done, so only the rectangle changes and the page is
  // kept.
  _setOnly(x, y, width, height, reloadSec);
  if (ngFlg == 99 || ngFlg == 1) _reload();
}

namespace {

enum class Shape { Same, Wider, Taller };

// Compares height over width. On a 640 by 960 stage (1.5), a 1080 by 2160 screen (2.0) is Taller.
// A screen size of zero or less yields Same, which also keeps the callers from dividing by it.
Shape shapeOf(int rx, int ry, double sw, double sh) {
  if (rx <= 0 || ry <= 0) return Shape::Same;
  double r = double(ry) / double(rx);
  double s = sh / sw;
  if (r == s) return Shape::Same;
  return r < s ? Shape::Wider : Shape::Taller;
}

}  // namespace

platform::Rect Ad::headerRect(bool display) const {
  const auto& d = oya->platform().device;
  const double sw = stage->kWidth, sh = stage->kHeight;
  switch (shapeOf(d.screenWidth, d.screenHeight, sw, sh)) {
    case Shape::Wider: {
      // The stage is taken as centred, with the surplus split between both sides: stage 640 by 960
      // and screen 1536 by 2048 give w = 720, a = 40, so x runs from -40 to 680.
      int w = static_cast<int>(double(d.screenWidth) / d.screenHeight * sh);
      int a = static_cast<int>((w - sw) / 2);
      return {double(-a), 0, double(w), 100};
    }
    case Shape::Taller: {
      if (!display) return {0, 1, sw, 100};
      // Half the surplus height lies above the stage: at 640 by 960 on a 1080 by 2160 screen,
      // (1280 - 960) / 2 = 160, so the header sits at y = -160.
      int b = static_cast<int>((static_cast<int>(double(d.screenHeight) / d.screenWidth * sw) - sh) / 2);
      return {0, double(-b), sw, 100};
    }
    case Shape::Same:
      break;
  }
  return {0, 0, sw, 100};
}

platform::Rect Ad::fotterRect(bool display) const {
  const auto& d = oya->platform().device;
  const double sw = stage->kWidth, sh = stage->kHeight;
  switch (shapeOf(d.screenWidth, d.screenHeight, sw, sh)) {
    case Shape::Wider: {
      int w = static_cast<int>(double(d.screenWidth) / d.screenHeight * sh);
      int a = static_cast<int>((w - sw) / 2);
      return {double(-a), sh - 100, double(w), 100};
    }
    case Shape::Taller: {
      if (!display) return {0, sh - 101, sw, 100};
      int b = static_cast<int>((static_cast<int>(double(d.screenHeight) / d.screenWidth * sw) - sh) / 2);
      // Mirror of the header: with b = 160 on a 960 high stage, y is 1020 and the strip ends at
      // 1120, the screen's lower edge. Without display it ends one unit inside the stage.
      return {0, sh + b - 100, sw, 100};
    }
    case Shape::Same:
      break;
  }
  return {0, sh - 100, sw, 100};
}

// Only the width follows the screen; y is used as given, with no shift on a taller screen.
platform::Rect Ad::bannerRect(int y) const {
  const auto& d = oya->platform().device;
  const double sw = stage->kWidth, sh = stage->kHeight;
  if (shapeOf(d.screenWidth, d.screenHeight, sw, sh) == Shape::Wider) {
    int w = static_cast<int>(double(d.screenWidth) / d.screenHeight * sh);
    int a = static_cast<int>((w - sw) / 2);
    return {double(-a), double(y), double(w), 100};
  }
  return {0, double(y), sw, 100};
}

namespace {

using Place = void (Ad::*)(int, int, int, int, int);

// The member pointer picks between _set, which may start a load, and _setOnly, which never does.
// Fractions are dropped by the casts.
void placeAt(Ad& ad, Place to, const platform::Rect& r, int reloadSec) {
  (ad.*to)(int(r.x), int(r.y), int(r.width), int(r.height), reloadSec);
}

}  // namespace

// Stage and Display variants differ only on a screen taller than the stage; otherwise both give
// the same rectangle.
void Ad::_setStageHeader(int s) { placeAt(*this, &Ad::_set, headerRect(false), s); }
void Ad::_setOnlyStageHeader(int s) { placeAt(*this, &Ad::_setOnly, headerRect(false), s); }
void Ad::_setStageFotter(int s) { placeAt(*this, &Ad::_set, fotterRect(false), s); }
void Ad::_setOnlyStageFotter(int s) { placeAt(*this, &Ad::_setOnly, fotterRect(false), s); }
void Ad::_setDisplayHeader(int s) { placeAt(*this, &Ad::_set, headerRect(true), s); }
void Ad::_setOnlyDisplayHeader(int s) { placeAt(*this, &Ad::_setOnly, headerRect(true), s); }
void Ad::_setDisplayFotter(int s) { placeAt(*this, &Ad::_set, fotterRect(true), s); }
void Ad::_setOnlyDisplayFotter(int s) { placeAt(*this, &Ad::_setOnly, fotterRect(true), s); }
void Ad::_setDisplayBanner(int y, int s) { placeAt(*this, &Ad::_set, bannerRect(y), s); }
void Ad::_setOnlyDisplayBanner(int y, int s) { placeAt(*this, &Ad::_setOnly, bannerRect(y), s); }

// --- showing ---

void Ad::show() { webView->setViewport({double(adX), double(adY), double(adW), double(adH)}); }
// x and size stay as placed, so the page keeps its layout while hidden.
void Ad::park() { webView->setViewport({double(adX), -1000, double(adW), double(adH)}); }
void Ad::reportOK() { oya->callBackAdOK(AdNo); }
void Ad::reportNG() { oya->callBackAdNG(AdNo); }

void Ad::load() {
  // No server: the slot stays as it is, nothing loaded and nothing reported shown.
  if (adUrl.empty()) return;
  // Count and flags are cleared before the view is asked to load, so that a result reported during
  // the call is not overwritten.
  timerCnt = 0;
  ngFlg = 0;
  compFlg = 0;
  adUrl_ram = adUrl + "&xram=" + std::to_string(oya->myUtil().xGetRandom(1, 1000));
  // Set ahead of the load so that a location event for this very address compares equal and is not
  // taken for a tap.
  location_ = adUrl_ram;
  try {
    webView->load(adUrl_ram);
  } catch (...) {
    // A view that refuses the load at once has failed it.
    park();
    reportNG();
    ngFlg = 1;
  }
}

void Ad::_reload() { load(); }

void Ad::_changeURl(const std::string& url) {
  // An empty address is stored too; load() then returns early and the present page stays.
  adUrl = url;
  load();
}

// --- the scenes' and the shell's calls ---

void Ad::_start() {
  StartFlg = 1;
  // A finished page is shown without loading again. One still loading matches neither branch and
  // is left to onComplete().
  if (ngFlg == 0 && compFlg == 1) {
    show();
    reportOK();
  } else if (ngFlg == 1 || ngFlg == 99) {
    _reload();
  }
  if (reload_sec > 0 && timerFlg == 0) {
    // Drops the connection to any earlier timer before that timer is replaced.
    tick_.disconnect();
    timer = std::make_unique<platform::Timer>(stage->timers(), 1000, 0);
    tick_ = timer->onTimer.connect([this] { onTick(); });
    timer->start();
    timerFlg = 1;
  }
}

void Ad::_stop() {
  // The timer and the page are left alone, so a later _start() can show a completed page at once.
  StartFlg = 0;
  reportNG();
  park();
}

void Ad::_chudan() {
  // StartFlg is kept, which is how _onActive() knows the slot should return. Clearing timerFlg
  // also makes a page that completes meanwhile stay parked.
  park();
  reportNG();
  if (timerFlg == 1 && timer) {
    timer->stop();
    timerFlg = 0;
  }
}

void Ad::_onActive() {
  if (StartFlg == 1 && compFlg == 1 && ngFlg == 0) {
    show();
    reportOK();
  } else if (StartFlg == 1 && ngFlg == 1) {
    _reload();
  }
  if (StartFlg == 1 && timerFlg == 0) {
    // An existing timer still has its handler and timerCnt was not reset, so counting goes on from
    // where it stopped.
    if (timer) {
      timer->start();
      timerFlg = 1;
    } else if (reload_sec > 0) {
      timer = std::make_unique<platform::Timer>(stage->timers(), 1000, 0);
      tick_ = timer->onTimer.connect([this] { onTick(); });
      timer->start();
      timerFlg = 1;
    }
  }
}

// --- the view's events ---

void Ad::onComplete(const std::string& title) {
  // A completion after a failure must not revive the slot; only load() clears ngFlg, and the
  // failure has already been reported.
  if (ngFlg == 1) {
    park();
    return;
  }
  if (isErrorTitle(title)) {
    ngFlg = 1;
    park();
    reportNG();
    return;
  }
  ngFlg = 0;
  compFlg = 1;
  // compFlg is already 1 here, so a page that completes while stopped or suspended is parked now
  // and shown by the next _start() or _onActive().
  if (StartFlg == 1 && timerFlg == 1) {
    show();
    reportOK();
  } else {
    park();
    reportNG();
  }
}

void Ad::onError() {
  // compFlg may still be 1 from an earlier completion, which is why showing tests ngFlg as well.
  // The retry comes from onTick(), _start(), _onActive() or _set().
  ngFlg = 1;
  park();
  reportNG();
}

void Ad::onTick() {
  if (oya->play().chudanFlg == 1) return;
  ++timerCnt;
  // With reload_sec at 30 the thirtieth counted tick loads, and load() sets the count back to 0.
  // After a failure reload_sec_ng is the limit instead.
  if (timerCnt < (ngFlg == 1 ? reload_sec_ng : reload_sec)) return;
  // A stopped slot keeps its count high, so the first tick after a new start reloads.
  if (StartFlg == 0) return;
  // The view stays where it is: a shown ad is replaced in place.
  load();
}

void Ad::onLocationChanging(const std::string& location, bool byUser, bool& allow) {
  const auto& settings = oya->platform().settings;
  // An empty setting must be ruled out first, since find() reports an empty string as present in
  // any address.
  auto holds = [&](const std::string& part) { return !part.empty() && location.find(part) != std::string::npos; };
  // An address with the network's fragment stays in the view, unless it also contains one of the
  // roots; then the tap test decides.
  bool ownRedirect = holds(settings.adNetworkFragment);
  for (const auto& root : settings.adNetworkRoots)
    if (holds(root)) ownRedirect = false;
  if (!ownRedirect && isLinkTap(location_, location, adUrl, adUrl_ram, compFlg, byUser)) {
    // A tap on the ad: the game stays, the link opens in the browser.
    allow = false;
    // location_ is left unchanged, so the next tap is judged from the ad's page again.
    oya->myUtil().webOpen(location);
    return;
  }
  // Anything else, a move the page made by itself included, goes on inside the view.
  allow = true;
  // Once this differs from adUrl_ram, isLinkTap() is false and later taps stay inside the view
  // until the next load().
  location_ = location;
}

std::optional<platform::FieldValue> Ad::field(std::string_view name) const {
  // Built once and shared by all slots. The view entries read the live viewport, so viewY is -1000
  // while parked although adY keeps the placed value.
  static const platform::FieldTable<Ad> table{{
      {"adUrl", &Ad::adUrl},
      {"adUrl_ram", &Ad::adUrl_ram},
      {"ngFlg", &Ad::ngFlg},
      {"compFlg", &Ad::compFlg},
      {"StartFlg", &Ad::StartFlg},
      {"timerFlg", &Ad::timerFlg},
      {"timerCnt", &Ad::timerCnt},
      {"reload_sec", &Ad::reload_sec},
      {"adX", &Ad::adX},
      {"adY", &Ad::adY},
      {"adW", &Ad::adW},
      {"adH", &Ad::adH},
      {"setFlg", &Ad::setFlg},
      {"AdNo", &Ad::AdNo},
      {"viewX", [](const Ad& a) { return platform::FieldValue{a.webView->viewport().x}; }},
      {"viewY", [](const Ad& a) { return platform::FieldValue{a.webView->viewport().y}; }},
      {"viewW", [](const Ad& a) { return platform::FieldValue{a.webView->viewport().width}; }},
      {"viewH", [](const Ad& a) { return platform::FieldValue{a.webView->viewport().height}; }},
  }};
  return table.find(*this, name);
}

}  // namespace murko
