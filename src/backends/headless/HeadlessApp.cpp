/*
 * Builds a whole platform from simulated services and steps it by hand. The constructor wires the
 * services through the session's seam into one Platform; after that, frame() and sleep() tell the
 * session of each step, move the clock and run the game's work.
 */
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
  facts.keyboard = o.keyboard;
  return facts;
}

}  // namespace

// Members are built in the header's order, so options comes first for the others to read, and
// clock exists before the timers that ask it the time.
HeadlessApp::HeadlessApp(HeadlessOptions opts)
    : options(std::move(opts)),
      clock(options.clockMs),
      random(options.seed),
      timers([this] { return clock.sinceStartMs(); }),
      stage(timers, 24),
      assets(platform::AssetLibrary::locate(options.assetsDir)),
      sound(assets, clock),
      notifications(options.pushToken),
      session_(options.session ? options.session : &offSession_) {
  recordingHttp.forwardTo(options.http);
  seam_ = std::make_unique<platform::session::SessionServices>(*session_, sound, recordingHttp, webViews, urls,
                                                               notifications);
  platform_ = std::make_unique<platform::Platform>(platform::Platform{
      stage, assets, seam_->gameSound(), seam_->gameHttp(), seam_->gameUrls(), seam_->gameWebViews(), clock, random,
      lifecycle, seam_->gameNotifications(), factsOf(options), options.settings, options.openStore});
  // With no store factory given, every open makes a new, empty MemoryStore, so nothing is carried
  // from one open to the next.
  if (!platform_->openStore) {
    platform_->openStore = [](const std::string&) { return std::make_unique<platform::MemoryStore>(); };
  }
  session_->observe(stage, lifecycle);
}

HeadlessApp::~HeadlessApp() {
  // The game goes first, while every service it uses is still there.
  platform::DeferFrees last(stage);
  stage.removeAllChildren();
}

void HeadlessApp::frame(double ms, double wallMs) {
  session_->stepped(ms, wallMs, kFrameMs);
  clock.advance(ms, wallMs);
  platform::runFrame(*platform_);
  session_->stepEnded();
}

// Due timers run here, but the session hears slept() and gets no stepEnded().
void HeadlessApp::sleep(double ms) {
  session_->slept(ms);
  clock.advance(ms);
  platform::runTimers(*platform_);
}

}  // namespace headless
