// Session files come from anyone who hands one over for --replay: every byte
// of one must be read safely, and a file that passes must play within the
// limits it was checked against.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/session/SessionFile.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace ps = platform::session;
  std::string text(reinterpret_cast<const char*>(data), size);
  std::string error;
  // Small limits, so that the fuzzer reaches them.
  ps::Limits limits{.frames = 5000, .lines = 400, .bytes = 16384};
  auto file = ps::parse(text, "fuzz.session", error, limits);
  if (!file) {
    if (error.empty()) __builtin_trap();  // refused without a reason
    return 0;
  }
  long frames = 0;
  for (auto& e : file->events) {
    if (e.kind == "step") ++frames;
    if (e.kind == "steps") frames += e.count;
  }
  if (frames != file->frames || frames > limits.frames || long(file->events.size()) > limits.lines) __builtin_trap();
  (void)ps::unendedNote("fuzz.session", *file);
  return 0;
}
