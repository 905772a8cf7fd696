// The view's pick of one pixel at 640 x 480 over a model of about 100,000
// triangles (ten spheres of items, one behind the other on the picked
// pixel) beside the container's bare pick of the same pixel. After timing,
// the view's pick must name the nearest sphere, its item and a face, and
// the bare pick must name the same shape.
#include "bench/checked_run.h"
#include <benchmark/benchmark.h>

#include <cstdio>

#include "bench/owned_view.h"
#include "scene/bridge/cbusmdl.h"
#include "scene/tree/xleaf.h"
#include "scene/tree/xleaves.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/xtrunk.h"
#include "xview/core/xview.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kSpheres = 10;
constexpr int kDivisions = 100;

struct Scene : bench::OwnedView {
  Scene() : OwnedView(kWidth, kHeight) {
    view.LayoutWindows(0, kWidth, kHeight);
    view.SetCamera({0, -8000, 0}, {0, 0, 0}, 55, 0);
    for (int i = 0; i < kSpheres; ++i) {
      const int index = view.NewTrunk(nullptr, nullptr, nullptr, nullptr, "");
      char line[256];
      std::snprintf(line, sizeof line, "ball,0,%d,0,,,,,,,,,,600,600,600,,,%d,,,1,200,120,40", i * 700, kDivisions);
      COBJECTA* record = view.NewObjectRecord(nullptr, view.GetTrunk(index));
      record->ParseLine(line);
      view.AddLeavesFromRecord(index, record, -1);
      XView::DeleteObjectRecord(record);
      view.GetTrunk(index)->UpdateWorldTransforms(1);
      for (int k = 0; k < view.GetTrunk(index)->item(1)->face_count(); ++k)
        triangles += view.GetTrunk(index)->item(1)->face(k)->vertex_count() - 2;
      if (i == 0) nearest = index;
    }
    view.Redraw(0);
  }
  long triangles = 0;
  int nearest = 0;
};

Scene& scene() {
  static Scene s;
  return s;
}

const std::int64_t kCentre = pack_window_point(kWidth / 2, kHeight / 2);

void BM_ViewPickAt(benchmark::State& state) {
  Scene& s = scene();
  int trunk = 0, item = 0, face = 0;
  ScenePoint hit{0, 0, 0};
  for (auto _ : state) s.view.PickAt(kCentre, &trunk, &item, &face, 1, 0, &hit);
  state.counters["triangles"] = static_cast<double>(s.triangles);
  if (trunk != s.nearest || item != 1 || face < 0 || hit.y > -290 || hit.y < -310) {
    char what[160];
    std::snprintf(what, sizeof what, "the view's pick missed the nearest sphere's front face: %d %d %d y %.1f", trunk,
                  item, face, hit.y);
    bench::fail(state, what);
  }
}

void BM_ContainerPick(benchmark::State& state) {
  Scene& s = scene();
  _OfuPosition* shape = nullptr;
  for (auto _ : state) shape = s.view.bridge->PickPosition(kCentre);
  if (shape != s.view.GetTrunk(s.nearest)->item(1)->primitive)
    bench::fail(state, "the bare pick missed the nearest sphere");
}

}  // namespace

BENCHMARK(BM_ViewPickAt)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ContainerPick)->Unit(benchmark::kMillisecond);
