// The command script interpreter on a model of 1,000 box trunks: a "chcol"
// statement recolouring every box item beside the same recolouring done by
// direct calls (the difference is reading the statement, parsing its
// condition and matching it on every trunk), and a script of 1,000
// statements that select nothing (splitting and word lookup alone). After
// timing every box must carry the colour of the last run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/owned_view.h"
#include "common/text/heap_string.h"
#include "scene/bridge/cbusmdl.h"
#include "scene/tree/xleaves.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/xtrunk.h"
#include "xview/core/xview.h"

namespace {

constexpr int kTrunks = 1000;

struct Model : bench::OwnedView {
  Model() : OwnedView(160, 120) {
    view.LayoutWindows(0, 160, 120);
    for (int i = 0; i < kTrunks; ++i) {
      const double corner[3] = {static_cast<double>(i % 40) * 150, 0, static_cast<double>(i / 40) * 150};
      XTrunk* trunk = view.GetTrunk(view.CreateBoxTrunk(corner, 100, 100, 100, 0, 0x808080));
      trunk->head_record().name.Set("box");
    }
  }
};

Model& model() {
  static Model m;
  return m;
}

void check_colour(const Model& m, int rgb) {
  for (int i = 1; i < m.view.trunk_count; ++i) {
    const int own = m.view.GetTrunk(i)->item(1)->record().colour.rgb;
    if (own != rgb) {
      std::fprintf(stderr, "colour check failed: trunk %d has %06x, not %06x\n", i, own, rgb);
      std::exit(1);
    }
  }
}

void BM_ScriptRecolour(benchmark::State& state) {
  Model& m = model();
  int red = 0;
  for (auto _ : state) {
    red = red == 255 ? 0 : 255;
    const std::string script = "chcol,#name=box(*)," + std::to_string(red) + ".0.0";
    m.view.RunCommandScript(script.c_str(), 0, -1, -1);
  }
  check_colour(m, red);
}
BENCHMARK(BM_ScriptRecolour)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_DirectRecolour(benchmark::State& state) {
  Model& m = model();
  int red = 0;
  for (auto _ : state) {
    red = red == 255 ? 0 : 255;
    for (int i = 1; i < m.view.trunk_count; ++i) {
      XLeaves* item = m.view.GetTrunk(i)->item(1);
      MaterialColor& colour = item->record().colour;
      colour.red = red;
      colour.green = colour.blue = 0;
      item->record().RebuildPackedColour();
      item->ApplyColourToFaces();
      m.view.bridge->ApplyItemMaterial(item, nullptr, kMaterialAll & ~kMaterialOpacity);
    }
  }
  check_colour(m, red);
}
BENCHMARK(BM_DirectRecolour)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_StatementsSelectingNothing(benchmark::State& state) {
  Model& m = model();
  std::string script;
  for (int i = 0; i < 1000; ++i) script += "window,active,1; // a comment\r\n";
  for (auto _ : state) benchmark::DoNotOptimize(m.view.RunCommandScript(script.c_str(), 1, -1, -1));
  if (m.view.RunCommandScript(script.c_str(), 1, -1, -1) != 1) std::exit(1);
}
BENCHMARK(BM_StatementsSelectingNothing)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
