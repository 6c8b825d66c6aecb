#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "Files.hpp"
#include "TempDir.hpp"

namespace fs = std::filesystem;

namespace {

struct Ran {
  int code = -1;
  std::string out;
};

Ran shell(const std::string& script) {
  std::string cmd = "sh -c '" + script + "' 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  Ran r;
  if (!p) return r;
  char buf[4096];
  while (size_t n = fread(buf, 1, sizeof buf, p)) r.out.append(buf, n);
  int status = pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

const std::string kGame = std::string("\"") + MURKO_BINARY + "\" --headless";

// Whether this machine lets the test make a read-only bind mount (as root,
// or as a user in a namespace of their own).
std::string mountNamespace() {
  TempDir d;
  for (const char* how : {"unshare -m", "unshare -rm"}) {
    std::string probe = std::string(how) + " sh -c \"mount --bind " + d.path() + " " + d.path() +
                        " && mount -o remount,bind,ro " + d.path() + "\" >/dev/null 2>&1";
    if (std::system(probe.c_str()) == 0) return how;
  }
  return "";
}

// One way a folder can be unwritable: how the game is run in it, or why
// this machine cannot show it.
struct Way {
  const char* what;
  // The shell words that run `game` (a command) on the data folder `dir`;
  // empty with `skip` set when the way is unavailable here.
  std::function<std::string(const std::string& dir, const std::string& game, std::string* skip)> run;
};

const std::vector<Way>& ways() {
  static const std::vector<Way> table = {
      {"a full disk at launch",
       // Every write past the file's size fails, as on a disk with no room;
       // the signal it would raise is ignored, as a full disk raises none.
       [](const std::string&, const std::string& game, std::string*) {
         return "trap \"\" XFSZ; ulimit -f 0; " + game;
       }},
      {"a read-only file system",
       [](const std::string& dir, const std::string& game, std::string* skip) -> std::string {
         static const std::string how = mountNamespace();
         if (how.empty()) {
           *skip = "no mount namespace here (neither root nor user namespaces) for a read-only bind mount";
           return "";
         }
         return how + " sh -c \"mount --bind " + dir + " " + dir + " && mount -o remount,bind,ro " + dir + " && " +
                game + "\"";
       }},
      {"a folder of mode 0500",
       [](const std::string& dir, const std::string& game, std::string* skip) -> std::string {
         if (::geteuid() != 0) return "chmod 0500 " + dir + " && " + game + "; rc=$?; chmod 0700 " + dir + "; exit $rc";
         // Root may write anywhere: the game runs as nobody, who owns the folder.
         if (std::system("command -v setpriv >/dev/null") != 0) {
           *skip = "running as root without setpriv to play as another user";
           return "";
         }
         std::string parent = fs::path(dir).parent_path().string();
         return "chmod 0711 " + parent + " && chown -R 65534:65534 " + dir + " && chmod 0500 " + dir +
                " && setpriv --reuid=65534 --regid=65534 --clear-groups " + game;
       }},
  };
  return table;
}

}  // namespace

// A folder the game cannot write to, in each of the ways a player meets
// one: the progress stored there is played (from memory), the player is told
// once that it will not be saved, and the file stays byte for byte as it was.
// A damaged record there is left where it is, and a new one played.
TEST(UnwritableRecord, TheStoredProgressIsPlayedAndTheFileNeverChanges) {
  for (const Way& way : ways()) {
    for (bool damaged : {false, true}) {
      SCOPED_TRACE(std::string(way.what) + (damaged ? ", damaged record" : ""));
      TempDir top;
      const std::string dir = top.path() + "/data", record = dir + "/murko.sqlite";
      // The record as an earlier run left it: 777 zombies, the opening seen.
      std::string seed = top.path() + "/seed.murko";
      std::ofstream(seed) << "record stock 777\nrecord storyView 1\nlaunch\nframes 2\nexit\n";
      ASSERT_EQ(shell(kGame + " --data-dir " + dir + " --script " + seed).code, 0);
      ASSERT_TRUE(fs::exists(record));
      if (damaged) {
        std::string bytes = readFile(record);
        for (size_t i = 100; i < bytes.size(); i += 7) bytes[i] = char(bytes[i] ^ 0x5a);
        std::ofstream(record, std::ios::binary | std::ios::trunc) << bytes;
      }
      const std::string before = readFile(record);
      auto filesBefore = std::distance(fs::directory_iterator(dir), fs::directory_iterator());

      std::string play = top.path() + "/play.murko";
      std::string stock = damaged ? "0" : "777";
      std::ofstream(play) << "launch\nframes 12\ntap-on start_btn\nframes 12\n"
                          << (damaged ? "" : "expect-scene Japan\nexpect-text major_data.stock_txt \"777体\"\n")
                          << "expect-record stock " << stock << "\nframes 100\ndeactivate\nactivate\nframes 5\nexit\n";
      std::string skip;
      std::string command = way.run(dir, kGame + " --data-dir " + dir + " --script " + play, &skip);
      if (command.empty()) {
        std::cout << "[  SKIPPED ] " << way.what << ": " << skip << "\n";
        continue;
      }
      Ran r = shell(command);
      EXPECT_EQ(r.code, 0) << r.out;
      const std::string notSaved = "progress will not be saved";
      EXPECT_NE(r.out.find(notSaved), std::string::npos) << r.out;
      EXPECT_EQ(r.out.find(notSaved), r.out.rfind(notSaved)) << "said once:\n" << r.out;
      EXPECT_NE(r.out.find(damaged ? "left where it is" : "with the record as it was stored"), std::string::npos)
          << r.out;
      EXPECT_EQ(r.out.find("cannot save"), std::string::npos) << r.out;

      std::system(("chmod -R u+rwX " + dir + " 2>/dev/null").c_str());
      EXPECT_TRUE(readFile(record) == before) << "the record's bytes changed";
      for (auto& e : fs::directory_iterator(dir))
        EXPECT_EQ(e.path().string().find(".corrupt"), std::string::npos) << e.path() << " was moved aside";
      EXPECT_GE(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), filesBefore);
    }
  }
}
