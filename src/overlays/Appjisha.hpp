#pragma once
#include <memory>
#include <optional>
#include <string>

#include "overlays/AdAppJisha.hpp"
#include "platform/display/Clip.hpp"
#include "platform/Queryable.hpp"

namespace murko {

class Overlays;

// The page of the maker's other apps, nearly as large as the display, with a
// caption and a close button. A scene's recommendation button pauses the small
// ads (Overlays) and opens it; closing or a failed page releases them.
class Appjisha : public platform::Clip, public platform::Queryable, public OverlayHost {
 public:
  // Fitted to the display and parked off the stage; nothing is loaded yet.
  Appjisha(Overlays& oya, platform::Stage& stage, const std::string& domain, int appID, const std::string& vNo);
  ~Appjisha() override;

  void _start();
  void _complete() override;
  void _error() override;
  void call_stop(int flg);
  void _chudan();
  void _onActive();
  void _remove();

  platform::Clip* _in = nullptr;
  platform::Clip* close_btn = nullptr;
  platform::Clip* moji = nullptr;
  platform::Clip* loading = nullptr;
  std::unique_ptr<AdAppJisha> adZengamen;
  Overlays* oya;
  int stat = 0;  // 0 never shown, 2 the page has come up, 9 the page failed
  int displayWidth = 640;
  int displaynHeight = 960;

  std::optional<platform::FieldValue> field(std::string_view name) const override;
  const platform::Queryable* member(std::string_view name) const override;

 private:
  void park();
  platform::Connection closePress_;
};

}  // namespace murko
