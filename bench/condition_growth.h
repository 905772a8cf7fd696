#pragma once
// A condition of many terms evaluated on a trunk whose attribute is a long
// value: the text parsed into its terms (cond_parse) and matched
// (XTrunk::MatchConditions), then freed. The terms alternate "a.eq.1"
// joined by ".or." and "a.ne.1" joined by ".and.", so left to right the
// last term decides; the value is "1." followed by zeros, 1 everywhere.
//
// An evaluation walks its text once and reads each value once, as far as
// its 2,400-byte buffer takes it: its cost is the terms plus that much of
// the value, never their product nor the whole value. So four times the
// terms cost about four times as much, and four times the value under a
// condition of two terms about the same. condition_terms_bench times the
// evaluations at large sizes; the test condition_growth_check checks the
// growth at sizes that take milliseconds.

#include <cstddef>
#include <string>

#include "scene/tree/xtrunk.h"
#include "tests/scene/support/fake_host.h"

namespace bench {

class ConditionEvaluation {
 public:
  ConditionEvaluation(int terms, std::size_t value_bytes);

  // The match of the condition.
  int Run();
  // Why the evaluation is wrong, or empty: after timing, the list must
  // hold every term and match as the last term says (one more term turns
  // the result).
  std::string Wrong();

 private:
  int Run(const std::string& text, int* count);

  int terms_;
  std::string text_, turned_;
  scene_test::FakeHost host_;
  XTrunk trunk_;
};

// Four times the terms may cost at most twice what growth with the terms
// alone gives, four times the value under a condition of two terms at
// most twice what the smaller value costs: a cost that grows with the
// product, or with the whole value, passes both by far.
constexpr double kTermsGrowthLimit = 8;
constexpr double kValueGrowthLimit = 2;

struct ConditionGrowth {
  double terms_x4 = 0;
  double value_x4 = 0;
  // Rounds of timing taken (more while a limit is passed; see
  // tests/support/growth_time.h).
  int rounds = 0;
  // Why an evaluation or the growth is wrong; empty when right.
  std::string wrong;
};

// Times, in processor time, evaluations of `terms` terms and of four
// times as many over a value of `value_bytes`, and of two terms over that
// value and over a quarter of it; the best time of each counts.
ConditionGrowth condition_growth(int terms, std::size_t value_bytes);

}  // namespace bench
