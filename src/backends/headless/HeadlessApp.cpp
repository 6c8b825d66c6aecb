#include "backends/headless/HeadlessApp.hpp"

#include "platform/Frame.hpp"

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

HeadlessApp::~HeadlessApp() {
  // The game goes first, while every service it uses is still there.
  platform::DeferFrees last(stage);
  stage.removeAllChildren();
}

void HeadlessApp::frame() {
  clock.advance(kFrameMs);
  platform::runFrame(*platform_);
}

void HeadlessApp::sleep(double ms) {
  clock.advance(ms);
  platform::runTimers(*platform_);
}

}  // namespace headless
