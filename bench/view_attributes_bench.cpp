// Sum formulas totalled by the view (with its loop guard) and attribute
// tables written for the clipboard, over a large model tree, beside a
// plain walk adding the same values.

#include "bench/checked_run.h"
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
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

// A ledger whose cost column holds subtotals at every level: trunk n > 1
// hangs on trunk (n - 2) / 4 + 1 (a four-way tree), a trunk with children
// totals the cost of its subtree and a leaf costs n % 10 + 1. `chain`
// hangs each trunk on the one before instead, down to the one leaf;
// `leaf_sums` has the leaves total their (empty) subtrees too.
struct Ledger : bench::OwnedView {
  Ledger(int trunks, bool chain, bool leaf_sums = false)
      : OwnedView(64, 64), parents(static_cast<std::size_t>(trunks), 0), leaf_sums(leaf_sums) {
    // Hung as a read hangs them: no walk up the chain for each trunk.
    view.BeginRead();
    for (int n = 1; n < trunks; ++n) {
      XTrunk* t = view.GetTrunk(view.NewTrunk(nullptr, nullptr, nullptr, nullptr, "t"));
      parents[static_cast<std::size_t>(n)] = n == 1 ? 0 : chain ? n - 1 : (n - 2) / 4 + 1;
      if (n > 1) t->SetParent(view.GetTrunk(parents[static_cast<std::size_t>(n)]));
    }
    for (int n = 1; n < trunks; ++n) {
      XTrunk* t = view.GetTrunk(n);
      if (Sums(*t)) {
        t->PutAttribute("cost", "0", "=sum;;cost", 1);
        ++subtotals;
      } else {
        t->PutAttribute("cost", std::to_string(n % 10 + 1).c_str(), "", 1);
      }
    }
    view.EndRead();
  }
  // The top's total by the rules, children before parents: a trunk's
  // subtotal is the cost of every trunk below it, subtotals included.
  double expected_total() const {
    std::vector<double> cost(parents.size(), 0), below(parents.size(), 0);
    for (std::size_t n = parents.size() - 1; n >= 1; --n) {
      cost[n] = Sums(*view.GetTrunk(static_cast<int>(n))) ? below[n] : static_cast<double>(n % 10 + 1);
      if (n > 1) below[static_cast<std::size_t>(parents[n])] += cost[n] + below[n];
    }
    return cost[1];
  }
  bool Sums(const XTrunk& t) const { return leaf_sums || t.child_count() > 0; }
  std::vector<int> parents;
  bool leaf_sums;
  std::uint64_t subtotals = 0;
};

// Reading the top subtotal, as selecting the top trunk does: every row
// is totalled once, and the time grows with the trunks, not with the
// ways down to them.
void ledger_read(benchmark::State& state, bool chain, bool leaf_sums = false) {
  Ledger ledger(static_cast<int>(state.range(0)), chain, leaf_sums);
  XTrunk* top = ledger.view.GetTrunk(1);
  char value[512] = "";
  const XView::CalcCounts before = ledger.view.calc_counts;
  for (auto _ : state) {
    top->GetAttribute("cost", value, sizeof value);
    benchmark::DoNotOptimize(value);
  }
  const std::uint64_t totals = ledger.view.calc_counts.totals - before.totals;
  if (totals != ledger.subtotals * state.iterations())
    bench::fail(state, "rows totalled " + std::to_string(totals) + ", expected " +
                           std::to_string(ledger.subtotals) + " a read");
  const double expected = ledger.expected_total();
  const double got = std::strtod(value, nullptr);
  // A chain's totals double level by level and pass through text.
  if (std::fabs(got - expected) > expected * 1e-9)
    bench::fail(state, "top total " + std::string(value) + ", expected " + std::to_string(expected));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_LedgerOfSubtotals(benchmark::State& state) { ledger_read(state, false); }
BENCHMARK(BM_LedgerOfSubtotals)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ChainOfSubtotals(benchmark::State& state) { ledger_read(state, true); }
BENCHMARK(BM_ChainOfSubtotals)->Arg(40)->Arg(400)->Unit(benchmark::kMillisecond);

// A chain in which every level, the deepest too, totals the cost below it
// (all 0): far deeper than rows are totalled inside one another on the
// call stack.
void BM_ChainOfSums(benchmark::State& state) { ledger_read(state, true, true); }
BENCHMARK(BM_ChainOfSums)->Arg(5000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The same chain written as a saved file's text: every row is totalled
// once for the save and written as it stands.
void BM_SaveChainOfSums(benchmark::State& state) {
  Ledger ledger(static_cast<int>(state.range(0)), true, true);
  XTrunk* top = ledger.view.GetTrunk(1);
  // The stored values, all 1, are not the totals.
  for (int n = 1; n < static_cast<int>(state.range(0)); ++n)
    ledger.view.GetTrunk(n)->attributes.SetValue(0, "1");
  std::string text;
  const XView::CalcCounts before = ledger.view.calc_counts;
  for (auto _ : state) {
    text.clear();
    ledger.view.WriteSubtree(ledger.view.root, &text);
    benchmark::DoNotOptimize(text.data());
  }
  const std::uint64_t totals = ledger.view.calc_counts.totals - before.totals;
  if (totals != ledger.subtotals * state.iterations())
    bench::fail(state, "rows totalled " + std::to_string(totals) + ", expected " +
                           std::to_string(ledger.subtotals) + " a save");
  if (text.find("\tcost\t1\t") != std::string::npos || std::count(text.begin(), text.end(), '{') !=
                                                             static_cast<long>(state.range(0)) - 2)
    bench::fail(state, "a row saved with its stored value, or levels missing");
  if (top->attributes.at(0).value != "0") bench::fail(state, "top total " + top->attributes.at(0).value);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SaveChainOfSums)->Arg(5000)->Arg(100000)->Unit(benchmark::kMillisecond);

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
