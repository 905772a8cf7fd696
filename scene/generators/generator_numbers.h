#pragma once
// Numbers the solid generators take from an object record. Records come
// from model text, so any value may be huge, negative or not finite: these
// conversions never overflow and turn what is not finite into 0.

#include <cmath>
#include <limits>

namespace generator_numbers {

// The value, or 0 when it is not finite.
inline double finite_or_zero(double value) { return std::isfinite(value) ? value : 0.0; }

// The integer part (towards zero), clamped to the range of int; 0 for NaN.
inline int truncate_to_int(double value) {
  if (std::isnan(value)) return 0;
  constexpr double kLow = std::numeric_limits<int>::min();
  constexpr double kHigh = std::numeric_limits<int>::max();
  if (value <= kLow) return std::numeric_limits<int>::min();
  if (value >= kHigh) return std::numeric_limits<int>::max();
  return static_cast<int>(value);
}

// Degrees brought into [0, 360); 0 for what is not finite.
inline double wrap_degrees(double degrees) {
  if (!std::isfinite(degrees)) return 0;
  const double wrapped = std::fmod(degrees, 360.0);
  return wrapped < 0 ? wrapped + 360.0 : wrapped;
}

// A division count: below low it is the fallback, above high it is high.
inline int clamp_divisions(int divisions, int low, int high, int fallback) {
  if (divisions < low) return fallback;
  return divisions > high ? high : divisions;
}

}  // namespace generator_numbers
