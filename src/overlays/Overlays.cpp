/*
 * Joins the overlays to the rest of the game: it builds them into the layer and turns their
 * reports into pausing or resuming the small ad slots. The own-apps page also raises osusumeFlg
 * while it is open. The layer owns the overlays and the pointers here merely refer to them, until
 * a retired one moves into retired_.
 */
#include "overlays/Overlays.hpp"

#include "common/AdSlots.hpp"
#include "common/PlayState.hpp"
#include "overlays/Appjisha.hpp"
#include "overlays/OpenerNotice.hpp"
#include "overlays/Zengamen.hpp"

namespace murko {

Overlays::Overlays(platform::Clip& layer, platform::Platform& platform, MyUtil& myUtil, SoundDirector& sound,
                   const VisibleArea& visibleArea, AdSlots& ads, PlayState& play)
    : layer_(layer),
      platform_(platform),
      myUtil_(myUtil),
      sound_(sound),
      visibleArea_(visibleArea),
      ads_(ads),
      play_(play) {}

Overlays::~Overlays() = default;

void Overlays::addZengamen(const std::string& domain, int appID, const std::string& vNo) {
  ad_zengamen = &layer_.add(std::make_unique<Zengamen>(*this, platform_.stage, domain, appID, vNo));
}

void Overlays::addAppjisha(const std::string& domain, int appID, const std::string& vNo) {
  ad_appJisha = &layer_.add(std::make_unique<Appjisha>(*this, platform_.stage, domain, appID, vNo));
}

void Overlays::showOpenerNotice() {
  if (!openerNotice) openerNotice = &layer_.add(std::make_unique<OpenerNotice>(platform_.stage));
  openerNotice->show();
}

void Overlays::call_zengamen_ok() { ads_.ad_chudan_all(); }
void Overlays::call_zengamen_ng() { ads_.ad_active_all(); }
void Overlays::call_zengamen_stop(int) { ads_.ad_active_all(); }

void Overlays::openOwnApps() {
  play_.osusumeFlg = 1;
  call_appJisha_start();
  if (ad_appJisha) ad_appJisha->_start();
}

void Overlays::call_appJisha_start() {
  ads_.ad_chudan_all();
  play_.osusumeFlg = 1;
}

void Overlays::call_appJisha_stop(int) {
  ads_.ad_active_all();
  play_.osusumeFlg = 0;
}

// The removed clip is kept instead of destroyed because an overlay can call this from its own
// method and go on using its members afterwards, as Zengamen::_remove() does. A clip without a
// parent is left alone.
void Overlays::retireOverlay(platform::Clip& overlay) {
  if (auto* p = overlay.parent()) retired_.push_back(p->removeChild(overlay));
}

}  // namespace murko
