#include "backends/headless/HeadlessApp.hpp"

namespace headless {

namespace {

platform::DeviceFacts factsOf(const HeadlessOptions& o) {
  platform::DeviceFacts facts;
  facts.screenWidth = o.screenWidth;
  facts.screenHeight = o.screenHeight;
  facts.os = o.os;
  facts.manufacturer = o.manufacturer;
  facts.descriptor = o.descriptor;
  return facts;
}

}  // namespace

HeadlessApp::HeadlessApp(HeadlessOptions opts)
    : options(std::move(opts)),
      clock(options.clockMs),
      random(options.seed),
      timers([this] { return clock.sinceStartMs(); }),
      stage(timers, 24),
      assets(platform::AssetLibrary::locate(options.assetsDir)),
      sound(assets, clock),
      notifications(options.pushToken) {
  recordingHttp.forwardTo(options.http);
  platform::HttpClient& http = recordingHttp;
  platform_ = std::make_unique<platform::Platform>(platform::Platform{
      stage, assets, sound, http, urls, webViews, clock, random, lifecycle, notifications, factsOf(options),
      options.settings, options.openStore});
  if (!platform_->openStore) {
    platform_->openStore = [](const std::string&) { return std::make_unique<platform::MemoryStore>(); };
  }
}

void HeadlessApp::frame() {
  clock.advance(kFrameMs);
  timers.advance();
  sound.pump();
  platform_->http.pump();
  notifications.pump();
  stage.tick();
}

void HeadlessApp::sleep(double ms) {
  clock.advance(ms);
  timers.advance();
}

}  // namespace headless
