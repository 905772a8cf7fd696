#pragma once
// Checks that compare the cost of two pieces of work: a cost that grows
// linearly (the work at a size and at ten times it), or one piece that
// takes a fraction of the other, in processor time (cpu_time.h). A busy
// machine still slows some runs (the caches and memory are shared), seldom
// the same ones again: while the comparison fails, the two are timed
// again, in turns, up to a few rounds, and each time is the best of its
// runs so far. A cost that truly breaks the comparison breaks it in every
// round.

#include <algorithm>
#include <ostream>

#include "tests/support/cpu_time.h"

namespace test_support {

constexpr double kGrowthMargin = 3.0;
constexpr int kTimingRounds = 5;

struct PairedTimes {
  double first = 1e300;
  double second = 1e300;
  int rounds = 0;
};

// first() and second() each do their work and return the seconds of the
// part under test; holds(first, second) is the comparison.
template <class First, class Second, class Holds>
PairedTimes best_times_until(First first, Second second, Holds holds, int runs = 1) {
  PairedTimes times;
  while (times.rounds < kTimingRounds) {
    ++times.rounds;
    for (int i = 0; i < runs; ++i) {
      times.first = std::min(times.first, static_cast<double>(first()));
      times.second = std::min(times.second, static_cast<double>(second()));
    }
    if (holds(times.first, times.second)) break;
  }
  return times;
}

inline bool grows_linearly(double small, double large) { return large < small * 10 * kGrowthMargin; }

struct GrowthTimes {
  double small = 0;
  double large = 0;
  int rounds = 0;
  bool Linear() const { return grows_linearly(small, large); }
};

inline std::ostream& operator<<(std::ostream& out, const GrowthTimes& t) {
  return out << "at the size " << t.small << " s, at ten times it " << t.large << " s (best of " << t.rounds
             << " rounds)";
}

// measure(size) does the work at that size and returns the seconds of the
// part under test.
template <class Measure>
GrowthTimes growth_times(Measure measure, int size, int runs = 1) {
  const PairedTimes times = best_times_until([&] { return measure(size); }, [&] { return measure(size * 10); },
                                             grows_linearly, runs);
  return {times.first, times.second, times.rounds};
}

}  // namespace test_support
