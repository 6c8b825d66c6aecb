/*
 * Builds the footer and the four icon ads, looks them up by ad number, and hands placement, start,
 * stop, pause and resume calls on to them. Until make() has run every slot pointer is null, so the
 * calls that reach a slot test it first and do nothing without one. Reports travel the other way,
 * from a slot through the two callbacks to fanOut, and are dropped while fanOut is unset.
 */
#include "common/AdSlots.hpp"

#include "common/Ad.hpp"
#include "common/GameSettings.hpp"

namespace murko {

AdSlots::AdSlots(platform::Platform& platform, MyUtil& myUtil, const PlayState& play)
    : platform_(platform), myUtil_(myUtil), play_(play) {}

void AdSlots::make(const GameSettings& settings) {
  const std::string& domain = settings.domain;
  // `query` must begin with "&", since app_id already takes the "?": icon 2 ends in
  // "?app_id=49&icon_no=2&v_no=1.1.0".
  auto address = [&](const std::string& path, const std::string& query) {
    return domain.empty() ? std::string{} : domain + path + "?app_id=" + std::to_string(settings.appID) + query;
  };
  ad_fotter = std::make_unique<Ad>(*this, platform_.stage,
                                   address("/ad/murko/murko_fotter.php", "&v_no=" + settings.vNo), kFooter);
  ad_fotter->_setDisplayFotter(40);
  std::unique_ptr<Ad>* icons[] = {&ad_icon1, &ad_icon2, &ad_icon3, &ad_icon4};
  for (int n = 1; n <= 4; ++n) {
    std::string query = "&icon_no=" + std::to_string(n) + "&v_no=" + settings.vNo;
    *icons[n - 1] = std::make_unique<Ad>(*this, platform_.stage, address("/ad/murko/murko_icon.php", query), n);
  }
}

// fanOut is declared after the slots, so without these resets it would be destroyed before them.
AdSlots::~AdSlots() {
  // The slots report here: they go while it is still whole.
  ad_fotter.reset();
  ad_icon1.reset();
  ad_icon2.reset();
  ad_icon3.reset();
  ad_icon4.reset();
}

void AdSlots::callBackAdOK(int AdNo) {
  if (fanOut) fanOut(AdNo, true);
}
void AdSlots::callBackAdNG(int AdNo) {
  if (fanOut) fanOut(AdNo, false);
}

Ad* AdSlots::adSlot(int AdNo) const {
  switch (AdNo) {
    case 1:
      return ad_icon1.get();
    case 2:
      return ad_icon2.get();
    case 3:
      return ad_icon3.get();
    case 4:
      return ad_icon4.get();
    case kFooter:
      return ad_fotter.get();
    default:
      return nullptr;
  }
}

void AdSlots::placeIcon(int adNo, const platform::Clip& guide) {
  // The range test keeps out 10, for which adSlot would return the footer.
  Ad* slot = adNo >= 1 && adNo <= 4 ? adSlot(adNo) : nullptr;
  if (!slot) return;
  platform::Rect r = guide.bounds(nullptr);
  // The casts drop fractions, so 10.8 becomes 10. _set parks the view, so _start comes after it.
  slot->_set(int(r.x), int(r.y), int(r.width), int(r.height), 40);
  slot->_start();
}

void AdSlots::placeIcons(const platform::Clip& scene, const platform::Clip* newsViewer,
                         std::initializer_list<int> adNos) {
  for (int n : adNos) {
    std::string guideName = "icon" + std::to_string(n);
    const platform::Clip* guide = scene.find(guideName);
    if (!guide && newsViewer) guide = newsViewer->find(guideName);
    if (guide) placeIcon(n, *guide);
  }
  // Runs even when `adNos` is empty or no guide was found.
  if (ad_fotter) ad_fotter->_start();
}

void AdSlots::startAds(std::initializer_list<int> adNos) {
  for (int n : adNos)
    if (Ad* slot = adSlot(n)) slot->_start();
}

void AdSlots::stopAds(std::initializer_list<int> adNos) {
  for (int n : adNos)
    if (Ad* slot = adSlot(n)) slot->_stop();
}

void AdSlots::ad_chudan_all() {
  for (Ad* slot : {ad_fotter.get(), ad_icon1.get(), ad_icon2.get(), ad_icon3.get(), ad_icon4.get()})
    if (slot) slot->_chudan();
}

void AdSlots::ad_active_all() {
  for (Ad* slot : {ad_fotter.get(), ad_icon1.get(), ad_icon2.get(), ad_icon3.get(), ad_icon4.get()})
    if (slot) slot->_onActive();
}

}  // namespace murko
