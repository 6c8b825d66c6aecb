#pragma once
#include "overlays/OverlayWebView.hpp"

namespace murko {

// The full-screen ad's page, 480 by 400: it loads as soon as it is placed, and
// a stop or a pause also stops the load under way.
class AdZengamen : public OverlayWebView {
 public:
  AdZengamen(OverlayHost& oya2, Overlays& oya, platform::Stage& stage, const std::string& domain, int appID,
             const std::string& vNo);
  void _set(int x, int y);
};

}  // namespace murko
