/*
 * Compares the in-place matrix steps with the full mat4_multiply products they stand for, bit for
 * bit. Each test takes every sample matrix, computes the long product into one matrix, applies the
 * short step to a copy and hands both to expect_same_bits. A step that skips terms must therefore
 * still reproduce signed zeros, rounding and NaN results.
 */
#include "common/geometry/matrix_steps.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Comparing bits tells -0 from 0 and lets a NaN match itself, neither of which == does.
void expect_same_bits(const SceneMatrix& got, const SceneMatrix& want) {
  for (int k = 0; k < 16; ++k)
    EXPECT_EQ(std::bit_cast<std::uint64_t>(got.m[k]), std::bit_cast<std::uint64_t>(want.m[k])) << "element " << k;
}

SceneMatrix identity() {
  SceneMatrix m;
  mat4_scaled_identity(&m, 1.0);
  return m;
}

// Frames as the face adders build them (turned, shifted, with -0 entries
// and exact cancellations), and the non-finite ones broken records give.
std::vector<SceneMatrix> matrices() {
  std::vector<SceneMatrix> all{identity()};
  SceneMatrix turned;
  mat4_rotation(&turned, 'Z', 0.0, 1.0);  // -0 at (1, 0)
  all.push_back(turned);
  mat4_rotation(&turned, 'X', 90.0, 1.0);
  turned.m[12] = -0.0;
  turned.m[13] = 1e300;
  turned.m[14] = -2.5;
  all.push_back(turned);
  // The -0 entries, a subnormal 1e-310 and the pair 3, -3 show up any skipped or reordered
  // addition.
  all.push_back(SceneMatrix{{0.6, -0.8, -0.0, 0, 0.8, 0.6, 0, 0, -0.0, 0, 1, 0, 3, -3, 1e-310, 1}});
  all.push_back(SceneMatrix{{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}});
  SceneMatrix broken = identity();
  // In a full product the infinity meets zero factors, and zero times infinity is NaN, so a step
  // may not treat those terms as zero.
  broken.m[13] = kInf;
  all.push_back(broken);
  broken.m[13] = -kNaN;
  broken.m[6] = kNaN;
  all.push_back(broken);
  return all;
}

const double kAngles[] = {0.0, -0.0, 90.0, -90.0, 180.0, -180.0, 37.5, -123.456789, 1e-300, kNaN, kInf};
// A lower-case letter and one that names no axis are included; both ways of computing get the same
// letter and must agree on it.
const int kAxes[] = {'X', 'Y', 'z', 'Q'};

TEST(MatrixSteps, RotationsGiveTheBitsOfTheFullProducts) {
  for (const SceneMatrix& m : matrices())
    for (int axis : kAxes)
      for (double degrees : kAngles) {
        SCOPED_TRACE(testing::Message() << static_cast<char>(axis) << " " << degrees << " m[5]=" << m.m[5]);
        SceneMatrix r;
        mat4_rotation(&r, axis, degrees, 1.0);
        SceneMatrix want, got = m;
        mat4_multiply(&want, m, r);
        mat4_then_rotate(&got, axis, degrees);
        expect_same_bits(got, want);

        // In front: the rotation as a product from the identity has it.
        SceneMatrix ir;
        // Adding the zero terms of this product can turn a -0 of r into +0, so ir and r may differ
        // in bits and lead to different products.
        mat4_multiply(&ir, identity(), r);
        mat4_multiply(&want, ir, m);
        got = m;
        mat4_rotate_first(&got, axis, degrees);
        expect_same_bits(got, want);
      }
}

TEST(MatrixSteps, TranslationsAndTheIdentityGiveTheBitsOfTheFullProducts) {
  const ScenePoint shifts[] = {{0, 0, 0}, {-0.0, 0, -0.0}, {120, -7.25, 1e300}, {1e-320, -3, 5}, {kInf, 1, 2},
                               {1, kNaN, -kNaN}};
  for (const SceneMatrix& m : matrices()) {
    SceneMatrix want, got = m;
    // Even this product can change m, by turning -0 into +0 or an infinity into NaN, so the short
    // step cannot simply leave the matrix alone.
    mat4_multiply(&want, identity(), m);
    mat4_identity_times(&got);
    expect_same_bits(got, want);
    for (const ScenePoint& v : shifts)
      for (double factor : {1.0, -1.0}) {
        SCOPED_TRACE(testing::Message() << v.x << " " << v.y << " " << v.z << " x " << factor);
        SceneMatrix t;
        mat4_translation(&t, &v, factor);
        mat4_multiply(&want, m, t);
        got = m;
        mat4_then_translate(&got, v, factor);
        expect_same_bits(got, want);
      }
  }
}

}  // namespace
