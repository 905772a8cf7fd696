// The figure store on a large figure: appending lines, searching a column
// by name, and packing away every other slot, each against a plain
// std::vector of the same seven-int records doing the same work.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "bench/open_figure.h"
#include "figure2d/core/element_builders.h"
#include "figure2d/core/figure_handle.h"
#include "figure2d/core/store_maintenance.h"
#include "figure2d/settings/named_values.h"

namespace {

using Record = std::array<std::int32_t, 7>;


void fill_lines(FigureContext* ctx, int n) {
  for (int i = 0; i < n; ++i) xtob_line_set(ctx, -(ctx->end_index), i, i, i + 10, i + 10);
}

void BM_StoreAppendLines(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    Figure fig;
    fill_lines(fig.get(), n);
    benchmark::DoNotOptimize(fig.get()->c1);
  }
  state.SetItemsProcessed(state.iterations() * n);
}

void BM_VectorAppendRecords(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    std::vector<Record> records;
    for (int i = 0; i < n; ++i) records.push_back({0x0201, 1, 0x0501, i, i, i + 10, i + 10});
    benchmark::DoNotOptimize(records.data());
  }
  state.SetItemsProcessed(state.iterations() * n);
}

void BM_StoreSearchColumn(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Figure fig;
  fill_lines(fig.get(), n);
  for (auto _ : state)
    benchmark::DoNotOptimize(xtob_search_array(fig.get(), "c4", static_cast<double>(n - 1), 0, -1));
  state.SetItemsProcessed(state.iterations() * n);
}

void BM_VectorSearchColumn(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::vector<Record> records;
  for (int i = 0; i < n; ++i) records.push_back({0x0201, 1, 0x0501, i, i, i + 10, i + 10});
  const std::int32_t wanted = n - 1;
  for (auto _ : state)
    benchmark::DoNotOptimize(std::find_if(records.begin(), records.end(), [wanted](const Record& r) { return r[3] == wanted; }));
  state.SetItemsProcessed(state.iterations() * n);
}

void BM_StorePackHalfEmpty(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Figure fig;
  for (auto _ : state) {
    state.PauseTiming();
    fill_lines(fig.get(), n);
    for (int i = 0; i < fig.get()->end_index; i += 2) fig.get()->c1[i] = 0;
    state.ResumeTiming();
    benchmark::DoNotOptimize(xtob_gpack(fig.get(), 0, -1, -1));
    state.PauseTiming();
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
    for (int i = 0; i < n; ++i) records.push_back({i % 2 == 0 ? 0 : 0x0201, 1, 0x0501, i, i, i + 10, i + 10});
    state.ResumeTiming();
    records.erase(std::remove_if(records.begin(), records.end(), [](const Record& r) { return r[0] == 0; }),
                  records.end());
    benchmark::DoNotOptimize(records.data());
  }
  state.SetItemsProcessed(state.iterations() * n);
}

constexpr int kLarge = 200'000;

}  // namespace

BENCHMARK(BM_StoreAppendLines)->Arg(kLarge);
BENCHMARK(BM_VectorAppendRecords)->Arg(kLarge);
BENCHMARK(BM_StoreSearchColumn)->Arg(kLarge);
BENCHMARK(BM_VectorSearchColumn)->Arg(kLarge);
BENCHMARK(BM_StorePackHalfEmpty)->Arg(kLarge);
BENCHMARK(BM_VectorPackHalfEmpty)->Arg(kLarge);
