// Recording a movie frame of a 640x480 view, against a plain write of the
// same bytes to a file (a fixed number of frames, so the files stay small).
// Afterwards the movie is closed and walked: RIFF sizes, the frame count in
// the main header and the frame's pixels in the file; the plain file must
// hold every byte written.
#include "bench/checked_run.h"
#include "common/media/avi_file.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kFrames = 100;

fs::path scratch(const char* name) { return fs::temp_directory_path() / name; }

// A 640x480 frame of noise, so its pixels can be found again.
std::vector<std::uint8_t> pattern_frame() {
  std::vector<std::uint8_t> frame = platform::make_dib24(640, 480);
  std::mt19937 random(3);
  for (std::size_t i = sizeof(platform::DibHeader); i < frame.size(); ++i) frame[i] = static_cast<std::uint8_t>(random());
  return frame;
}

std::uint32_t u32_at(const std::string& bytes, std::size_t at) {
  std::uint32_t v = 0;
  if (at + 4 <= bytes.size()) std::memcpy(&v, bytes.data() + at, 4);
  return v;
}

// Empty if the file is an AVI of `frames` frames holding the frame's pixels.
std::string movie_fault(const fs::path& file, const std::vector<std::uint8_t>& frame, long frames) {
  std::ifstream in(file, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.size() < 64 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "AVI ") != 0) return "no AVI file";
  if (u32_at(bytes, 4) + 8 != bytes.size()) return "the RIFF size is not the file's";
  if (bytes.compare(24, 4, "avih") != 0 || u32_at(bytes, 48) != static_cast<std::uint32_t>(frames))
    return "the main header counts " + std::to_string(u32_at(bytes, 48)) + " frames, not " + std::to_string(frames);
  const std::string_view pixels(reinterpret_cast<const char*>(frame.data()) + sizeof(platform::DibHeader),
                                frame.size() - sizeof(platform::DibHeader));
  if (bytes.find(pixels) == std::string::npos) return "the frame's pixels are missing";
  return {};
}

void BM_AviAddFrame(benchmark::State& state) {
  std::vector<std::uint8_t> frame = pattern_frame();
  const fs::path file = scratch("kobu_bench.avi");
  long accepted = 0;
  {
    CAVIFile avi(file, -1, -1);
    for (auto _ : state) accepted += avi.AddFrame(frame) ? 1 : 0;
    if (!avi.Close()) bench::fail(state, "the movie was not closed");
  }
  std::string fault = accepted == state.iterations() ? movie_fault(file, frame, accepted) : "a frame was refused";
  if (!fault.empty()) bench::fail(state, fault.c_str());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * (frame.size() - sizeof(platform::DibHeader))));
  fs::remove(file);
}
BENCHMARK(BM_AviAddFrame)->Iterations(kFrames);

void BM_PlainWrite(benchmark::State& state) {
  const std::vector<std::uint8_t> frame = pattern_frame();
  const std::size_t pixels = frame.size() - sizeof(platform::DibHeader);
  const fs::path file = scratch("kobu_bench.raw");
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::size_t written = 0;
  for (auto _ : state) {
    const ssize_t n = ::write(fd, frame.data() + sizeof(platform::DibHeader), pixels);
    written += n > 0 ? static_cast<std::size_t>(n) : 0;
  }
  ::close(fd);
  const std::size_t expected = static_cast<std::size_t>(state.iterations()) * pixels;
  std::error_code ec;
  if (fd < 0 || written != expected || fs::file_size(file, ec) != expected) bench::fail(state, "bytes were not written");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * pixels));
  fs::remove(file);
}
BENCHMARK(BM_PlainWrite)->Iterations(kFrames);

}  // namespace
