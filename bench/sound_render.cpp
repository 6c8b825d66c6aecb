// Renders every sound recipe and reports how long synthesis takes per second
// of audio, against the floor of filling the same buffer with a plain sine.
// With a folder as argument it also writes each sound there as a WAV file, so
// the sounds can be listened to:  bench_sound_render out/
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/audio/SoundRecipe.hpp"

namespace fs = std::filesystem;

namespace {

// Times the synthesis of each JSON recipe in the assets' sounds folder and sets it against filling
// a buffer of the same size with a sine. For each recipe main renders several times, keeps the
// last buffer, runs the floor at that buffer's size, finds the peak and prints a row; with a
// folder argument the same buffer is written as a 16-bit stereo WAV. A failed load or write is
// counted and makes the exit code 1, while the loop goes on to the next sound.
constexpr int kRate = 44100;
// Odd, so that the sorted times have one middle element: index 2 of 5.
constexpr int kRuns = 5;

template <class F>
double medianMs(F&& work) {
  std::vector<double> times;
  for (int i = 0; i < kRuns; ++i) {
    auto begin = std::chrono::steady_clock::now();
    work();
    times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count());
  }
  std::sort(times.begin(), times.end());
  return times[kRuns / 2];
}

// The cheapest honest synthesis: one sine per frame into a stereo buffer.
std::vector<float> plainSine(std::size_t samples) {
  std::vector<float> out(samples);
  double phase = 0;
  for (std::size_t i = 0; i + 1 < samples; i += 2) {
    auto s = static_cast<float>(0.3 * std::sin(phase));
    out[i] = out[i + 1] = s;
    phase += 6.283185307179586 * 440.0 / kRate;
  }
  return out;
}

// Low byte first whatever the host's byte order, as WAV wants: 0x1234 goes out as 34 12. put32
// builds on this by sending its low half first.
void put16(std::ofstream& out, std::uint16_t v) {
  char b[2] = {static_cast<char>(v & 0xff), static_cast<char>(v >> 8)};
  out.write(b, 2);
}
void put32(std::ofstream& out, std::uint32_t v) {
  put16(out, static_cast<std::uint16_t>(v & 0xffff));
  put16(out, static_cast<std::uint16_t>(v >> 16));
}

bool writeWav(const fs::path& path, const std::vector<float>& samples) {
  std::ofstream out(path, std::ios::binary);
  if (!out) return false;
  auto bytes = static_cast<std::uint32_t>(samples.size() * 2);
  out.write("RIFF", 4);
  // The RIFF size leaves out the first 8 bytes of the file: 44 bytes of header less 8 is 36.
  put32(out, 36 + bytes);
  out.write("WAVEfmt ", 8);
  put32(out, 16);
  put16(out, 1);  // PCM
  put16(out, 2);
  put32(out, kRate);
  // Bytes a second: 44100 frames of two 2-byte channels, 176400.
  put32(out, kRate * 4);
  put16(out, 4);
  put16(out, 16);
  out.write("data", 4);
  put32(out, bytes);
  for (float s : samples) {
    // Clamped before scaling, since a sample of 2.0 would become 65534 and wrap to -2 in 16 bits;
    // here it stays at 32767.
    long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
    put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
  }
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  fs::path sounds = fs::path(MURKO_SOURCE_ASSETS) / "sounds";
  fs::path wavDir;
  if (argc > 1) {
    wavDir = argv[1];
    std::error_code ec;
    fs::create_directories(wavDir, ec);
    if (ec) {
      std::fprintf(stderr, "cannot create %s: %s\n", argv[1], ec.message().c_str());
      return 1;
    }
  }

  std::vector<fs::path> files;
  for (auto& entry : fs::directory_iterator(sounds))
    if (entry.path().extension() == ".json") files.push_back(entry.path());
  // Directory order is unspecified; sorting keeps the rows of two runs comparable.
  std::sort(files.begin(), files.end());

  std::printf("%-16s %9s %12s %12s %8s %7s\n", "sound", "length_ms", "ms_per_s", "floor_ms/s", "ratio", "peak");
  int failures = 0;
  double totalRender = 0, totalFloor = 0;
  for (auto& file : files) {
    std::string error;
    auto recipe = platform::SoundRecipe::load(file.string(), &error);
    if (!recipe) {
      std::fprintf(stderr, "%s\n", error.c_str());
      ++failures;
      continue;
    }
    std::vector<float> samples;
    double renderMs = medianMs([&] { samples = recipe->render(kRate); });
    double floorMs = medianMs([&] {
      auto sine = plainSine(samples.size());
      // Makes the compiler assume the buffer is read, so that it cannot drop the sine loop as
      // unused work.
      asm volatile("" : : "r"(sine.data()) : "memory");
    });
    double seconds = recipe->lengthMs() / 1000.0;
    float peak = 0;
    for (float s : samples) peak = std::max(peak, std::fabs(s));
    totalRender += renderMs;
    totalFloor += floorMs;
    std::printf("%-16s %9.0f %12.3f %12.3f %8.1f %7.3f\n", file.stem().c_str(), recipe->lengthMs(), renderMs / seconds,
                floorMs / seconds, floorMs > 0 ? renderMs / floorMs : 0.0, peak);
    if (!wavDir.empty() && !writeWav(wavDir / (file.stem().string() + ".wav"), samples)) {
      std::fprintf(stderr, "cannot write %s\n", (wavDir / (file.stem().string() + ".wav")).c_str());
      ++failures;
    }
  }
  std::printf("all: %.1f ms to render, %.1f ms floor, ratio %.1f\n", totalRender, totalFloor,
              totalFloor > 0 ? totalRender / totalFloor : 0.0);
  return failures == 0 ? 0 : 1;
}
