#pragma once
// Checks that a cost grows linearly: the work at a size and at ten times
// that size, each the best of a few runs so that a busy machine's pauses
// fall out. The larger may take ten times the smaller times a margin that
// sanitizers and a loaded machine stay inside, while a quadratic cost (a
// hundred times) does not.

#include <algorithm>
#include <chrono>
#include <ostream>

namespace test_support {

constexpr double kGrowthMargin = 3.0;

// Seconds since a start, for the timed part of a measurement.
inline double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

struct GrowthTimes {
  double small = 0;
  double large = 0;
  bool Linear() const { return large < small * 10 * kGrowthMargin; }
};

inline std::ostream& operator<<(std::ostream& out, const GrowthTimes& t) {
  return out << "at the size " << t.small << " s, at ten times it " << t.large << " s";
}

// measure(size) does the work at that size and returns the seconds of the
// part under test.
template <class Measure>
GrowthTimes growth_times(Measure measure, int size, int runs = 2) {
  const auto best = [&](int n) {
    double seconds = 1e300;
    for (int i = 0; i < runs; ++i) seconds = std::min(seconds, static_cast<double>(measure(n)));
    return seconds;
  };
  GrowthTimes times;
  times.small = best(size);
  times.large = best(size * 10);
  return times;
}

}  // namespace test_support
