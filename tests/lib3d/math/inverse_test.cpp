/*
 * Tests 4 × 4 and 3 × 3 matrix inversion, and the triangle helpers for point location, normals and
 * angles. Inverses are judged mainly by multiplying them back with their matrix, so none has to be
 * worked out by hand. The return value is checked before the output is used, because 0 means that
 * nothing was written.
 */
#include "lib3d/math/ofu_vector_math.h"
#include "lib3d/math/r3id_triangle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numbers>

namespace {

// Nothing checks the length of the list: it must hold at most the 16 elements of m.m, and a
// shorter one leaves the rest as constructed.
OfuMatrix4x4 matrix4(std::initializer_list<double> values) {
  OfuMatrix4x4 m;
  std::copy(values.begin(), values.end(), m.m);
  return m;
}

TEST(OfuMatrixInverse, InverseTimesMatrixIsTheIdentity) {
  const OfuMatrix4x4 identity;
  double out[16];
  ASSERT_EQ(identity.Inverse(out), 1);
  for (int k = 0; k < 16; ++k) EXPECT_EQ(out[k], identity.m[k]);

  // A turn, a scale and a move, with a projective column.
  const OfuMatrix4x4 m = matrix4({2, 1, 0, 0.5, -1, 3, 1, 0, 0, 2, 4, 0, 5, -2, 7, 1});
  OfuMatrix4x4 inverse;
  ASSERT_EQ(m.Inverse(inverse.m), 1);
  OfuMatrix4x4 product = m;
  product.Multiply(inverse);
  for (int k = 0; k < 16; ++k) EXPECT_NEAR(product.m[k], identity.m[k], 1e-12) << k;

  EXPECT_NEAR(matrix4({2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 1, 1, 1, 1}).Determinant(), 24, 1e-12);
  EXPECT_EQ(m.Cofactor(0, 1), 0) << "rows and columns count from 1";
  EXPECT_EQ(m.Cofactor(5, 1), 0);

  // Writing results in place while the source is still being read would spoil later elements, so
  // Inverse has to cope with both being one array.
  OfuMatrix4x4 self = m;
  ASSERT_EQ(self.Inverse(self.m), 1) << "output may be the matrix itself";
  EXPECT_NEAR(self.m[5], inverse.m[5], 1e-15);
}

TEST(OfuMatrixInverse, NearlySingularMatricesAreRefusedWithoutTouchingTheOutput) {
  OfuMatrix4x4 tiny;
  tiny.m[0] = 0.000009;  // determinant 0.000009
  double out[16];
  std::fill(out, out + 16, 42.0);
  EXPECT_EQ(tiny.Inverse(out), 0);
  for (double v : out) EXPECT_EQ(v, 42.0);

  OfuMatrix3x3 flat;
  flat.m[8] = 0.000009;
  double out3[9];
  std::fill(out3, out3 + 9, 42.0);
  EXPECT_EQ(flat.Inverse(out3), 0);
  EXPECT_EQ(out3[0], 42.0);

  OfuMatrix3x3 m;
  const double values[9] = {1, 2, 0, 0, 1, 3, 4, 0, 1};
  std::copy(values, values + 9, m.m);
  // The determinant is 1 · 1 - 2 · (0 - 12) = 25, far from the refused range.
  ASSERT_EQ(m.Inverse(out3), 1);
  // Row 0 of m times column 0 of the inverse.
  EXPECT_NEAR(m.m[0] * out3[0] + m.m[1] * out3[3] + m.m[2] * out3[6], 1, 1e-12);
  EXPECT_NEAR(m.m[3] * out3[0] + m.m[4] * out3[3] + m.m[5] * out3[6], 0, 1e-12);
}

TEST(R3idTriangle, PointInTriangleMasks) {
  const OfuVector2 a(0, 0), b(4, 0), c(0, 4);
  struct Case {
    OfuVector2 p;
    int mask;
  };
  // Each side has its own bit, and bits add up: (-1, -1) lies beyond both a-b and a-c, hence 1 + 2
  // = 3.
  const Case cases[] = {
      {{1, 1}, 0},       // inside
      {{2, 0}, 0},       // on the edge a-b
      {{2, 2}, 0},       // on the edge b-c
      {{2, -0.1}, 1},    // beyond a-b: the side opposite c
      {{-0.1, 2}, 2},    // beyond a-c: opposite b
      {{3, 3}, 4},       // beyond b-c: opposite a
      {{-1, -1}, 3},     // beyond a corner
  };
  for (const Case& k : cases) {
    EXPECT_EQ(R3idPointInTriangle2D(k.p, a, b, c, 1e-5), k.mask) << k.p.x << "," << k.p.y;
  }
  // The raw cross product here is 4 · -0.00001 = -0.00004, larger in size than 1e-5, so the
  // tolerance cannot be applied to it unscaled.
  EXPECT_EQ(R3idPointInTriangle2D(OfuVector2(2, -0.00001), a, b, c, 1e-5), 0) << "within the tolerance";
  // Collinear corners enclose no area and set all three bits, even for a point that equals a
  // corner.
  EXPECT_EQ(R3idPointInTriangle2D(OfuVector2(1, 1), a, OfuVector2(1, 1), OfuVector2(2, 2), 1e-5), 7);
  EXPECT_EQ(R3idPointInTriangle2D(OfuVector3(3, 3, 9), OfuVector3(0, 0, 1), OfuVector3(4, 0, 2),
                                  OfuVector3(0, 4, 3), 1e-5),
            4)
      << "only x and y count";
}

TEST(R3idTriangle, NormalAndAngle) {
  OfuVector3 n;
  EXPECT_EQ(R3idTriangleNormal(OfuVector3(0, 0, 0), OfuVector3(1, 0, 0), OfuVector3(0, 1, 0), n), 1);
  EXPECT_NEAR(n.z, 1, 1e-12) << "a counter-clockwise triangle faces +z";
  EXPECT_EQ(R3idTriangleNormal(OfuVector3(0, 0, 0), OfuVector3(1, 1, 1), OfuVector3(2, 2, 2), n), 0);

  const OfuVector3 u(1, 2, 3);
  // Rounding can push -14 / (√14 · √14) just past -1, where a plain acos would give NaN.
  EXPECT_DOUBLE_EQ(R3idVectorAngle(u, OfuVector3(-1, -2, -3)), std::numbers::pi);
  EXPECT_EQ(R3idVectorAngle(u, u), 0);
  EXPECT_EQ(R3idVectorAngle(u, OfuVector3()), 0);
  EXPECT_NEAR(R3idVectorAngle(OfuVector3(1, 0, 0), OfuVector3(0, 5, 0)), std::numbers::pi / 2, 1e-15);
}

}  // namespace
