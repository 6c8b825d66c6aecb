// Layouts are JSON files in the assets folder, which a player can point
// anywhere (--assets, MURKO_ASSETS): one is built into a clip tree from any
// text, never crashing, whatever the kinds and sizes of its values.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/AssetLibrary.hpp"

namespace {

std::string root() {
  static std::string made = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "murko-fuzz-XXXXXX").string();
    std::string dir = ::mkdtemp(pattern.data()) ? pattern : std::string("/tmp");
    std::filesystem::create_directories(dir + "/layouts");
    return dir;
  }();
  return made;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::ofstream(root() + "/layouts/Fuzzed.json", std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  platform::AssetLibrary assets(root());
  auto clip = assets.createClip("Fuzzed");
  (void)clip->bounds(nullptr);
  return 0;
}
