// A model of 100 references to one part, each through a link of its own to
// the parts folder ("l7/door.fig", l7 -> parts), as a shared parts library
// linked into a project names it, against the same 100 references naming it
// by one path (the floor). Each open is File Open's in a new view, 5 of
// each (wall time); the row's time is the mean of the opens through the
// links, linked_ms and plain_ms the medians, ratio the first over the
// second. After timing: every reference was read and holds the part's boxes;
// the opens through links must take less than 1.5 times the plain ones.
#include <benchmark/benchmark.h>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/checked_run.h"
#include "bench/model_files.h"
#include "scene/tree/xtrunk.h"
#include "xview/core/xview.h"

namespace {

namespace fs = std::filesystem;

constexpr int kReferences = 100;
constexpr int kBoxes = 200;  // of the part
constexpr int kOpens = 5;

// The parts folder, its links and the two models.
struct Folder {
  Folder() {
    fs::create_directories(files.root() / "parts");
    std::string part = "trunk,name=door\r\n";
    for (int i = 0; i < kBoxes; ++i) part += "box," + std::to_string(i * 10) + ",0,0,,,,,,,,,,5,5,5\r\n";
    files.write(fs::path("parts") / "door.fig", part);
    std::string through_links, by_one_path;
    for (int i = 0; i < kReferences; ++i) {
      const std::string link = "l" + std::to_string(i);
      fs::create_directory_symlink("parts", files.root() / link);
      const std::string head = "refer" + std::string(29, ',') + "d" + std::to_string(i) + ",,R;;";
      through_links += head + link + "/door.fig\r\n";
      by_one_path += head + "parts/door.fig\r\n";
    }
    linked = files.write("linked.fig", through_links);
    plain = files.write("plain.fig", by_one_path);
  }

  const bench::ModelFolder files{"kobu-linked-refers"};
  fs::path linked, plain;
};

// Whether every reference holds the part.
bool holds_every_part(XView& view) {
  bool right = view.trunk_count == 2 * kReferences + 1;
  for (int i = 1; right && i < view.trunk_count; ++i) {
    const XTrunk* trunk = view.GetTrunk(i);
    right = trunk->parent == view.root ? trunk->expanded == 1 && trunk->child_count() == 1
                                       : trunk->item_count() == kBoxes + 1;
  }
  return right;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

void BM_OpenReferencesThroughLinks(benchmark::State& state) {
  const Folder folder;
  std::vector<double> linked, plain;
  bool right = true;
  for (auto _ : state) {
    bool linked_right = false, plain_right = false;
    plain.push_back(bench::open_seconds(folder.plain, holds_every_part, plain_right));
    linked.push_back(bench::open_seconds(folder.linked, holds_every_part, linked_right));
    state.SetIterationTime(linked.back());
    right = right && linked_right && plain_right;
  }
  const double ratio = median(linked) / median(plain);
  state.counters["linked_ms"] = median(linked) * 1000;
  state.counters["plain_ms"] = median(plain) * 1000;
  state.counters["ratio"] = ratio;
  if (!right) bench::fail(state, "a reference was not read whole");
  else if (ratio >= 1.5) bench::fail(state, "references through links open slower than 1.5 times one path");
}
BENCHMARK(BM_OpenReferencesThroughLinks)->Iterations(kOpens)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
