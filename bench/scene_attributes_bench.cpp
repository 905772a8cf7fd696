// Attribute reads and condition searches over a large model tree, beside a
// plain walk that compares the same names without the ledger; and copies of
// one large ledger beside a plain copy of its rows.

#include "bench/checked_run.h"
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "common/rules/condition.h"
#include "common/text/heap_string.h"
#include "scene/tree/xtrunk.h"
#include "tests/scene/support/fake_host.h"

namespace {

// The root is one of these and carries no rows of its own, so trunks 1 to 9,999 hold the ten rows
// each.
constexpr int kTrunks = 10000;
constexpr int kRowsPerTrunk = 10;

// A four-way tree of trunks, each with ten user attributes ending in
// "kind" and "cost".
class Ledgers {
 public:
  Ledgers() {
    trunks_.push_back(std::make_unique<XTrunk>(&host_, nullptr, nullptr, nullptr, nullptr, "Root Trunk", 0));
    for (int n = 1; n < kTrunks; ++n) {
      trunks_.push_back(std::make_unique<XTrunk>(&host_, nullptr, nullptr, nullptr, nullptr, "t", n));
      host_.trunks.push_back(trunks_.back().get());
      XTrunk* t = trunks_.back().get();
      // Trunk p gets children 4p + 1 to 4p + 4, so trunk 5 hangs under trunk 1. The parent's
      // number is smaller than n, so it already exists here.
      t->SetParent(trunks_[static_cast<std::size_t>((n - 1) / 4)].get());
      for (int k = 0; k < kRowsPerTrunk - 2; ++k)
        t->PutAttribute(("note" + std::to_string(k)).c_str(), "text", "", 1);
      // Kind and cost together repeat every 30 trunks. Within 0 to 29, only 6, 9, 18 and 27 are
      // doors with a cost above 5.
      t->PutAttribute("kind", n % 3 == 0 ? "door" : "wall", "", 1);
      t->PutAttribute("cost", std::to_string(n % 10).c_str(), "", 1);
    }
  }
  XTrunk* root() const { return trunks_[0].get(); }
  const std::vector<std::unique_ptr<XTrunk>>& trunks() const { return trunks_; }

