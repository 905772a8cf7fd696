// A condition of many terms evaluated on a trunk whose attribute is a long
// value: the text parsed into its terms (cond_parse) and matched
// (XTrunk::MatchConditions), then freed. The terms alternate "a.eq.1"
// joined by ".or." and "a.ne.1" joined by ".and.", so left to right the
// last term decides; the value is "1." followed by zeros, 1 everywhere.
// BM_ConditionTerms times 10,000 and 40,000 terms over a 1 MiB value and
// 10,000 terms over 256 KiB; after timing the list must hold every term
// and match as the last term says. BM_ConditionGrowth times the three
// alike (best of three, CPU time) and fails when four times the terms
// cost more than 5 times as much, or four times the value more than twice
// as much: an evaluation walks its text once and reads each value once,
// so its cost is the terms plus the value, never their product (where the
// value was read again for every term, four times the value cost 4.7
// times as much).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <string>

#include "bench/checked_run.h"
#include "common/rules/condition.h"
#include "scene/tree/xtrunk.h"
#include "tests/scene/support/fake_host.h"

namespace {

constexpr int kTerms = 10'000;
constexpr std::size_t kValueBytes = std::size_t{1} << 20;
constexpr double kTermsGrowthLimit = 5;
constexpr double kValueGrowthLimit = 2;

// The condition of `terms` terms, and the same with one more term that
// turns its result.
std::string condition(int terms, bool turned) {
  std::string text = "a.eq.1";
  for (int i = 1; i < terms; ++i) text += i % 2 == 1 ? ".and.a.ne.1" : ".or.a.eq.1";
  if (turned) text += terms % 2 == 0 ? ".or.a.eq.1" : ".and.a.ne.1";
  return text;
}

class Evaluation {
 public:
  Evaluation(int terms, std::size_t value_bytes)
      : terms_(terms), text_(condition(terms, false)), turned_(condition(terms, true)),
        trunk_(&host_, nullptr, nullptr, nullptr, nullptr, "t", 1) {
    std::string value = "1.";
    value.resize(value_bytes, '0');
    trunk_.PutAttribute("a", value.c_str(), "", 1);
  }

  // The match of the text; `count` the number of terms parsed.
  int Run(const std::string& text, int* count) {
    CondList list;
    cond_list_init(&list);
    cond_parse(&list, text.c_str(), 0, static_cast<int>(text.size()), trunk_.number, 0, -1);
    const int matched = trunk_.MatchConditions(&list);
    *count = list.count;
    cond_list_free(&list);
    return matched;
  }
  int Run() {
    int count = 0;
    return Run(text_, &count);
  }

  // Why the evaluation is wrong, or empty: an even number of terms ends
  // on ".and.a.ne.1" (no match), one more ".or.a.eq.1" matches.
  std::string Wrong() {
    int count = 0;
    int turned_count = 0;
    const int matched = Run(text_, &count);
    const int turned = Run(turned_, &turned_count);
    if (count != terms_ || turned_count != terms_ + 1) return "the terms were not all parsed";
    if (matched != terms_ % 2 || turned != 1 - terms_ % 2) return "a match differs from the last term's";
    return {};
  }

 private:
  int terms_;
  std::string text_, turned_;
  scene_test::FakeHost host_;
  XTrunk trunk_;
};

void BM_ConditionTerms(benchmark::State& state) {
  Evaluation evaluation(static_cast<int>(state.range(0)), static_cast<std::size_t>(state.range(1)) << 10);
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

double cpu_seconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The fastest of `rounds` evaluations, CPU time of this thread.
double best_seconds(Evaluation& evaluation, int rounds) {
  double best = 1e300;
  for (int i = 0; i < rounds; ++i) {
    const double start = cpu_seconds();
    benchmark::DoNotOptimize(evaluation.Run());
    best = std::min(best, cpu_seconds() - start);
  }
  return best;
}

void BM_ConditionGrowth(benchmark::State& state) {
  Evaluation base(kTerms, kValueBytes), more_terms(4 * kTerms, kValueBytes), less_value(kTerms, kValueBytes / 4);
  double terms_ratio = 0, value_ratio = 0;
  for (auto _ : state) {
    const double b = best_seconds(base, 3);
    terms_ratio = best_seconds(more_terms, 3) / b;
    value_ratio = b / best_seconds(less_value, 3);
  }
  state.counters["terms_x4"] = terms_ratio;
  state.counters["value_x4"] = value_ratio;
  std::string why = base.Wrong() + more_terms.Wrong() + less_value.Wrong();
  if (why.empty() && terms_ratio > kTermsGrowthLimit) why = "four times the terms cost more than 5 times as much";
  if (why.empty() && value_ratio > kValueGrowthLimit) why = "four times the value costs more than twice as much";
  if (!why.empty()) bench::fail(state, why);
}
BENCHMARK(BM_ConditionGrowth)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
