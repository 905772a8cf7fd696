#include "common/geometry/trig_memo.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "common/geometry/small_geometry.h"

namespace {

// Called through pointers so that the compiler cannot merge them into one
// sincos call: the memo must match the separate library calls.
double (*volatile library_cos)(double) = static_cast<double (*)(double)>(std::cos);
double (*volatile library_sin)(double) = static_cast<double (*)(double)>(std::sin);

std::uint64_t bits(double v) { return std::bit_cast<std::uint64_t>(v); }

void expect_library_values(double radians) {
  const CosSin got = cos_sin(radians);
  EXPECT_EQ(bits(got.cos), bits(library_cos(radians))) << "cos of " << radians;
  EXPECT_EQ(bits(got.sin), bits(library_sin(radians))) << "sin of " << radians;
}

// The angles the generators ask for: ring steps in degrees (balls, domes)
// and in radians (cylinders, cones), from a start of 0 and a turned start,
// for every division count they accept.
std::vector<double> generator_angles(int divisions) {
  std::vector<double> out;
  for (double start_degrees : {0.0, 37.5}) {
    const double step_degrees = 360.0 / divisions;
    const double start = start_degrees / 180.0 * kScenePi, step = 2 * kScenePi / divisions;
    for (int i = 0; i <= divisions; ++i) {
      out.push_back((start_degrees + step_degrees * i) / 180.0 * kScenePi);
      out.push_back(start + i * step);
    }
  }
  return out;
}

TEST(TrigMemo, MatchesTheLibraryBitForBitOverEveryDivisionCount) {
  // Twice over: first calls fill the table, the second pass meets both
  // remembered angles and angles that later ones evicted.
  for (int pass = 0; pass < 2; ++pass)
    for (int divisions = 3; divisions <= 1442; ++divisions)
      for (double a : generator_angles(divisions)) expect_library_values(a);
}

TEST(TrigMemo, KeepsSignedZerosAndOddAnglesApart) {
  for (double a : {0.0, -0.0, 1e-300, -1e-300, 1e300, std::numeric_limits<double>::infinity(),
                   std::numeric_limits<double>::quiet_NaN(), 0.0}) {
    const CosSin got = cos_sin(a);
    if (std::isnan(library_cos(a))) {
      EXPECT_TRUE(std::isnan(got.cos) && std::isnan(got.sin)) << a;
      continue;
    }
    expect_library_values(a);
  }
  EXPECT_TRUE(std::signbit(cos_sin(-0.0).sin));
  EXPECT_FALSE(std::signbit(cos_sin(0.0).sin));
}

TEST(TrigMemo, DegreeHelpersGiveTheLibraryValues) {
  for (double d = -720; d <= 720; d += 7.5) {
    const double r = d / 180.0 * kScenePi;
    EXPECT_EQ(bits(deg_cos(d)), bits(library_cos(r))) << d;
    EXPECT_EQ(bits(deg_sin(d)), bits(library_sin(r))) << d;
  }
}

}  // namespace
