/*
 * Builds the address of the own-apps page and hands it to OverlayWebView, with flags that put the
 * load at the start and not at the placing.
 */
#include "overlays/AdAppJisha.hpp"

namespace murko {

namespace {

// The size is written into the address at construction, so a later _set with another size moves
// the page but asks for the same one. An empty domain gives an empty address.
std::string addressOf(const std::string& domain, int appID, const std::string& vNo, int width, int height) {
  if (domain.empty()) return {};
  return domain + "/prof/index.php?app_id=" + std::to_string(appID) + "&v_no=" + vNo +
         "&width=" + std::to_string(width) + "&height=" + std::to_string(height);
}

}  // namespace

AdAppJisha::AdAppJisha(OverlayHost& oya2, Overlays& oya, platform::Stage& stage, const std::string& domain, int appID,
                       const std::string& vNo, int width, int height)
    : OverlayWebView(oya2, oya, stage, addressOf(domain, appID, vNo, width, height),
                     Kind{.loadsOnSet = false, .loadsOnStart = true, .stopsLoading = false}) {}

void AdAppJisha::_set(int x, int y, int width, int height) { place(x, y, width, height); }

}  // namespace murko
