// The interference check of 200 trunks of 10 boxes each, every pair once,
// beside the same trunk pairs run through the face test alone (every item
// pair, no coarse test; a pair still stops at its first meeting faces).
// After timing both must find the same colliding trunks, and some.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <set>

#include "bench/checked_run.h"
#include "bench/owned_view.h"
#include "platform/window/window.h"
#include "scene/tree/xleaf.h"
#include "scene/tree/xleaves.h"
#include "scene/tree/xtrunk.h"
#include "xview/core/xview.h"
#include "xview/interference/interference_settings.h"

namespace {

constexpr int kTrunks = 200;
constexpr int kBoxes = 10;
constexpr int kColumns = 20;
constexpr double kSpacing = 1000;
constexpr double kBox = 100;

struct Model : bench::OwnedView {
  Model() : OwnedView(64, 64) {
    view.LayoutWindows(0, 64, 64);
    for (int t = 0; t < kTrunks; ++t) {
      const int index = view.NewTrunk(nullptr, nullptr, nullptr, nullptr, "");
      // Every tenth trunk reaches into its right-hand neighbour.
      const double x0 = (t % kColumns) * kSpacing + (t % 10 == 0 ? 250 : 0);
      const double y0 = (t / kColumns) * kSpacing;
      for (int b = 0; b < kBoxes; ++b) {
        char line[256];
        std::snprintf(line, sizeof line, "box,%f,%f,%f,,,,,,0,,,,%f,%f,%f,,,,,,1,128,128,128,,,,,,,,,", x0 + 80.0 * b,
                      y0 + 30.0 * (b % 3), 20.0 * (b % 2), kBox, kBox, kBox);
        COBJECTA* record = view.NewObjectRecord(nullptr, view.GetTrunk(index));
        record->ParseLine(line);
        view.AddLeavesFromRecord(index, record, -1);
        XView::DeleteObjectRecord(record);
      }
      view.GetTrunk(index)->UpdateWorldTransforms(1);
    }
  }
};

Model& model() {
  static Model m;
  return m;
}

bool faces_meet(const XTrunk& a, const XTrunk& b) {
  for (int i = 1; i < a.item_count(); ++i)
    for (int j = 1; j < b.item_count(); ++j)
      for (int k = 0; k < a.item(i)->face_count(); ++k)
        for (int l = 0; l < b.item(j)->face_count(); ++l)
          if (XView::FacesInterfere(a.item(i)->face(k), b.item(j)->face(l)) != 0) return true;
  return false;
}

// The trunks a check marks red.
std::set<int> check_once() {
  XView& view = model().view;
  InterferenceSettings settings;
  settings.method = 0;
  settings.a_against_a = 1;
  for (int i = 1; i < view.trunk_count; ++i) view.GetTrunk(i)->colour_override = 0;
  view.CheckInterference(&settings);
  std::set<int> red;
  for (int i = 1; i < view.trunk_count; ++i)
    if (view.GetTrunk(i)->colour_override == 0x0000FF) red.insert(i);
  return red;
}

void BM_CheckInterference(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(check_once());
}

void BM_FaceTestAlone(benchmark::State& state) {
  XView& view = model().view;
  std::set<int> red;
  for (auto _ : state) {
    red.clear();
    for (int i = 1; i < view.trunk_count; ++i)
      for (int j = i + 1; j < view.trunk_count; ++j)
        if (faces_meet(*view.GetTrunk(i), *view.GetTrunk(j))) red.insert(i), red.insert(j);
  }
  const std::set<int> checked = check_once();
  if (red.empty() || red != checked) {
    std::fprintf(stderr, "the check marked %zu trunks, the face test alone %zu\n", checked.size(), red.size());
    std::abort();
  }
  state.counters["colliding trunks"] = static_cast<double>(red.size());
}

BENCHMARK(BM_CheckInterference)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FaceTestAlone)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

// The progress line draws text through Qt, which wants an application.
int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  return bench::run_checked(argc, argv);
}
