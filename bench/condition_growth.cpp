#include "bench/condition_growth.h"

#include <algorithm>

#include "common/rules/condition.h"
#include "tests/support/cold_caches.h"
#include "tests/support/cpu_time.h"
#include "tests/support/growth_time.h"

namespace bench {

namespace {

constexpr int kFewTerms = 2;
// Evaluations of many terms take milliseconds, the best of a few counting;
// those of few terms take microseconds, each time of a batch of them so
// that the clock's grain is lost in it, the best of more counting, as an
// interrupt weighs more on each.
constexpr int kTermsRuns = 3;
constexpr int kFewTermsRuns = 5;
constexpr int kFewTermsBatch = 16;

// The condition of `terms` terms, and the same with one more term that
// turns its result.
std::string condition(int terms, bool turned) {
  std::string text = "a.eq.1";
  for (int i = 1; i < terms; ++i) text += i % 2 == 1 ? ".and.a.ne.1" : ".or.a.eq.1";
  if (turned) text += terms % 2 == 0 ? ".or.a.eq.1" : ".and.a.ne.1";
  return text;
}

// Processor seconds of `batch` evaluations.
double seconds_of(ConditionEvaluation& evaluation, int batch) {
  const test_support::CpuStopwatch watch;
  for (int i = 0; i < batch; ++i) evaluation.Run();
  return watch.seconds();
}

// The same from cold caches (and, under AddressSanitizer, an empty
// quarantine of freed blocks): the lists of more terms outgrow them.
double cold_seconds_of(ConditionEvaluation& evaluation) {
  test_support::evict_caches();
  return seconds_of(evaluation, 1);
}

// Whether the best times so far settle the comparison: within the limit,
// or so far past it that no noise made it so. Timing goes on while not.
auto settled_within(double limit) {
  return [limit](double small, double large) { return large <= small * limit || large > small * limit * 2; };
}

}  // namespace

ConditionEvaluation::ConditionEvaluation(int terms, std::size_t value_bytes)
    : terms_(terms), text_(condition(terms, false)), turned_(condition(terms, true)),
      trunk_(&host_, nullptr, nullptr, nullptr, nullptr, "t", 1) {
  std::string value = "1.";
  value.resize(value_bytes, '0');
  trunk_.PutAttribute("a", value.c_str(), "", 1);
}

int ConditionEvaluation::Run(const std::string& text, int* count) {
  CondList list;
  cond_list_init(&list);
  cond_parse(&list, text.c_str(), 0, static_cast<int>(text.size()), trunk_.number, 0, -1);
  const int matched = trunk_.MatchConditions(&list);
  *count = list.count;
  cond_list_free(&list);
  return matched;
}

int ConditionEvaluation::Run() {
  int count = 0;
  return Run(text_, &count);
}

// An even number of terms ends on ".and.a.ne.1" (no match), one more
// ".or.a.eq.1" matches.
std::string ConditionEvaluation::Wrong() {
  int count = 0;
  int turned_count = 0;
  const int matched = Run(text_, &count);
  const int turned = Run(turned_, &turned_count);
  if (count != terms_ || turned_count != terms_ + 1) return "the terms were not all parsed";
  if (matched != terms_ % 2 || turned != 1 - terms_ % 2) return "a match differs from the last term's";
  return {};
}

ConditionGrowth condition_growth(int terms, std::size_t value_bytes) {
  ConditionEvaluation base(terms, value_bytes), more_terms(4 * terms, value_bytes);
  ConditionEvaluation few(kFewTerms, value_bytes), few_less_value(kFewTerms, value_bytes / 4);
  ConditionGrowth growth;
  const test_support::PairedTimes by_terms = test_support::best_times_until(
      [&] { return cold_seconds_of(base); }, [&] { return cold_seconds_of(more_terms); },
      settled_within(kTermsGrowthLimit), kTermsRuns);
  const test_support::PairedTimes by_value = test_support::best_times_until(
      [&] { return seconds_of(few_less_value, kFewTermsBatch); }, [&] { return seconds_of(few, kFewTermsBatch); },
      settled_within(kValueGrowthLimit), kFewTermsRuns);
  growth.terms_x4 = by_terms.second / by_terms.first;
  growth.value_x4 = by_value.second / by_value.first;
  growth.rounds = std::max(by_terms.rounds, by_value.rounds);
  growth.wrong = base.Wrong() + more_terms.Wrong() + few.Wrong() + few_less_value.Wrong();
  if (growth.wrong.empty() && growth.terms_x4 > kTermsGrowthLimit)
    growth.wrong = "four times the terms cost more than 8 times as much";
  if (growth.wrong.empty() && growth.value_x4 > kValueGrowthLimit)
    growth.wrong = "four times the value costs more than twice as much";
  return growth;
}

}  // namespace bench
