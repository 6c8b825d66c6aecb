#pragma once
#include <memory>
#include <optional>
#include <string>

#include "overlays/AdZengamen.hpp"
#include "platform/display/Clip.hpp"
#include "platform/Queryable.hpp"
#include "platform/Timer.hpp"

namespace murko {

class Overlays;

// The full-screen ad: a 480 by 400 ad page over a dimmed game, with a close
// button once the page is up. Its page loads from start-up on; the shell opens
// it over the first title or area scene of a run. A page not up within 3000 ms
// of the opening is given up for that time; a failed page never shows again.
class Zengamen : public platform::Clip, public platform::Queryable, public OverlayHost {
 public:
  // Parked off the stage; Overlays adds it to the shell's display.
  Zengamen(Overlays& oya, platform::Stage& stage, const std::string& domain, int appID, const std::string& vNo);
  ~Zengamen() override;

  void _start();
  void _complete() override;
  void _error() override;
  void call_zengamen_stop(int flg);
  void _chudan();
  void _onActive();
  // Takes the overlay away for good; its object lives on, inert, until the end of the run.
  void _remove();

  platform::Clip* haikei = nullptr;
  platform::Clip* loading = nullptr;
  std::unique_ptr<AdZengamen> adZengamen;
  Overlays* oya;
  int stat = 0;  // 0 never shown, 2 the page has come up, 9 the page failed
  std::unique_ptr<platform::Timer> timer;
  int timerFlg = 0;

  std::optional<platform::FieldValue> field(std::string_view name) const override;
  const platform::Queryable* member(std::string_view name) const override;

 private:
  void park();
  void disarmTimer();
  void onAbort();

  platform::Stage& stage_;
  platform::Connection closePress_;
  platform::Connection abort_;
};

}  // namespace murko
