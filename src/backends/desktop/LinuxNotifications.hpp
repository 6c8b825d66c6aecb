#pragma once
#include "platform/Services.hpp"

namespace desktop {

// Remote notifications do not exist on the Linux desktop: nothing is
// supported and subscribing does nothing.
class LinuxNotifications : public platform::Notifications {
 public:
  bool supported() const override { return false; }
  std::vector<std::string> supportedStyles() const override { return {}; }
  void subscribe(const std::vector<std::string>&) override {}
};

}  // namespace desktop
