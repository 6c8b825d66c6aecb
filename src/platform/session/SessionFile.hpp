#pragma once
#include <cstdint>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::session {

// A session file: everything that came into the game from outside during one
// run, in order, each line with the frame it came in. Played back on the
// headless backend it gives the same game again. The format is in
// docs/driver.md; kVersion changes whenever it does. Format 1 lacks only the
// between-frames marker of format 2, so its files play as they always did.
inline constexpr int kVersion = 2;
inline constexpr int kOldestVersion = 1;
inline constexpr const char* kMagic = "murko-session";

// What one file may hold: nearly five days of play, in lines and bytes that
// memory holds with ease. The writer ends its file before it passes them, so
// a file it wrote always plays; a file beyond them is refused unread.
inline constexpr long kMaxFrames = 10'000'000;
inline constexpr long kMaxLines = 1'000'000;
inline constexpr long kMaxBytes = 32L << 20;
struct Limits {
  long frames = kMaxFrames;
  long lines = kMaxLines;
  long bytes = kMaxBytes;
};

// What the run was launched with.
struct Header {
  std::string gameVersion;
  int screenWidth = 640, screenHeight = 960;
  std::string os = "Linux", manufacturer = "Linux";
  std::string descriptor;
  std::uint64_t seed = 1;
  double clockMs = 0;  // the wall clock at launch
  std::string server, pushServer;
  std::string adNetworkFragment, adNetworkOverlayFragment;
  std::vector<std::string> adNetworkRoots;
  bool notificationsSupported = false;
  std::vector<std::string> notificationStyles;
  std::map<std::string, double> record;  // the save record at launch
};

// One line after the header. `frame` counts the steps run before it; a
// "step" line is the step that makes its frame.
struct Event {
  long frame = 0;
  std::string kind;               // step steps sleep press release move key activate deactivate exit
                                  // sound http web can-open open token token-error between
  std::vector<std::string> args;  // decoded
  int line = 0;                   // in the file, for messages
  long count = 1;                 // a run of plain steps ("steps"): how many
};

struct SessionFile {
  Header header;
  std::vector<Event> events;
  // No end line: the run was killed or crashed. Such a file is played up to
  // its last whole line; `tornLine` says a cut-off last line was left out.
  bool ended = true;
  bool tornLine = false;
  long frames = 0;  // steps in the file
};

// Reads and checks the whole file before anything is played: a file of
// another version or a damaged one gives nullopt and a message saying why.
// A file without its end line is checked line by line as far as it goes.
std::optional<SessionFile> load(const std::string& path, std::string& error, const Limits& limits = {});
// The same checks on a file's text; `path` names it in the messages.
std::optional<SessionFile> parse(const std::string& text, const std::string& path, std::string& error,
                                 const Limits& limits = {});

// What to tell a person replaying a file that did not end; empty for one that did.
std::string unendedNote(const std::string& path, const SessionFile& file);

// Writes a session as it happens. Every line is handed to the system as it is
// written, so a run that is killed or crashes leaves all it wrote, up to the
// input it was handling. The last line, written by finish(), holds the count
// of lines and a checksum of all that came before, so an altered file is
// refused on replay and a cut one is known as such.
class SessionWriter {
 public:
  static std::unique_ptr<SessionWriter> open(const std::string& path, const Header& header, std::string& error,
                                             const Limits& limits = {});
  ~SessionWriter();
  void event(long frame, const std::string& kind, const std::vector<std::string>& args = {});
  void finish();
  void flush();
  // A line did not fit in the limits: the file was ended before it, and
  // nothing more is written.
  bool full() const { return full_; }
  const Limits& limits() const { return limits_; }

 private:
  SessionWriter() = default;
  void put(const std::string& line);
  Limits limits_;
  long bytes_ = 0;
  bool full_ = false;
  std::ofstream out_;
  std::uint64_t hash_ = 1469598103934665603ull;
  long lines_ = 0;
  bool finished_ = false;
  bool holding_ = true;  // the header goes out as one write, with its begin line
};

// Words with spaces, escapes and control characters are written %XX-escaped.
std::string encode(const std::string& word);
// Numbers in the shortest text that reads back as the same double.
std::string number(double v);

}  // namespace platform::session
