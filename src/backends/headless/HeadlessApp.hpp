#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "backends/headless/ManualClock.hpp"
#include "backends/headless/RecordingHttp.hpp"
#include "backends/headless/RecordingServices.hpp"
#include "backends/headless/SeededRandom.hpp"
#include "platform/Platform.hpp"
#include "platform/audio/TimedSound.hpp"
#include "platform/session/Session.hpp"

namespace headless {

struct HeadlessOptions {
  std::string assetsDir;
  int screenWidth = 640;
  int screenHeight = 960;
  std::string os = "Linux";
  std::string manufacturer = "Linux";
  std::string descriptor;
  bool keyboard = true;
  std::string pushToken;
  double clockMs = 1893456000000.0;  // 2030-01-01 00:00 UTC unless a script says otherwise
  std::uint64_t seed = 1;
  platform::Settings settings;
  std::function<std::unique_ptr<platform::KeyValueStore>(const std::string&)> openStore;
  // A real client the recording one passes requests on to (when a server is set).
  platform::HttpClient* http = nullptr;
  // Records what comes in, or plays a session file back; none: neither.
  platform::session::Session* session = nullptr;
};

// The whole platform without a window: a manual clock of 1000/24 ms a frame, a
// seeded random source, sounds that only keep time, recorded requests. The
// game runs on it exactly as on the desktop.
class HeadlessApp {
 public:
  static constexpr double kFrameMs = 1000.0 / 24.0;

  explicit HeadlessApp(HeadlessOptions options);
  ~HeadlessApp();
  HeadlessApp(const HeadlessApp&) = delete;
  HeadlessApp& operator=(const HeadlessApp&) = delete;

  platform::Platform& platform() { return *platform_; }
  // One frame: the clock moves, then platform::runFrame. A replayed frame
  // may last otherwise, and the wall clock move more than the runtime's.
  void frame() { frame(kFrameMs, kFrameMs); }
  void frame(double ms, double wallMs);
  // Wall clock and runtime clock move on; no frame runs.
  void sleep(double ms);

  const HeadlessOptions options;
  ManualClock clock;
  SeededRandom random;
  platform::TimerQueue timers;
  platform::Stage stage;
  platform::AssetLibrary assets;
  platform::TimedSound sound;
  RecordingHttp recordingHttp;
  RecordingUrlOpener urls;
  RecordingWebViews webViews;
  HeadlessLifecycle lifecycle;
  HeadlessNotifications notifications;

  platform::session::Session& session() { return *session_; }
  // What the game sees of the services: they pass the session's seam.
  platform::session::SessionServices& seam() { return *seam_; }

 private:
  platform::session::Session offSession_;
  platform::session::Session* session_;
  std::unique_ptr<platform::session::SessionServices> seam_;
  std::unique_ptr<platform::Platform> platform_;
};

}  // namespace headless
