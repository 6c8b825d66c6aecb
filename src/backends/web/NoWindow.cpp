// The driver under node has no window to open: the game itself is the
// browser's (murko-web). Only --headless runs here.
#include <cstdio>

#include "backends/desktop/DesktopApp.hpp"

namespace desktop {

int runDesktop(const DesktopOptions&, const std::function<std::unique_ptr<platform::Clip>(platform::Platform&)>&) {
  std::fprintf(stderr, "murko: this build has no window; run it with --headless --script FILE\n");
  return 1;
}

// No window to show it in: the reason is on standard error already.
void showStartupError(const std::string&) {}

}  // namespace desktop
