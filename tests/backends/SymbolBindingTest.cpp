// Which code the libraries linked into the game run. A library that has its own
// copy of a standard template (the web engine's std::shared_ptr code) binds
// to the game's copy when the game exports one; in the sanitizer build that
// copy checks the vptr of the library's objects, and a library built without
// RTTI fails the check, now and then, on whichever path reaches it.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <sstream>
#include <string>

namespace {

std::string output(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buf[4096];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    pclose(p);
  }
  return out;
}

}  // namespace

TEST(GameBinary, TheLibrariesLinkedInRunNoneOfTheGamesCode) {
#ifndef MURKO_WEB_ENGINE_BUILT_IN
  GTEST_SKIP() << "the engine is a module here, opened by the game";
#endif
  const std::string game = MURKO_BINARY;
  // The game's own functions in its dynamic symbol table.
  std::set<std::string> code;
  std::istringstream symbols(output("nm -D --defined-only '" + game + "'"));
  std::string address, type, name;
  while (symbols >> address >> type >> name)
    if (type == "T" || type == "W" || type == "t" || type == "w") code.insert(name);
  ASSERT_FALSE(code.empty()) << "nm found no symbols in " << game;
  // What the dynamic loader binds, for every library, as the game starts.
  std::string bindings = output("LD_DEBUG=bindings '" + game + "' --help 2>&1 >/dev/null");
  ASSERT_NE(bindings.find("binding file"), std::string::npos) << bindings.substr(0, 2000);
  std::istringstream lines(bindings);
  std::string line, wrong;
  const std::string to = " to " + game + " [";
  while (std::getline(lines, line)) {
    auto at = line.find(to);
    if (at == std::string::npos || line.find("binding file " + game + " ") != std::string::npos) continue;
    auto open = line.find('`'), close = line.rfind('\'');
    if (open == std::string::npos || close == std::string::npos || close <= open) continue;
    std::string symbol = line.substr(open + 1, close - open - 1);
    if (symbol != "main" && code.count(symbol)) wrong += line.substr(line.find("binding file")) + "\n";
  }
  EXPECT_EQ(wrong, "");
}
