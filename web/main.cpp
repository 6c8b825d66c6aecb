// The browser's murko: the game on the web backend.
#include "backends/web/WebApp.hpp"
#include "shell/Main.hpp"

int main() {
  return web::runWeb([](platform::Platform& platform) -> std::unique_ptr<platform::Clip> {
    return std::make_unique<murko::Main>(platform);
  });
}
