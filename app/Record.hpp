#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/record/KeyValueStore.hpp"

namespace app {

// Opens the persistent record `name` in `dataDir` (the user's data folder when
// empty); null, with the reason on stderr (and in *reason), when the game
// must not run.
std::unique_ptr<platform::KeyValueStore> openRecord(const std::string& dataDir, const std::string& name,
                                                    std::string* reason = nullptr);

// The game asks for its record by name; this hands it the one opened already.
std::function<std::unique_ptr<platform::KeyValueStore>(const std::string&)> handOver(
    std::unique_ptr<platform::KeyValueStore> store);

}  // namespace app
