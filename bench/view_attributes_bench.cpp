// Sum formulas totalled by the view (with its loop guard) and attribute
// tables written for the clipboard, over a large model tree, beside a
// plain walk adding the same values.

#include "bench/checked_run.h"
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/owned_view.h"
#include "platform/window/window.h"
#include "scene/tree/xtrunk.h"
#include "xview/core/xview.h"

namespace {

constexpr int kTrunks = 10000;

// A four-way tree of trunks, each with eight notes, a kind and a cost;
// trunk 1 totals the cost of its subtree.
struct Model : bench::OwnedView {
  Model() : OwnedView(64, 64) {
    for (int n = 1; n < kTrunks; ++n) {
      XTrunk* t = view.GetTrunk(view.NewTrunk(nullptr, nullptr, nullptr, nullptr, "t"));
      if (n > 1) t->SetParent(view.GetTrunk((n - 2) / 4 + 1));
      t->id = n;
      for (int k = 0; k < 8; ++k) t->PutAttribute(("note" + std::to_string(k)).c_str(), "text", "", 1);
      t->PutAttribute("kind", n % 3 == 0 ? "door" : "wall", "", 1);
      t->PutAttribute("cost", std::to_string(n % 10).c_str(), "", 1);
    }
    view.GetTrunk(1)->PutAttribute("total", "0", "=sum;;cost", 1);
  }
};

// Counted from the numbering the model was built with: trunk n > 1 hangs
// on trunk (n - 2) / 4 + 1 and costs n % 10.
int parent_of(int n) { return (n - 2) / 4 + 1; }

long expected_subtree_size(int top) {
  long size = 0;
  for (int n = 1; n < kTrunks; ++n) {
    int up = n;
    while (up != top && up > 1) up = parent_of(up);
    size += up == top;
  }
  return size;
}

double expected_cost_total() {
  double total = 0;
  for (int n = 1; n < kTrunks; ++n) total += n % 10;
  return total;
}

void check_total(benchmark::State& state, double got) {
  if (got != expected_cost_total())
    bench::fail(state, 
        ("total " + std::to_string(got) + ", expected " + std::to_string(expected_cost_total())).c_str());
}

double plain_total(const XTrunk* trunk) {
  double total = 0;
  const int row = trunk->attributes.Find("cost");
  if (row >= 0) total += std::stod(trunk->attributes.at(row).value);
  for (int i = 0; i < trunk->child_count(); ++i) total += plain_total(trunk->child(i));
  return total;
}

void BM_SumFormulaThroughTheView(benchmark::State& state) {
  Model model;
  XTrunk* top = model.view.GetTrunk(1);
  char value[64] = "";
  for (auto _ : state) {
    top->GetAttribute("total", value, sizeof value);
    benchmark::DoNotOptimize(value);
  }
  char* end = value;
  const double total = std::strtod(value, &end);
  if (end == value || *end != '\0') bench::fail(state, ("total not a number: " + std::string(value)).c_str());
  check_total(state, total);
  state.SetItemsProcessed(state.iterations() * kTrunks);
}
BENCHMARK(BM_SumFormulaThroughTheView)->Unit(benchmark::kMillisecond);

void BM_PlainSumWalk(benchmark::State& state) {
  Model model;
  XTrunk* top = model.view.GetTrunk(1);
  double total = 0;
  for (auto _ : state) {
    total = plain_total(top);
    benchmark::DoNotOptimize(total);
  }
  check_total(state, total);
  state.SetItemsProcessed(state.iterations() * kTrunks);
}
BENCHMARK(BM_PlainSumWalk)->Unit(benchmark::kMillisecond);

void BM_WriteAttributeTable(benchmark::State& state) {
  Model model;
  XView& view = model.view;
  view.attribute_columns = {"#id", "#name"};
  view.CollectAttributeNames(view.GetTrunk(2));
  std::string text;
  for (auto _ : state) {
    text = view.AttributeTableHeader();
    view.WriteAttributeRows(&text, view.GetTrunk(2), 0);
    benchmark::DoNotOptimize(text.data());
  }
  // The header, then one row per trunk of the subtree.
  const long lines = static_cast<long>(std::count(text.begin(), text.end(), '\n'));
  if (lines != 1 + expected_subtree_size(2))
    bench::fail(state, 
        ("table lines " + std::to_string(lines) + ", expected " + std::to_string(1 + expected_subtree_size(2)))
            .c_str());
  // The last row's cells belong to the trunk its id names.
  std::vector<std::string> cells(1);
  const std::size_t last = text.rfind('\n', text.size() - 2) + 1;
  for (char c : text.substr(last)) {
    if (c == '\t')
      cells.emplace_back();
    else if (c != '\n')
      cells.back() += c;
  }
  const int id = std::atoi(cells[0].c_str());
  if (cells.size() < 12 || id < 2 || cells[10] != (id % 3 == 0 ? "door" : "wall") ||
      cells[11] != std::to_string(id % 10))
    bench::fail(state, ("last row " + text.substr(last)).c_str());
  state.SetItemsProcessed(state.iterations() * (kTrunks / 4));
}
BENCHMARK(BM_WriteAttributeTable)->Unit(benchmark::kMillisecond);

}  // namespace