 private:
  // Declared before the trunks, which were given its address, so it is destroyed after them.
  scene_test::FakeHost host_;
  std::vector<std::unique_ptr<XTrunk>> trunks_;
};

// Counted from the numbering the tree was built with, not from its rows.
int expected_doors_over_five() {
  int doors = 0;
  // 333 whole rounds of 30 give 1,332, and 9,996 and 9,999 bring the count to 1,334.
  for (int n = 1; n < kTrunks; ++n) doors += n % 3 == 0 && n % 10 > 5;
  return doors;
}

long expected_cost_total() {
  long total = 0;
  // The last digits of 1 to 9,999 are 1,000 runs of 0 to 9, each adding 45, so the total is
  // 45,000.
  for (int n = 1; n < kTrunks; ++n) total += n % 10;
  return total;
}

void check(benchmark::State& state, const char* what, long got, long expected) {
  if (got != expected)
    bench::fail(state,
        (std::string(what) + " " + std::to_string(got) + ", expected " + std::to_string(expected)).c_str());
}

void BM_MatchConditionsOverTree(benchmark::State& state) {
  Ledgers ledgers;
  const std::string text = "kind.EQ.door.and.cost.gt.5";
  CondList list;
  cond_list_init(&list);
  // Parsed once before the loop, so the timing covers matching alone. The list must stay alive
  // until the last pass is over.
  cond_parse(&list, text.c_str(), 0, static_cast<int>(text.size()), -1, -1, -1);
  int found = 0;
  for (auto _ : state) {
    found = 0;
    // Adding up the results gives a count of trunks only if a match returns exactly 1 and a miss
    // 0, which the check after the loop relies on.
    for (const auto& t : ledgers.trunks()) found += t->MatchConditions(&list);
    benchmark::DoNotOptimize(found);
  }
  cond_list_free(&list);
  check(state, "matched trunks", found, expected_doors_over_five());
  state.SetItemsProcessed(state.iterations() * kTrunks);
}
BENCHMARK(BM_MatchConditionsOverTree)->Unit(benchmark::kMillisecond);

void BM_SumOverTree(benchmark::State& state) {
  Ledgers ledgers;
  // Only the root gets this row, before timing starts. The loop then asks for this one attribute
  // on each pass.
  ledgers.root()->PutAttribute("total", "", "=sum;;cost;;0", 1);
  char value[64] = "";
  for (auto _ : state) {
    ledgers.root()->GetAttribute("total", value, sizeof value);
    benchmark::DoNotOptimize(value);
  }
  char* end = value;
  const double total = std::strtod(value, &end);
  // Rejects empty text, text that does not start with a number, and anything left after the
  // number. Comparing doubles with != is exact here, since 45,000 is a whole number.
  if (end == value || *end != '\0' || total != static_cast<double>(expected_cost_total()))
    bench::fail(state, ("sum " + std::string(value) + ", expected " + std::to_string(expected_cost_total())).c_str());
  state.SetItemsProcessed(state.iterations() * kTrunks);
}
BENCHMARK(BM_SumOverTree)->Unit(benchmark::kMillisecond);

// The same two name look-ups per trunk on the rows, with no evaluation.
void BM_PlainNameWalk(benchmark::State& state) {
  Ledgers ledgers;
  int found = 0;
  for (auto _ : state) {
    found = 0;
    for (const auto& t : ledgers.trunks()) {
      const int kind = t->attributes.Find("kind");
      const int cost = t->attributes.Find("cost");
      // The index tests come first so that at() is not reached for the root, which has neither
      // row. Comparing the kind before the cost means only doors pay for the number conversion.
      found += kind >= 0 && cost >= 0 && t->attributes.at(kind).value == "door" &&
               std::stod(t->attributes.at(cost).value) > 5;
    }
    benchmark::DoNotOptimize(found);
  }
  check(state, "matched trunks", found, expected_doors_over_five());
  state.SetItemsProcessed(state.iterations() * kTrunks);
}
BENCHMARK(BM_PlainNameWalk)->Unit(benchmark::kMillisecond);

// One trunk's ledger of `range(0)` rows copied to another trunk.
void BM_CopyLargeLedger(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  scene_test::FakeHost host;
  XTrunk from(&host, nullptr, nullptr, nullptr, nullptr, "from", 1);
  XTrunk to(&host, nullptr, nullptr, nullptr, nullptr, "to", 2);
  for (int i = 0; i < rows; ++i) from.attributes.Append({"row" + std::to_string(i), "value", "", ""});
  for (auto _ : state) {
    to.CopyAttributesFrom(&from);
    // Emptied on each pass so that entries in the host's lists cannot pile up over the run; this
    // clearing is inside the timed part.
    host.calls.clear();
    host.modified.clear();
  }
  // The target is the same trunk on each pass, so this also fails if repeated copies add rows
  // instead of replacing them.
  check(state, "rows copied", to.attributes.count(), rows);
}
BENCHMARK(BM_CopyLargeLedger)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

// The same rows copied as plain texts.
void BM_PlainRowCopy(benchmark::State& state) {
  std::vector<AttributeRow> rows;
  for (int i = 0; i < state.range(0); ++i) rows.push_back({"row" + std::to_string(i), "value", "", ""});
  // Kept outside the loop, so later passes can reuse the storage of the first one.
  std::vector<AttributeRow> copy;
  for (auto _ : state) {
    copy = rows;
    benchmark::DoNotOptimize(copy.data());
  }
  check(state, "rows copied", static_cast<long>(copy.size()), static_cast<long>(rows.size()));
}
BENCHMARK(BM_PlainRowCopy)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

}  // namespace
