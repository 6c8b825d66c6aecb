#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/AssetLibrary.hpp"
#include "platform/KeyValueStore.hpp"
#include "platform/Services.hpp"
#include "platform/SoundService.hpp"
#include "platform/Stage.hpp"

namespace platform {

// Where the maker's servers are. Empty: the game sends nothing.
struct Settings {
  std::string server;      // e.g. "http://example.org" (scheme and host, no path)
  std::string pushServer;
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
