// Figure pastes on a face: a DXF figure of 100,000 lines read and turned
// into line lists of an item's primitive (AddPasteFigureLines), beside the
// figure engine's read of the same file alone, the raw cost inside it.

#include "bench/checked_run.h"
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "common/rules/paste_item.h"
#include "figure2d/include/kobufig.h"
#include "scene/bridge/cbusmdl.h"
#include "scene/tree/xleaf.h"
#include "scene/tree/xleaves.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/xtrunk.h"
#include "tests/scene/support/fake_host.h"

namespace {

constexpr int kLines = 100'000;

// The figure file, written once by the figure engine: a fan of lines.
const std::filesystem::path& figure_file() {
  static const std::filesystem::path path = [] {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "kobu_scene_figures_bench";
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / "lines.dxf";
    KobufigHandle handle = riru_open();
    KobufigContext* f = riru_lock(handle);
    f->plot_scale = 1;
    for (int i = 0; i < kLines; ++i)
      xtob_set_line(f, nullptr, 0, -1, i % 1000, i / 1000, i % 1000 + 50, i / 1000 + 30, 1, 1, 1, 1);
    xtob_write(f, file.string().c_str(), 0, 0.0);
    riru_unlock(handle);
    riru_close(handle);
    return file;
  }();
  return path;
}

// One box item of one trunk on the fake host with a bridge, the figure
// pasted on its top face.
class PastedBox {
 public:
  PastedBox() {
    host_.bridge = &bridge_;
    host_.model_folder = figure_file().parent_path().string() + "/";
    root_ = std::make_unique<XTrunk>(&host_, nullptr, nullptr, nullptr, nullptr, "Root Trunk", 0);
    trunk_ = std::make_unique<XTrunk>(&host_, nullptr, nullptr, nullptr, nullptr, "t", 1);
    host_.trunks.push_back(trunk_.get());
    item_ = trunk_->item(trunk_->AddItem());
    COBJECTA& r = item_->record();
    r.kind = kObjectBox;
    r.sizes[0] = r.sizes[1] = r.sizes[2] = 1000;
    item_->Build(nullptr);
    r.ParsePasteList("A;2000;lines.dxf;1;5;0;0;0;0;0;0;0;0;0|");
    for (int i = 0; i < item_->face_count(); ++i)
      if (item_->face(i)->face_number == 2000) top_ = i;
  }
  XLeaves* item() const { return item_; }
  const PasteItem* paste() const { return &item_->record().paste_items[0]; }
  int top() const { return top_; }
  CBusMDL& bridge() { return bridge_; }

 private:
  CBusMDL bridge_;
  scene_test::FakeHost host_;
  std::unique_ptr<XTrunk> root_;
  std::unique_ptr<XTrunk> trunk_;
  XLeaves* item_ = nullptr;
  int top_ = -1;
};

void BM_PasteFigureLines(benchmark::State& state) {
  PastedBox box;
  long points = 0;
  for (auto _ : state) {
    box.bridge().stroke_lists().FreeStrokeLists();
    box.item()->AddPasteFigureLines(box.paste(), box.top(), 0);
    points = 0;
    for (int i = 0; i < box.bridge().stroke_lists().count(); ++i) points += box.bridge().stroke_lists().list(i).point_count;
    benchmark::DoNotOptimize(points);
  }
  if (points != 2L * kLines)
    bench::fail(state, ("points " + std::to_string(points) + ", expected " + std::to_string(2L * kLines)).c_str());
  state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_PasteFigureLines)->Unit(benchmark::kMillisecond);

void BM_ReadFigureAlone(benchmark::State& state) {
  const std::string path = figure_file().string();
  int read = 0;
  for (auto _ : state) {
    KobufigHandle handle = riru_open();
    KobufigContext* f = riru_lock(handle);
    read = xtob_read(f, path.c_str(), 0);
    benchmark::DoNotOptimize(f->c1);
    riru_unlock(handle);
    riru_close(handle);
  }
  if (read != 1) bench::fail(state, "the figure was not read");
  state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_ReadFigureAlone)->Unit(benchmark::kMillisecond);

}  // namespace
