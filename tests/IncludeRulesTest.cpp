#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>

namespace fs = std::filesystem;

namespace {

// The layers of src/ and the folders each may include from. The build
// enforces the runtime's and the backends' edges (the game links only the
// runtime); this test keeps the game's own layers in order.
const std::map<std::string, std::set<std::string>> kMayInclude = {
    {"platform", {"platform"}},
    {"backends", {"platform", "backends"}},
    {"tables", {"platform", "tables"}},
    {"common", {"platform", "tables", "common", "services"}},
    {"services", {"platform", "tables", "common", "services"}},
    {"overlays", {"platform", "tables", "common", "services", "overlays"}},
    // A scene reaches the shell through its GameContext, the Scene base and the maker buttons.
    {"scenes", {"platform", "tables", "common", "services", "overlays", "scenes", "shell"}},
    {"shell", {"platform", "tables", "common", "services", "overlays", "scenes", "shell"}},
};

}  // namespace

TEST(IncludeRules, EachLayerIncludesOnlyFromTheLayersBelowIt) {
  const fs::path src = fs::path(MURKO_SOURCE_ASSETS).parent_path() / "src";
  const std::regex include(R"re(^\s*#\s*include\s*"([a-z]+)/([^"]+)")re");
  int files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    const fs::path& p = entry.path();
    if (p.extension() != ".cpp" && p.extension() != ".hpp") continue;
    ++files;
    const std::string rel = fs::relative(p, src).generic_string();
    const std::string layer = rel.substr(0, rel.find('/'));
    auto allowed = kMayInclude.find(layer);
    ASSERT_NE(allowed, kMayInclude.end()) << rel << " lies in no layer";
    std::ifstream in(p);
    std::string line;
    std::smatch m;
    while (std::getline(in, line)) {
      if (!std::regex_search(line, m, include)) continue;
      const std::string to = m[1].str() + "/" + m[2].str();
      const std::string edge = rel + " -> " + to;
      // Main is the composition root: only the shell itself builds on it.
      if (to == "shell/Main.hpp" && layer != "shell") ADD_FAILURE() << edge << ": only the shell includes Main";
      if (!allowed->second.count(m[1].str()))
        ADD_FAILURE() << edge << ": " << layer << " may not include from " << m[1].str();
    }
  }
  EXPECT_GT(files, 100);
}
