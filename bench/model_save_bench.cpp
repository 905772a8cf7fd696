// The save of a model whose parts all changed: a model of N references,
// each to a part of its own in one folder ("parts/p0042.fig", a trunk with
// a box), a row set on every trunk, then Ctrl+S's save of the model and
// every part (N + 1 files). Timed for 1,000 and 4,000 parts, 5 saves each,
// each after the rows are set anew: the row's time is the mean wall time of
// the saves of 4,000; wall_1000_ms, wall_4000_ms, cpu_1000_ms and
// cpu_4000_ms the medians, wall_ratio and cpu_ratio those of 4,000 over
// those of 1,000. After each save: no box was shown, nothing is left
// marked, and every part's file holds its new row; the save of 4,000 must
// cost at most 5 times the save of 1,000 (a save whose cost grows with the
// square of the files it writes costs 16 times).
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "bench/checked_run.h"
#include "bench/model_files.h"
#include "bench/owned_view.h"
#include "platform/atomic_file.h"
#include "platform/files.h"
#include "platform/prompts.h"
#include "scene/tree/xtrunk.h"
#include "xview/core/xview.h"

namespace {

namespace fs = std::filesystem;

constexpr int kSaves = 5;
constexpr int kFewParts = 1000;
constexpr int kManyParts = 4000;

// Counts the boxes a save shows: a save of parts as they were read asks
// nothing.
struct CountingPrompter : platform::Prompter {
  int message_box(std::string_view, std::string_view, unsigned style) override {
    ++shown;
    return platform::default_answer(style);
  }
  int shown = 0;
};

std::string PartName(int i) {
  char name[32];
  std::snprintf(name, sizeof name, "p%04d.fig", i);
  return name;
}

class SavedModel {
 public:
  explicit SavedModel(int parts) : parts_(parts), files_("kobu-model-save-" + std::to_string(parts)) {
    fs::create_directories(files_.root() / "parts");
    std::string main = "trunk,name=floor\r\nbox,0,0,0,,,,,,,,,,5,5,5\r\n";
    for (int i = 0; i < parts; ++i) {
      files_.write(fs::path("parts") / PartName(i),
                   "trunk,name=q" + std::to_string(i) + "\r\nbox," + std::to_string(i) + ",0,0,,,,,,,,,,5,5,5\r\n");
      main += "refer" + std::string(29, ',') + "r" + std::to_string(i) + ",,R;;parts/" + PartName(i) + "\r\n";
    }
    model_ = files_.write("main.fig", main).string();
    if (view().OpenModelFile(model_.c_str(), 1) != 1 || view().trunk_count != 2 * parts + 2)
      bench::abandon("the model of " + std::to_string(parts) + " parts was not read whole");
    view().ClearModifiedFlags(view().root);
  }

  // A row of this round on every trunk, as a client sets it.
  void EditEveryTrunk(int round) {
    std::string rows;
    for (int i = 1; i < view().trunk_count; ++i)
      rows += "Atr," + std::to_string(i) + ",|qedit,v" + std::to_string(round) + "_" + std::to_string(i) + ",,\r\n";
    int first = 0, second = 0;
    view().ApplySpreadsheetData(rows.c_str(), &first, &second);
    view().SetRootModified();
  }

  // Whether the save wrote every part with this round's row and left
  // nothing marked. Reference i is trunk 2 + 2i, its part's trunk the next.
  bool SavedWhole(int round) {
    if (view().HasModifiedRefers(view().root) != 0) return false;
    for (int i = 0; i < parts_; ++i) {
      const std::string row = "v" + std::to_string(round) + "_" + std::to_string(3 + 2 * i) + "\t";
      const auto text = platform::read_file(files_.root() / "parts" / PartName(i));
      if (!text || text->find(row) == std::string::npos) return false;
    }
    return true;
  }

  XView& view() { return owned_.view; }
  const std::string& model() const { return model_; }

 private:
  int parts_;
  bench::ModelFolder files_;
  bench::OwnedView owned_{320, 240};
  std::string model_;
};

double CpuSeconds() {
  timespec now{};
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

struct Cost {
  std::vector<double> wall, cpu;
};

// One timed save; false when it was not right.
bool TimeSave(SavedModel& model, int round, Cost& cost) {
  CountingPrompter boxes;
  platform::set_prompter(&boxes);
  model.EditEveryTrunk(round);
  const double cpu_start = CpuSeconds();
  const auto start = std::chrono::steady_clock::now();
  const int saved = model.view().SaveModel(model.model().c_str(), 0);
  cost.wall.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  cost.cpu.push_back(CpuSeconds() - cpu_start);
  platform::set_prompter(nullptr);
  return saved == 1 && boxes.shown == 0 && model.SavedWhole(round);
}

void BM_SaveEveryPart(benchmark::State& state) {
  SavedModel few(kFewParts), many(kManyParts);
  Cost few_cost, many_cost;
  bool right = true;
  int round = 0;
  for (auto _ : state) {
    ++round;
    right = TimeSave(few, round, few_cost) && right;
    right = TimeSave(many, round, many_cost) && right;
    state.SetIterationTime(many_cost.wall.back());
  }
  const double wall_ratio = Median(many_cost.wall) / Median(few_cost.wall);
  const double cpu_ratio = Median(many_cost.cpu) / Median(few_cost.cpu);
  state.counters["wall_1000_ms"] = Median(few_cost.wall) * 1000;
  state.counters["wall_4000_ms"] = Median(many_cost.wall) * 1000;
  state.counters["cpu_1000_ms"] = Median(few_cost.cpu) * 1000;
  state.counters["cpu_4000_ms"] = Median(many_cost.cpu) * 1000;
  state.counters["wall_ratio"] = wall_ratio;
  state.counters["cpu_ratio"] = cpu_ratio;
  if (!right) bench::fail(state, "a save asked, left a mark or did not write a part's row");
  else if (cpu_ratio > 5 || wall_ratio > 5) bench::fail(state, "the save of 4,000 parts costs more than 5 times that of 1,000");
}
BENCHMARK(BM_SaveEveryPart)->Iterations(kSaves)->Unit(benchmark::kMillisecond)->UseManualTime();

constexpr std::size_t kLinkedPartSize = 95'000'000;

// A part's text of that size, its lines marked by the round.
std::string LinkedPartText(int round) {
  const std::string line = "memo,round " + std::to_string(round) + " of the save of a part of two names\r\n";
  std::string text = "trunk,name=linked\r\n";
  text.reserve(kLinkedPartSize + line.size());
  while (text.size() < kLinkedPartSize) text += line;
  return text;
}

void BM_SaveLinkedPart(benchmark::State& state) {
  bench::ModelFolder files("kobu-linked-part-save");
  const std::string texts[] = {LinkedPartText(1), LinkedPartText(2)};
  const fs::path part = files.write("p.fig", texts[1]);
  const fs::path other = files.root() / "h.fig";
  fs::create_hard_link(part, other);
  std::vector<double> wall;
  bool right = true;
  for (auto _ : state) {
    const std::string& text = texts[wall.size() % 2];
    const auto start = std::chrono::steady_clock::now();
    right = platform::write_file_atomic(part, text) && right;
    wall.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    state.SetIterationTime(wall.back());
    right = right && platform::read_file(other) == text && std::distance(fs::directory_iterator(files.root()), {}) == 2;
  }
  state.counters["wall_ms"] = Median(wall) * 1000;
  if (!right) bench::fail(state, "a name does not read the text saved, or something was left beside it");
}
BENCHMARK(BM_SaveLinkedPart)->Iterations(kSaves)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
