// One movie frame of a recording at 640 x 480 (XView::CaptureFrame: render,
// read back, append to the AVI file) beside a bare read-back of the same
// frame (CBusMDL::DrawToDib into a buffer). Model: the redraw benchmark's
// wall of 1,000 items of 100 lit triangles. After timing the movie must
// hold every captured frame and both pictures must show the wall at the
// centre over the background.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "bench/wall_view.h"
#include "platform/dib.h"
#include "scene/bridge/cbusmdl.h"
#include "scene/tree/xleaves.h"
#include "scene/tree/xtrunk.h"
#include "xview/core/xview.h"

namespace {

constexpr int kItems = 1000;
constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kBackground = 0x00FF00;

struct Model : bench::WallView {
  Model() : WallView(kWidth, kHeight, kItems, 5, kBackground) {
    view.Redraw(0);
  }
};

Model& model() {
  static Model m;
  return m;
}

std::array<int, 3> pixel(const std::uint8_t* bits, int x, int y) {
  const std::uint8_t* p = bits + static_cast<std::size_t>(kHeight - 1 - y) * platform::dib_stride(kWidth, 24) + 3 * x;
  return {p[2], p[1], p[0]};
}

void check_picture(const char* what, const std::uint8_t* bits) {
  const auto centre = pixel(bits, kWidth / 2 + 10, kHeight / 2 + 10);
  const auto corner = pixel(bits, 1, 1);
  if (corner != std::array<int, 3>{0, 255, 0} || centre == corner) {
    std::fprintf(stderr, "%s: wrong picture (centre %d %d %d, corner %d %d %d)\n", what, centre[0], centre[1],
                 centre[2], corner[0], corner[1], corner[2]);
    std::abort();
  }
}

void BM_CaptureFrame(benchmark::State& state) {
  XView& view = model().view;
  const std::filesystem::path movie = std::filesystem::temp_directory_path() / "kobu_capture_bench.avi";
  std::filesystem::remove(movie);
  view.capture.write_movie = 1;
  view.BeginRecording(movie.string().c_str(), kWidth, kHeight, nullptr);
  for (auto _ : state) view.CaptureFrame();
  const int written = view.recorder ? view.recorder->frames_written() : -1;
  platform::MemHandle last = view.RenderToDib(kWidth, kHeight);
  check_picture("CaptureFrame", static_cast<const std::uint8_t*>(platform::mem_lock(last)) + sizeof(platform::DibHeader));
  platform::mem_unlock(last);
  platform::mem_free(last);
  view.EndRecording();
  if (written != static_cast<int>(state.iterations())) {
    std::fprintf(stderr, "CaptureFrame: %d frames in the movie for %lld captures\n", written,
                 static_cast<long long>(state.iterations()));
    std::abort();
  }
  std::filesystem::remove(movie);
}

void BM_BareReadBack(benchmark::State& state) {
  XView& view = model().view;
  std::vector<std::uint8_t> bits(platform::dib_stride(kWidth, 24) * kHeight);
  for (auto _ : state) view.bridge->DrawToDib(bits.data(), static_cast<int>(bits.size()));
  check_picture("bare read-back", bits.data());
}

BENCHMARK(BM_BareReadBack)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CaptureFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
