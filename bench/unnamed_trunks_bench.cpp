// Models of 20,000 and 100,000 trunks, each followed by a box, opened from
// their file as File Open opens them: trunks without a name (each is given
// one made from the clock and the lowest free counter) against the same
// trunks named in the file, each open in a new view. The row's time is the
// unnamed open (wall time); named_ms is the named open of the same
// iteration and ratio the unnamed over the named, best of each. After
// timing: every trunk of the unnamed model bears a made name ("z-" and the
// stamp), no two alike, and every named trunk its own; the unnamed open
// must take less than twice the named one.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <unordered_set>

#include "bench/checked_run.h"
#include "bench/owned_view.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/xtrunk.h"
#include "xview/core/xview.h"

namespace {

namespace fs = std::filesystem;

fs::path model_file(int trunks, bool named) {
  const fs::path path = fs::temp_directory_path() / ("kobu-unnamed-" + std::to_string(::getpid()) + "-" +
                                                      std::to_string(trunks) + (named ? "-named.fig" : ".fig"));
  if (!fs::exists(path)) {
    std::ofstream out(path, std::ios::binary);
    for (int i = 0; i < trunks; ++i)
      out << (named ? "trunk\tname=t" + std::to_string(i) : std::string("trunk")) << "\r\nbox\r\n";
  }
  return path;
}

// The seconds of the open, and whether every trunk bears the name it must.
double open_seconds(const fs::path& path, int trunks, bool named, bool& right) {
  bench::OwnedView owned(320, 240);
  XView& view = owned.view;
  const auto start = std::chrono::steady_clock::now();
  const int opened = view.OpenModelFile(path.string().c_str(), 1);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  right = opened == 1 && view.trunk_count == trunks + 1;
  std::unordered_set<std::string> names;
  for (int i = 1; right && i <= trunks; ++i) {
    const std::string name = view.GetTrunk(i)->head_record().name.get();
    right = named ? name == "t" + std::to_string(i - 1) : name.starts_with("z-") && names.insert(name).second;
  }
  return seconds;
}

void BM_OpenUnnamedTrunks(benchmark::State& state) {
  const int trunks = static_cast<int>(state.range(0));
  const fs::path named_file = model_file(trunks, true);
  const fs::path unnamed_file = model_file(trunks, false);
  double best_named = 1e300, best_unnamed = 1e300;
  bool right = true;
  for (auto _ : state) {
    bool named_right = false, unnamed_right = false;
    best_named = std::min(best_named, open_seconds(named_file, trunks, true, named_right));
    const double unnamed = open_seconds(unnamed_file, trunks, false, unnamed_right);
    best_unnamed = std::min(best_unnamed, unnamed);
    state.SetIterationTime(unnamed);
    right = right && named_right && unnamed_right;
  }
  state.counters["named_ms"] = best_named * 1000;
  state.counters["ratio"] = best_unnamed / best_named;
  if (!right) bench::fail(state, "a trunk does not bear the name it must");
  else if (best_unnamed >= 2 * best_named) bench::fail(state, "the unnamed trunks open slower than twice the named");
  fs::remove(named_file);
  fs::remove(unnamed_file);
}
BENCHMARK(BM_OpenUnnamedTrunks)
    ->ArgName("trunks")
    ->Arg(20'000)
    ->Arg(100'000)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

}  // namespace
