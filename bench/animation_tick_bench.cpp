// The animation tick of a model of 1,000 items in 1,000 trunks, each moving
// along x, beside a bare redraw of the same model in the same 160 x 120
// window: the difference is what stepping the groups, the parameter
// animations, the world transforms and the queues costs per frame. After
// timing every item must stand inside its run and the tick must count all
// of them as running.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "bench/owned_view.h"
#include "common/text/heap_string.h"
#include "platform/clock.h"
#include "scene/tree/xleaves.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/xtrunk.h"
#include "xview/core/xview.h"

namespace {

constexpr int kItems = 1000;
constexpr int kWidth = 160;
constexpr int kHeight = 120;
constexpr double kRunEnd = 1e6;  // dx goes 0 to this over a day

struct Model : bench::OwnedView {
  Model() : OwnedView(kWidth, kHeight) {
    platform::set_clock(&clock);
    view.LayoutWindows(0, kWidth, kHeight);
    for (int i = 0; i < kItems; ++i) {
      const double corner[3] = {static_cast<double>(i % 40) * 150, 0, static_cast<double>(i / 40) * 150};
      const int t = view.CreateBoxTrunk(corner, 100, 100, 100, 0, 0x808080);
      COBJECTA& record = view.GetTrunk(t)->item(1)->record();
      record.action = str_set(record.action, "m;;dx;0;1000000;0;86400;1");
      view.StartItemActions(t, 1, 1);
    }
    view.SetCamera({3000, -20000, 2000}, {3000, 0, 2000}, 55, 0);
  }
  ~Model() { platform::set_clock(nullptr); }
  platform::ManualClock clock{std::chrono::system_clock::now()};
};

Model& model() {
  static Model m;
  return m;
}

void BM_AnimationTick(benchmark::State& state) {
  Model& m = model();
  for (auto _ : state) {
    m.clock.advance(std::chrono::milliseconds(33));
    m.view.AnimationTick();
  }
  const double dx = m.view.GetTrunk(m.view.trunk_count - 1)->item(1)->GetParam(1);
  if (m.view.actions.last_step_result != kItems || !(dx > 0 && dx < kRunEnd)) {
    std::fprintf(stderr, "tick check failed: %d running, dx %f\n", m.view.actions.last_step_result, dx);
    std::exit(1);
  }
}
BENCHMARK(BM_AnimationTick)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BareRedraw(benchmark::State& state) {
  Model& m = model();
  for (auto _ : state) m.view.Redraw(0);
}
BENCHMARK(BM_BareRedraw)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
