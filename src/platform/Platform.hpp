#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/AssetLibrary.hpp"
#include "platform/record/KeyValueStore.hpp"
#include "platform/Services.hpp"
#include "platform/audio/SoundService.hpp"
#include "platform/display/Stage.hpp"

namespace platform {

// Where the maker's servers are. Empty: the game sends nothing.
struct Settings {
  std::string server;  // e.g. "http://example.org" (scheme and host, no path)
  std::string pushServer;
  // The ad network behind the ad pages: a page moving to an address that holds
  // this fragment, but none of the network's root addresses, is one of its own
  // redirects and stays inside the ad. Empty: no address is treated so.
  std::string adNetworkFragment;
  std::vector<std::string> adNetworkRoots;  // its site, plain and secure
  // The same for the full-screen ad and the own-apps page, which go through
  // another host of the network.
  std::string adNetworkOverlayFragment;
};

// Every service the game may use, as a backend provides them. The game keeps
// references only; the backend owns the services and outlives the game.
struct Platform {
  Stage& stage;
  AssetLibrary& assets;
  SoundService& sound;
  HttpClient& http;
  UrlOpener& urls;
  WebViews& webViews;
  Clock& clock;
  Random& random;
  Lifecycle& lifecycle;
  Notifications& notifications;
  DeviceFacts device;
  Settings settings;
  // Opens the persistent record of that name (the same one across runs).
  std::function<std::unique_ptr<KeyValueStore>(const std::string&)> openStore;
};

}  // namespace platform
