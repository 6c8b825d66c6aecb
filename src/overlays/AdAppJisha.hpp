#pragma once
#include "overlays/OverlayWebView.hpp"

namespace murko {

// The own-apps page: it asks the server for a page of its own size and loads
// only when the overlay is opened.
class AdAppJisha : public OverlayWebView {
 public:
  AdAppJisha(OverlayHost& oya2, Overlays& oya, platform::Stage& stage, const std::string& domain, int appID,
             const std::string& vNo, int width, int height);
  // Takes the rectangle of the page area, in the overlay's coordinates.
  void _set(int x, int y, int width, int height);
};

}  // namespace murko
