// Picks over 1,000 shapes at 640 x 480 on the software rasteriser: the
// nearest pick (stencil marks, four batches of 255 on an 8-bit stencil)
// and the full pick (selection buffer, then each hit drawn alone), beside
// drawing and presenting the same frame. After timing, the nearest pick
// must name the nearest spanning shape, the full pick all 100 over the
// pixel, and the frame must show the wall.
#include "bench/checked_run.h"
#include "bench/gl_bench_view.h"
#include "platform/gl/device_context.h"

#include <benchmark/benchmark.h>


namespace {

constexpr int kShapes = 1000;
constexpr int kWidth = 640;
constexpr int kHeight = 480;

// Shape i: a quad of a 40 x 25 wall; every tenth also spans the whole
// wall a little nearer, so the pixel in the middle has 100 shapes on it.
CO3duPrimitive wall_quad(int index) {
  CO3duPrimitive p;
  p.m_polygonList.SetSize(1, -1);
  CO3duTrianglePolys& set = p.m_polygonList[0];
  set.m_type = O3DU_TRIANGLE_FAN;
  set.m_material.diffuse = {0.2f + 0.6f * (index % 7) / 7.0f, 0.5f, 0.3f, 1.0f};
  const bool spanning = index % 10 == 0;
  const double x0 = spanning ? -20.0 : (index % 40) - 20.0;
  const double z0 = spanning ? -12.5 : (index / 40) - 12.5;
  const double w = spanning ? 40.0 : 0.9, h = spanning ? 25.0 : 0.9;
  const double y = spanning ? -0.01 * (index / 10 + 1) : 0.0;
  for (const auto& c : {std::pair{0.0, 0.0}, {w, 0.0}, {w, h}, {0.0, h}}) {
    _R3idVertex v;
    v.position = OfuVector3(x0 + c.first, y, z0 + c.second);
    v.normal = OfuVector3(0, -1, 0);
    set.m_vertexList.Add(v);
  }
  return p;
}

struct Scene : BenchView {
  Scene() : BenchView(kWidth, kHeight) {
    for (int i = 0; i < kShapes; ++i) {
      CO3duPrimitive p = wall_quad(i);
      model.AddPrimitive(p);
    }
  }
};

Scene& scene() {
  static Scene s;
  return s;
}

void BM_NearestPick(benchmark::State& state) {
  Scene& s = scene();
  _R3idSelect hit;
  int found = 0;
  for (auto _ : state) found = s.model.HitTest(s.dc, kWidth / 2, kHeight / 2, &hit, 1);
  // The spanning quads lie nearer the eye the higher their number: 990 is nearest.
  CO3duPosList shapes;
  s.model.GetPosArray(shapes);
  if (found != 1 || hit.position != shapes[990]) bench::fail(state, "the nearest pick missed the nearest shape");
}

void BM_FullPick(benchmark::State& state) {
  Scene& s = scene();
  static _R3idSelect hits[kShapes];
  int found = 0;
  for (auto _ : state) found = s.model.HitTest(s.dc, kWidth / 2, kHeight / 2, hits, kShapes);
  state.counters["hits"] = found;
  CO3duPosList shapes;
  s.model.GetPosArray(shapes);
  bool spanning = found == kShapes / 10;
  for (int i = 0; i < found && spanning; ++i) {
    int index = 0;
    while (index < kShapes && shapes[index] != hits[i].position) ++index;
    spanning = index % 10 == 0;
  }
  if (!spanning) bench::fail(state, "the full pick did not find the 100 spanning shapes alone");
}

void BM_Frame(benchmark::State& state) {
  Scene& s = scene();
  for (auto _ : state) s.model.DrawModel(s.dc);
  // The spanning quads cover the view.
  if (s.covered_pixels() < kWidth * kHeight / 2) bench::fail(state, "the frame does not show the wall");
}

BENCHMARK(BM_NearestPick)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FullPick)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Frame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
