// The view's redraw at 640 x 480 of a model of 1,000 items in 1,000 trunks,
// 100 triangles each (100,000 in all), beside the 3D container's bare draw
// of the same shapes in the same context. After timing both pictures must
// show the wall at the centre over the background in the corner.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/wall_view.h"
#include "platform/dib.h"
#include "platform/gl/device_context.h"
#include "platform/window/window.h"
#include "scene/bridge/cbusmdl.h"
#include "scene/tree/xleaves.h"
#include "scene/tree/xtrunk.h"
#include "xview/core/xview.h"

namespace {

constexpr int kItems = 1000;
constexpr int kGrid = 5;  // 5 x 5 cells x 2 triangles a side, two sides
constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kBackground = 0x00FF00;

struct Model : bench::WallView {
  Model() : WallView(kWidth, kHeight, kItems, kGrid, kBackground) {}
};

Model& model() {
  static Model m;
  return m;
}

std::array<int, 3> pixel(const platform::gl::WindowTarget& target, int x, int y) {
  const std::vector<std::uint8_t>& frame = target.last_frame();
  const std::size_t at = sizeof(platform::DibHeader) +
                         static_cast<std::size_t>(target.height() - 1 - y) * platform::dib_stride(target.width(), 24) +
                         3 * static_cast<std::size_t>(x);
  if (at + 3 > frame.size()) return {-1, -1, -1};
  return {frame[at + 2], frame[at + 1], frame[at]};
}

// The wall at the centre, the background in the corner: else the run fails.
void check_picture(const char* what) {
  const platform::gl::WindowTarget& target = *model().view.main_dc;
  const auto centre = pixel(target, kWidth / 2 + 10, kHeight / 2 + 10);
  const auto corner = pixel(target, 1, 1);
  if (corner != std::array<int, 3>{0, 255, 0} || centre == corner || centre[0] < 0) {
    std::fprintf(stderr, "%s: wrong picture (centre %d %d %d, corner %d %d %d)\n", what, centre[0], centre[1],
                 centre[2], corner[0], corner[1], corner[2]);
    std::abort();
  }
}

void BM_ViewRedraw(benchmark::State& state) {
  XView& view = model().view;
  for (auto _ : state) view.Redraw(0);
  check_picture("Redraw");
  state.counters["triangles/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * kItems * 100,
                                                     benchmark::Counter::kIsRate);
}

void BM_ContainerBareDraw(benchmark::State& state) {
  XView& view = model().view;
  view.Redraw(0);  // the same camera, lights and background
  for (auto _ : state) view.bridge->Draw(view.main_dc.get());
  check_picture("bare draw");
  state.counters["triangles/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * kItems * 100,
                                                     benchmark::Counter::kIsRate);
}

BENCHMARK(BM_ContainerBareDraw)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ViewRedraw)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
