#pragma once
#include <memory>
#include <vector>

#include "platform/Services.hpp"

namespace desktop {

// Web views on the desktop. SDL has no embedded browser, and bringing one in
// (a WebKit or Chromium widget beside the SDL window) would be a second UI
// toolkit for the ad pages alone. So every load fails: the view reports
// onError on the next pump(), never from inside load(), and the game hides it
// as it does any ad page that cannot be shown.
class NullWebViews : public platform::WebViews {
 public:
  NullWebViews();
  ~NullWebViews() override;
  NullWebViews(const NullWebViews&) = delete;
  NullWebViews& operator=(const NullWebViews&) = delete;

  std::unique_ptr<platform::WebView> create() override;
  // Reports the failure of every load since the last call. Once a frame.
  void pump() override;

  struct Registry;

 private:
  std::shared_ptr<Registry> registry_;
};

}  // namespace desktop
