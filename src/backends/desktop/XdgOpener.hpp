#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/Services.hpp"

namespace desktop {

// Opens web addresses in the desktop's browser through xdg-open. Only http
// and https addresses, and those of the app schemes it was given, are opened:
// anything else (file:, javascript:, a scheme of some other program) could
// make the desktop run or reveal things the game never meant to, so it is
// refused and logged.
class XdgOpener : public platform::UrlOpener {
 public:
  // Runs argv (argv[0] the program, found on PATH) without a shell; false when
  // it could not be started.
  using Spawn = std::function<bool(const std::vector<std::string>& argv)>;

  explicit XdgOpener(const std::vector<std::string>& appSchemes = {}, Spawn spawn = {});
  ~XdgOpener() override;

  bool canOpen(const std::string& url) const override;
  bool open(const std::string& url) override;
  // Whether xdg-open is on PATH (with the default spawn; a given spawn always is).
  bool available() const override;

  XdgOpener(const XdgOpener&) = delete;
  XdgOpener& operator=(const XdgOpener&) = delete;

 private:
  // The spawn used when none is given: posix_spawnp; the children are reaped
  // on later calls, never waited for.
  bool spawnChild(const std::vector<std::string>& argv);
  void reapChildren();

  std::vector<std::string> appSchemes_;
  Spawn spawn_;
  bool ownSpawn_ = false;
  std::vector<int> children_;
};

}  // namespace desktop
