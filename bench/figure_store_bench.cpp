// The figure store on a large figure: appending lines, searching a column
// by name, and packing away every other slot, each against a plain
// std::vector of the same seven-int records doing the same work. After
// timing, each side's result is checked: every line stored, the value
// found in the last slot, half the lines left after packing.
#include "bench/checked_run.h"
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "figure2d/core/element_builders.h"
#include "figure2d/core/figure_handle.h"
#include "figure2d/core/figure_store.h"
#include "figure2d/core/store_maintenance.h"
#include "figure2d/settings/named_values.h"

namespace {

using Record = std::array<std::int32_t, 7>;

int stored_lines(FigureContext* ctx) {
  int lines = 0;
  // The comparison adds 1 for a line and 0 for anything else, so emptied slots do not count.
  for (int i = 0, end = find_end(ctx, 0); i < end; ++i) lines += code_kind(slot_code(ctx, i)) == kKindLine;
  return lines;
}

void expect(benchmark::State& state, bool sound, const char* fault) {
  if (!sound) bench::fail(state, fault);
}

void fill_lines(FigureContext* ctx, int n) {
  // The slot argument is the negated end index, read afresh on each call, so each line depends on
  // the end the previous one left. Line i holds i in c4, which makes c4 unique among the lines for
  // the column search.
  for (int i = 0; i < n; ++i) xtob_line_set(ctx, -(ctx->end_index), i, i, i + 10, i + 10);
}

void BM_StoreAppendLines(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  int lines = 0;
  for (auto _ : state) {
    OpenedFigure fig;
    fill_lines(fig.get(), n);
    benchmark::DoNotOptimize(fig.get()->c1);
    // Counting the lines is kept off the clock, but the figure's destructor runs after timing
    // resumes and is measured.
    state.PauseTiming();
    lines = stored_lines(fig.get());
    state.ResumeTiming();
  }
  expect(state, lines == n, "not every line was stored");
  state.SetItemsProcessed(state.iterations() * n);
}

void BM_VectorAppendRecords(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::size_t stored = 0;
  for (auto _ : state) {
    std::vector<Record> records;
    // There is no reserve, so the cost of the vector growing is part of the measurement. Field 3
    // holds i, as c4 does in the figure.
    for (int i = 0; i < n; ++i) records.push_back({0x0201, 1, 0x0501, i, i, i + 10, i + 10});
    benchmark::DoNotOptimize(records.data());
    stored = records.size();
  }
  expect(state, stored == static_cast<std::size_t>(n), "not every record was stored");
  state.SetItemsProcessed(state.iterations() * n);
}

void BM_StoreSearchColumn(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  OpenedFigure fig;
  fill_lines(fig.get(), n);
  int found = -1;
  for (auto _ : state) {
    // Only the last line holds n - 1 in c4, so with 200,000 lines a forward scan passes 199,999
    // others before the match.
    found = xtob_search_array(fig.get(), "c4", static_cast<double>(n - 1), 0, -1);
    benchmark::DoNotOptimize(found);
  }
  // The kind is checked as well because a matching number in c4 does not by itself show that the
  // slot is a line.
  expect(state, found >= 0 && fig.get()->c4[found] == n - 1 && code_kind(slot_code(fig.get(), found)) == kKindLine,
         "the last line was not found");
  state.SetItemsProcessed(state.iterations() * n);
}

void BM_VectorSearchColumn(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::vector<Record> records;
  for (int i = 0; i < n; ++i) records.push_back({0x0201, 1, 0x0501, i, i, i + 10, i + 10});
  const std::int32_t wanted = n - 1;
  // The iterator stays valid because the vector is not changed after filling. If nothing matches
  // it equals end(), which the check below rejects.
  auto found = records.end();
  for (auto _ : state) {
    found = std::find_if(records.begin(), records.end(), [wanted](const Record& r) { return r[3] == wanted; });
    benchmark::DoNotOptimize(found);
  }
  expect(state, found == records.end() - 1, "the last record was not found");
  state.SetItemsProcessed(state.iterations() * n);
}

void BM_StorePackHalfEmpty(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  // One figure serves all passes, so each pass must leave it empty for the next fill.
  OpenedFigure fig;
  for (auto _ : state) {
    state.PauseTiming();
    fill_lines(fig.get(), n);
    // Clearing c1 in the even slots leaves the odd ones: 100,000 of 200,000 lines.
    for (int i = 0; i < fig.get()->end_index; i += 2) fig.get()->c1[i] = 0;
    state.ResumeTiming();
    benchmark::DoNotOptimize(xtob_gpack(fig.get(), 0, -1, -1));
    state.PauseTiming();
    // Both tests are needed: n / 2 lines before an end at n / 2 means that no gap is left among
    // them.
    expect(state, stored_lines(fig.get()) == n / 2 && find_end(fig.get(), 0) == n / 2, "packing did not keep half");
    // These two writes reset the figure together. Without them the next fill would append behind
    // the surviving lines and the check for n / 2 would fail.
    fig.get()->c1[0] = 0xFFFF;
    fig.get()->end_index = 0;
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * n);
}

void BM_VectorPackHalfEmpty(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<Record> records;
    // The records are rebuilt off the clock in each pass, since the erase below uses them up. A
    // zero first field marks the even ones for removal.
    for (int i = 0; i < n; ++i) records.push_back({i % 2 == 0 ? 0 : 0x0201, 1, 0x0501, i, i, i + 10, i + 10});
    state.ResumeTiming();
    // remove_if keeps the survivors in order, so the last one must still be record n - 1, here
    // 199,999.
    records.erase(std::remove_if(records.begin(), records.end(), [](const Record& r) { return r[0] == 0; }),
                  records.end());
    benchmark::DoNotOptimize(records.data());
    expect(state, records.size() == static_cast<std::size_t>(n / 2) && records.back()[3] == n - 1, "packing did not keep half");
  }
  state.SetItemsProcessed(state.iterations() * n);
}

// The count must be even: with an odd one, record n - 1 has an even index and is removed, and the
// vector packing check fails.
constexpr int kLarge = 200'000;

}  // namespace

BENCHMARK(BM_StoreAppendLines)->Arg(kLarge);
BENCHMARK(BM_VectorAppendRecords)->Arg(kLarge);
BENCHMARK(BM_StoreSearchColumn)->Arg(kLarge);
BENCHMARK(BM_VectorSearchColumn)->Arg(kLarge);
BENCHMARK(BM_StorePackHalfEmpty)->Arg(kLarge);
BENCHMARK(BM_VectorPackHalfEmpty)->Arg(kLarge);
