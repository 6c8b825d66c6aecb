#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/Clip.hpp"
#include "platform/Queryable.hpp"
#include "platform/Services.hpp"
#include "platform/Signal.hpp"
#include "platform/display/Stage.hpp"

namespace murko {

class Overlays;

// What holds an overlay's web view: told when the page has come up or failed.
class OverlayHost {
 public:
  virtual ~OverlayHost() = default;
  virtual void _complete() = 0;
  virtual void _error() = 0;
};

// Stretches an overlay's dim shape over the whole display, whatever its
// shape: the display reaches past the 640 x 960 stage by half its surplus on
// each side, and a fixed rect leaves bright strips on the widest screens.
void coverDisplay(platform::Clip& dim, int displayWidth, int displaynHeight);

// The web view of a full-screen overlay. It follows the ad slot's rules for
// loading, the title test and links opened outside, but it is hidden with an
// empty rectangle and reports to its overlay instead of the shell. The two
// kinds differ in when they load and whether a stop also stops the load.
class OverlayWebView : public platform::Queryable {
 public:
  struct Kind {
    bool loadsOnSet;    // the placement starts a load unless a good page is there
    bool loadsOnStart;  // a start without a good page starts a load
    bool stopsLoading;  // _stop and _chudan also stop a load under way
  };
  OverlayWebView(OverlayHost& oya2, Overlays& oya, platform::Stage& stage, std::string url, Kind kind);
  ~OverlayWebView() override;
  OverlayWebView(const OverlayWebView&) = delete;
  OverlayWebView& operator=(const OverlayWebView&) = delete;

  void _start();
  void _stop();
  void _chudan();
  void _onActive();

  std::unique_ptr<platform::WebView> webView;
  std::string adUrl;
  std::string adUrl_ram;
  int ngFlg = 99;  // 99 nothing good yet, 0 a good page, 1 the last load failed
  int compFlg = 0;
  int StartFlg = 0;
  int setFlg = 0;
  int adX = 0, adY = 0, adW = 0, adH = 0;
  Overlays* oya;
  OverlayHost* oya2;

  std::optional<platform::FieldValue> field(std::string_view name) const override;

 protected:
  void place(int x, int y, int width, int height);
  // Starts a load; false when the view refused it (the overlay has been told).
  bool load();
  void show();
  void hide();

 private:
  void onComplete(const std::string& title);
  void onError();
  void onLocationChanging(const std::string& location, bool byUser, bool& allow);

  Kind kind_;
  std::string location_;
  std::vector<platform::Connection> viewHandles_;
};

}  // namespace murko
