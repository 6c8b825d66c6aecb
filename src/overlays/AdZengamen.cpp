/*
 * Builds the ad page's address and hands it to OverlayWebView; the page's size is fixed here, so a
 * caller of _set gives only the position.
 */
#include "overlays/AdZengamen.hpp"

namespace murko {

namespace {

// With no domain the address is empty, not a bare path.
std::string addressOf(const std::string& domain, int appID, const std::string& vNo) {
  if (domain.empty()) return {};
  return domain + "/app_cm/300x250_disp.php?app_id=" + std::to_string(appID) + "&v_no=" + vNo;
}

}  // namespace

AdZengamen::AdZengamen(OverlayHost& oya2, Overlays& oya, platform::Stage& stage, const std::string& domain, int appID,
                       const std::string& vNo)
    : OverlayWebView(oya2, oya, stage, addressOf(domain, appID, vNo),
                     Kind{.loadsOnSet = true, .loadsOnStart = false, .stopsLoading = true}) {}

void AdZengamen::_set(int x, int y) { place(x, y, 480, 400); }

}  // namespace murko
