// A condition of many terms evaluated on a trunk whose attribute is a long
// value (bench/condition_growth.h). BM_ConditionTerms times 10,000 and
// 40,000 terms over a 1 MiB value and 10,000 terms over 256 KiB; after
// timing the list must hold every term and match as the last term says.
// BM_ConditionGrowth times 10,000 and 40,000 terms over 1 MiB (from cold
// caches), and two terms over 1 MiB and over 256 KiB, in processor time,
// and fails when four times the terms cost more than 8 times as much, or
// four times the value more than twice as much. The value is timed under
// two terms, where reading it is most of the cost: a copy of the whole
// megabyte at each read adds a tenth of a millisecond, lost in the 2 ms
// of 10,000 terms. The test condition_growth_check makes the same check
// at sizes that take milliseconds.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/checked_run.h"
#include "bench/condition_growth.h"

namespace {

constexpr int kTerms = 10'000;
constexpr std::size_t kValueBytes = std::size_t{1} << 20;

void BM_ConditionTerms(benchmark::State& state) {
  bench::ConditionEvaluation evaluation(static_cast<int>(state.range(0)),
                                        static_cast<std::size_t>(state.range(1)) << 10);
  for (auto _ : state) benchmark::DoNotOptimize(evaluation.Run());
  if (const std::string why = evaluation.Wrong(); !why.empty()) bench::fail(state, why);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ConditionTerms)
    ->ArgNames({"terms", "value_KiB"})
    ->Args({kTerms, 1024})
    ->Args({4 * kTerms, 1024})
    ->Args({kTerms, 256})
    ->Unit(benchmark::kMillisecond);

void BM_ConditionGrowth(benchmark::State& state) {
  bench::ConditionGrowth growth;
  for (auto _ : state) growth = bench::condition_growth(kTerms, kValueBytes);
  state.counters["terms_x4"] = growth.terms_x4;
  state.counters["value_x4"] = growth.value_x4;
  if (!growth.wrong.empty()) bench::fail(state, growth.wrong);
}
BENCHMARK(BM_ConditionGrowth)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
