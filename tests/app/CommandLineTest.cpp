#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace {

struct Ran {
  int code = -1;
  std::string out;
};

Ran run(const std::string& args) {
  std::string cmd = std::string("\"") + MURKO_BINARY + "\" " + args + " 2>&1";
  Ran r;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) r.out.append(buf, n);
  int status = pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

}  // namespace

// A mistake on the command line gets the one line that names it and where to
// look, as Linux programs do, not the whole usage.
TEST(CommandLine, AWrongOptionIsNamedInOneLineWithAPointerToHelp) {
  struct Case {
    const char* args;
    const char* first;
  };
  for (Case c : {Case{"--x", "murko: unknown option --x"}, Case{"--screen", "murko: --screen needs WxH, e.g. 640x1136"},
                 Case{"--seed -1", "murko: --seed needs a whole number"}}) {
    SCOPED_TRACE(c.args);
    Ran r = run(c.args);
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.out, std::string(c.first) + "\nTry 'murko --help'.\n");
  }
  Ran help = run("--help");
  EXPECT_EQ(help.code, 0);
  EXPECT_NE(help.out.find("--windowed"), std::string::npos);
}
