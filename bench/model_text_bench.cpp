// A model text of 100,000 lines (10,000 trunks, each with a comment, an
// item, attribute, pose and stage rows and a block) read by the view's
// reader beside a plain read of the same bytes from a file. After timing,
// the model read must hold every trunk with its item and rows. Also models
// of 10,000 and 100,000 trunks each inside the last, read, placed and
// written, one trunk of 10,000 and 100,000 "atr" rows read, and models of
// 1,000 and 10,000 templates, each holding a real trunk, read and written.
#include "bench/checked_run.h"
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bench/model_files.h"
#include "bench/model_reads.h"
#include "bench/owned_view.h"
#include "platform/files.h"
#include "platform/window/window.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/xtrunk.h"
#include "xview/core/xview.h"

namespace {

constexpr int kTrunks = 10'000;

// with_items false: the item lines become comment lines, so the reader's
// own work stands without the scene model's building of item shapes.
std::string make_model_text(bool with_items) {
  std::string t;
    for (int i = 0; i < kTrunks; ++i) {
      const std::string n = std::to_string(i);
      t += "// trunk " + n + "\r\n";
      t += "trunk\tname=t" + n + "\tcamera=4\r\n";
      t += std::string(with_items ? "" : "// ") + "box\tname=b" + n + "\tcamera=4\tw=100\td=100\th=100\r\n";
      t += "atr\tprice\t" + n + "\t\t[a]\tmaker\tkobu\t\t[a]\tcode\tA-" + n + "\t\t[a]\r\n";
      t += "pose3\t0\t 0.5\t 1\topen\tb" + n + "\t 0\t 0\t 10\t 0\t 0\t 0\t[p]\r\n";
      t += "pose3\t1\t 0.5\t 1\tclose\tb" + n + "\t 0\t 0\t 20\t 0\t 0\t 90\t[p]\r\n";
      t += "stage3\t 1\t 0\tup\t 0\t 0\t 50\t 0\t 0\t 0\t[p]\t\r\n";
      t += "set\thaikei\t1\t2\t3\r\n{\r\n}\r\n";
  }
  return t;
}

const std::string& model_text() {
  static const std::string text = make_model_text(true);
  return text;
}

XView& view() {
  static bench::OwnedView owned(320, 240);
  return owned.view;
}

std::string model_fault(const XView& v, bool with_items) {
  if (v.trunk_count != kTrunks + 1) return "trunks " + std::to_string(v.trunk_count);
  const XTrunk* last = v.GetTrunk(kTrunks);
  if (!with_items) return last->attributes.count() == 3 ? "" : "attributes of the last trunk";
  if (last->item_count() != 2) return "items of the last trunk";
  if (last->attributes.count() != 3) return "attributes of the last trunk";
  if (last->pose_rows.count() != 3 || last->pose_rows.at(1).name != "close") return "rows of the last trunk";
  return {};
}

void BM_ParseModelText(benchmark::State& state) {
  const bool with_items = state.range(0) == 1;
  static const std::string without_items = make_model_text(false);
  const std::string& text = with_items ? model_text() : without_items;
  XView& v = view();
  bench::time_reads(state, v, text);
  const std::string fault = model_fault(v, with_items);
  if (!fault.empty()) bench::fail(state, fault.c_str());
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  state.counters["lines"] = benchmark::Counter(static_cast<double>(state.iterations()) * kTrunks * 10,
                                               benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ParseModelText)->ArgName("items")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PlainRead(benchmark::State& state) {
  const std::string& text = model_text();
  const auto path = std::filesystem::temp_directory_path() / "kobu_model_text_bench.fig";
  {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
  }
  std::size_t got = 0;
  for (auto _ : state) {
    const auto bytes = platform::read_file(path, text.size() + 1);
    got = bytes ? bytes->size() : 0;
    benchmark::DoNotOptimize(got);
  }
  std::filesystem::remove(path);
  if (got != text.size()) bench::fail(state, "the plain read lost bytes");
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond)->UseRealTime();

// Trunks each inside the last, as deep as asked.
std::string make_nested_text(int depth) {
  std::string t;
  for (int i = 0; i < depth; ++i) t += "trunk\tname=t" + std::to_string(i) + "\r\n{\r\n";
  for (int i = 0; i < depth; ++i) t += "}\r\n";
  return t;
}

// The deepest trunk's number of ancestors, or -1 when the last trunk is not t<depth - 1>.
int deepest_levels(const XView& v, int depth) {
  const XTrunk* deepest = v.GetTrunk(v.trunk_count - 1);
  if (deepest == nullptr || std::string(deepest->head_record().name) != "t" + std::to_string(depth - 1)) return -1;
  int levels = 0;
  for (const XTrunk* t = deepest; t->parent != nullptr; t = t->parent) ++levels;
  return levels;
}

// At two depths, so that the growth with the depth shows.
void BM_NestedModel(benchmark::State& state) {
  const int depth = static_cast<int>(state.range(0));
  const std::string text = make_nested_text(depth);
  XView& v = view();
  std::string written;
  for (auto _ : state) {
    state.PauseTiming();
    v.ResetModel();
    written.clear();
    state.ResumeTiming();
    bench::read_into(v, text);
    v.root->UpdateWorldTransforms(1);
    v.WriteSubtree(v.root, &written);
  }
  if (deepest_levels(v, depth) != depth) bench::fail(state, "the nesting was not read whole");
  if (written.size() < text.size()) bench::fail(state, "the nesting was not written whole");
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_NestedModel)->ArgName("depth")->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->UseRealTime();

// One trunk with many "atr" rows, each a new name, then a "#del" of one
// and a change of another: every row is matched by name among the rows
// before it. After timing the rows must all be there, the erased one gone
// and the changed one found.
void BM_AttributeRows(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  std::string text = "trunk\tname=A\r\n";
  for (int i = 0; i < rows; ++i) text += "atr\tcode" + std::to_string(i) + "\tA-" + std::to_string(i) + "\t\t[a]\r\n";
  text += "atr\tCODE0\t#del\t\t[a]\r\natr\tcode1\tchanged\t\t[a]\r\n";
  XView& v = view();
  bench::time_reads(state, v, text);
  const AttributeRows& read = v.GetTrunk(1)->attributes;
  const int changed = read.Find("code1");
  const std::string last = "code" + std::to_string(rows - 1);
  if (read.count() != rows - 1 || read.Find("code0") >= 0 || changed != 0 || read.at(changed).value != "changed" ||
      read.Find(last.c_str()) != rows - 2)
    bench::fail(state, "the rows were not read as written");
  state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_AttributeRows)->ArgName("rows")->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->UseRealTime();

// Templates with an item and a row, each holding a real trunk in its
// block: opened, the templates are gone and their lines kept for the save,
// which writes them with each block closed ahead of its real trunk.
std::string make_template_text(int templates) {
  std::string t;
  for (int i = 0; i < templates; ++i) {
    const std::string n = std::to_string(i);
    t += "notreal\r\ntrunk\tname=tpl" + n + "\r\n{\r\nbox\tname=b" + n + "\tcamera=4\tw=100\td=100\th=100\r\n";
    t += "atr\tcode\tT-" + n + "\t\t[a]\r\nreal\r\ntrunk\tname=r" + n + "\r\n}\r\n";
  }
  return t;
}

std::string template_fault(const XView& v, const std::string& saved, int templates) {
  const std::vector<XTrunk*>& real = v.root->children();
  if (static_cast<int>(real.size()) != templates) return "real trunks " + std::to_string(real.size());
  if (std::string(real.back()->head_record().name) != "r" + std::to_string(templates - 1)) return "the last real trunk";
  const std::string last = "\tname=tpl" + std::to_string(templates - 1) + "\r\n";
  const std::size_t at = saved.find(last);
  if (at == std::string::npos || saved.find(last, at + 1) != std::string::npos) return "the last template's line";
  if (std::count(saved.begin(), saved.end(), '}') != templates) return "the templates' closing lines";
  return {};
}

// Opened from its file in a new view, as File Open opens it, and saved.
void BM_TemplateModel(benchmark::State& state) {
  const int templates = static_cast<int>(state.range(0));
  const bench::ModelFolder folder("kobu-templates");
  const std::filesystem::path model = folder.write("model.fig", make_template_text(templates));
  const std::filesystem::path copy = folder.root() / "saved.fig";
  std::string fault;
  for (auto _ : state) {
    bench::OwnedView owned(320, 240);
    XView& v = owned.view;
    const auto start = std::chrono::steady_clock::now();
    const bool done = v.OpenModelFile(model.c_str(), 1) == 1 && v.SaveModel(copy.c_str(), 1) == 1;
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    std::optional<std::string> saved;
    if (done) saved = platform::read_file(copy, std::filesystem::file_size(copy) + 1);
    fault = !saved ? "not opened and saved" : template_fault(v, *saved, templates);
    if (!fault.empty()) break;
  }
  if (!fault.empty()) bench::fail(state, fault.c_str());
}
BENCHMARK(BM_TemplateModel)
    ->ArgName("templates")
    ->Arg(1'000)
    ->Arg(10'000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

}  // namespace
