// A model of 100 references to one part, each through a link of its own to
// the parts folder ("l7/door.fig", l7 -> parts), as a shared parts library
// linked into a project names it, against the same 100 references naming it
// by one path (the floor). Each open is File Open's in a new view, 5 of
// each (wall time); the row's time is the mean of the opens through the
// links, linked_ms and plain_ms the medians, ratio the first over the
// second. After timing: every reference was read and holds the part's boxes;
// the opens through links must take less than 1.5 times the plain ones.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/checked_run.h"
#include "bench/owned_view.h"
#include "scene/tree/xtrunk.h"
#include "xview/core/xview.h"

namespace {

namespace fs = std::filesystem;

constexpr int kReferences = 100;
constexpr int kBoxes = 200;  // of the part
constexpr int kOpens = 5;

void write(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// The parts folder, its links and the two models, removed with the object.
struct Folder {
  Folder() {
    fs::create_directories(root / "parts");
    std::string part = "trunk,name=door\r\n";
    for (int i = 0; i < kBoxes; ++i) part += "box," + std::to_string(i * 10) + ",0,0,,,,,,,,,,5,5,5\r\n";
    write(root / "parts" / "door.fig", part);
    std::string through_links, by_one_path;
    for (int i = 0; i < kReferences; ++i) {
      const std::string link = "l" + std::to_string(i);
      fs::create_directory_symlink("parts", root / link);
      const std::string head = "refer" + std::string(29, ',') + "d" + std::to_string(i) + ",,R;;";
      through_links += head + link + "/door.fig\r\n";
      by_one_path += head + "parts/door.fig\r\n";
    }
    write(linked, through_links);
    write(plain, by_one_path);
  }
  ~Folder() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;

  const fs::path root = fs::temp_directory_path() / ("kobu-linked-refers-" + std::to_string(::getpid()));
  const fs::path linked = root / "linked.fig";
  const fs::path plain = root / "plain.fig";
};

// The seconds of the open, and whether every reference holds the part.
double open_seconds(const fs::path& model, bool& right) {
  bench::OwnedView owned(320, 240);
  XView& view = owned.view;
  const auto start = std::chrono::steady_clock::now();
  const int opened = view.OpenModelFile(model.string().c_str(), 1);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  right = opened == 1 && view.trunk_count == 2 * kReferences + 1;
  for (int i = 1; right && i < view.trunk_count; ++i) {
    const XTrunk* trunk = view.GetTrunk(i);
    right = trunk->parent == view.root ? trunk->expanded == 1 && trunk->child_count() == 1
                                       : trunk->item_count() == kBoxes + 1;
  }
  return seconds;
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
    plain.push_back(open_seconds(folder.plain, plain_right));
    linked.push_back(open_seconds(folder.linked, linked_right));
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
