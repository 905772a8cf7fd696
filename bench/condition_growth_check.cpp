// The growth of a condition's evaluation (bench/condition_growth.h) at
// sizes that take milliseconds, for ctest: 2,000 and 8,000 terms over a
// 4 MiB value, and two terms over 4 MiB and 1 MiB. Exits 1, saying why,
// where four times the terms cost more than 5 times as much, four times
// the value more than twice as much, or an evaluation is wrong.
#include <cstdio>

#include "bench/condition_growth.h"

int main() {
  const bench::ConditionGrowth growth = bench::condition_growth(1'000, std::size_t{1} << 20);
  std::printf("four times the terms: %.2fx, four times the value: %.2fx (%d rounds)\n", growth.terms_x4,
              growth.value_x4, growth.rounds);
  if (growth.wrong.empty()) return 0;
  std::fprintf(stderr, "condition_growth_check: %s\n", growth.wrong.c_str());
  return 1;
}
