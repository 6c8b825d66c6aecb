#pragma once
#include <functional>
#include <memory>

#include "platform/display/Clip.hpp"
#include "platform/Platform.hpp"

namespace web {

using MakeGame = std::function<std::unique_ptr<platform::Clip>(platform::Platform&)>;

// Runs the game in the browser page: sets it up on the page's canvas and hands
// the frames to the browser's animation frame. Returns at once (0), the game
// living on as long as the page; non-zero when it cannot start.
int runWeb(const MakeGame& makeGame);

}  // namespace web
