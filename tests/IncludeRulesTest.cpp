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
    {"scenes", {"platform", "tables", "common", "services", "overlays", "scenes", "shell"}},
    {"shell", {"platform", "tables", "common", "services", "overlays", "scenes", "shell"}},
};

// Upward includes of today, each to go when the shell is reached through a
// narrower interface. The list must stay exact: a fixed one is taken off it.
const std::set<std::string> kKnownUpward = {
    "common/Ad.cpp -> shell/Main.hpp",
    "overlays/Appjisha.cpp -> shell/Main.hpp",
    "overlays/OverlayWebView.cpp -> shell/Main.hpp",
    "overlays/Zengamen.cpp -> shell/Main.hpp",
};

}  // namespace

TEST(IncludeRules, EachLayerIncludesOnlyFromTheLayersBelowIt) {
  const fs::path src = fs::path(MURKO_SOURCE_ASSETS).parent_path() / "src";
  const std::regex include(R"re(^\s*#\s*include\s*"([a-z]+)/([^"]+)")re");
  std::set<std::string> upward;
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
      if (allowed->second.count(m[1].str())) continue;
      const std::string edge = rel + " -> " + to;
      if (kKnownUpward.count(edge)) upward.insert(edge);
      else ADD_FAILURE() << edge << ": " << layer << " may not include from " << m[1].str();
    }
  }
  EXPECT_GT(files, 100);
  EXPECT_EQ(upward, kKnownUpward) << "an upward include listed here is gone: take it off the list";
}
