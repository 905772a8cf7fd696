// Recording a movie frame of a 640x480 view, against a plain write of the
// same bytes to a file (a fixed number of frames, so the files stay small).
#include "common/media/avi_file.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

namespace {

namespace fs = std::filesystem;

fs::path scratch(const char* name) { return fs::temp_directory_path() / name; }

void BM_AviAddFrame(benchmark::State& state) {
  std::vector<std::uint8_t> frame = platform::make_dib24(640, 480);
  {
    CAVIFile avi(scratch("kobu_bench.avi"), -1, -1);
    for (auto _ : state) benchmark::DoNotOptimize(avi.AddFrame(frame));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * (frame.size() - sizeof(platform::DibHeader))));
  fs::remove(scratch("kobu_bench.avi"));
}
BENCHMARK(BM_AviAddFrame)->Iterations(100);

void BM_PlainWrite(benchmark::State& state) {
  const std::vector<std::uint8_t> frame = platform::make_dib24(640, 480);
  const std::size_t pixels = frame.size() - sizeof(platform::DibHeader);
  const int fd = ::open(scratch("kobu_bench.raw").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  for (auto _ : state)
    benchmark::DoNotOptimize(::write(fd, frame.data() + sizeof(platform::DibHeader), pixels));
  ::close(fd);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * pixels));
  fs::remove(scratch("kobu_bench.raw"));
}
BENCHMARK(BM_PlainWrite)->Iterations(100);

}  // namespace
