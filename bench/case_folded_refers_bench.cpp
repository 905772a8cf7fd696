// A model of 2,000 references to one part in a parts folder of 5,000
// files, opened from its file as File Open opens it, each open in a new
// view: the references spell the part's name in another case than its
// file ("DOOR.FIG" for door.fig, as models written on Windows do), which
// the host finds only by looking through the folder, against the same
// references spelled as the file (the floor). The row's time is the open
// with the other case (wall time); exact_ms is the open of the same
// iteration with the exact name and ratio the first over the second, best
// of each. After timing: every reference was read and holds the part's
// box; the open with the other case must take less than 1.5 times the
// exact one.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "bench/checked_run.h"
#include "bench/model_files.h"
#include "scene/tree/xtrunk.h"
#include "xview/core/xview.h"

namespace {

namespace fs = std::filesystem;

constexpr int kReferences = 2'000;
constexpr int kOtherParts = 5'000;

// The parts folder and the two models beside it.
struct Folder {
  Folder() {
    for (int i = 0; i < kOtherParts; ++i) files.write("part" + std::to_string(i) + ".fig", "box\r\n");
    files.write("door.fig", "box\r\n");
    const auto references_to = [](const char* name) {
      std::string text;
      for (int i = 0; i < kReferences; ++i) text += "refer" + std::string(29, ',') + "d" + std::to_string(i) + ",,R;;" + name + "\r\n";
      return text;
    };
    folded = files.write("folded.fig", references_to("DOOR.FIG"));
    exact = files.write("exact.fig", references_to("door.fig"));
  }

  const bench::ModelFolder files{"kobu-folded-refers"};
  fs::path folded, exact;
};

// Whether every reference holds the box.
bool holds_every_box(XView& view) {
  bool right = view.trunk_count == kReferences + 1;
  for (int i = 1; right && i <= kReferences; ++i) {
    const XTrunk* reference = view.GetTrunk(i);
    right = reference->expanded == 1 && reference->item_count() == 2;
  }
  return right;
}

void BM_OpenCaseFoldedReferences(benchmark::State& state) {
  const Folder folder;
  double best_folded = 1e300, best_exact = 1e300;
  bool right = true;
  for (auto _ : state) {
    bool folded_right = false, exact_right = false;
    best_exact = std::min(best_exact, bench::open_seconds(folder.exact, holds_every_box, exact_right));
    const double folded = bench::open_seconds(folder.folded, holds_every_box, folded_right);
    best_folded = std::min(best_folded, folded);
    state.SetIterationTime(folded);
    right = right && folded_right && exact_right;
  }
  state.counters["exact_ms"] = best_exact * 1000;
  state.counters["ratio"] = best_folded / best_exact;
  if (!right) bench::fail(state, "a reference was not read whole");
  else if (best_folded >= 1.5 * best_exact) bench::fail(state, "the other case opens slower than 1.5 times the exact name");
}
BENCHMARK(BM_OpenCaseFoldedReferences)->Iterations(3)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
