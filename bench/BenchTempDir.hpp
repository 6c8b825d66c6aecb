#pragma once
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

// A folder of the benchmark's own, gone when it ends: benchmarks never touch
// the player's save.
struct TempDir {
  std::string path;
  TempDir() {
    path = (std::filesystem::temp_directory_path() / "murko-bench-XXXXXX").string();
    if (!::mkdtemp(path.data())) path.clear();
  }
  ~TempDir() {
    std::error_code ignored;
    if (!path.empty()) std::filesystem::remove_all(path, ignored);
  }
};
