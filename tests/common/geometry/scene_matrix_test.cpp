/*
 * Checks the matrix and vector helpers against hand-worked values, against each other and against
 * numpy. Matrices are 16 doubles in row order and points are row vectors, so the translation sits
 * in elements 12 to 14 and the left factor of a product acts first. Many tests build a frame from
 * packed transform codes, then send a point through it or multiply it by its inverse. A tolerance
 * of 0 asks for equal values, while 1e-12 and 1e-9 leave room for rounding.
 */
#include "common/geometry/scene_matrix.h"
#include "common/geometry/scene_vectors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

#include "tests/support/run_program.h"

namespace {

// A placement turns about y, then x, then z, and moves last, since the code given first acts
// first. Its inverse has to undo these in reverse order with each sign flipped: -M, -z, -x, -y.
constexpr int kYxzM[] = {transform_code("y"), transform_code("x"), transform_code("z"), transform_code("M")};

SceneMatrix identity() {
  SceneMatrix m;
  mat4_scaled_identity(&m, 1);
  return m;
}

void expect_matrix_near(const SceneMatrix& got, const SceneMatrix& want, double eps, const std::string& what) {
  for (int k = 0; k < 16; ++k) EXPECT_NEAR(got[k], want[k], eps) << what << " element " << k;
}

ScenePoint transformed(const ScenePoint& p, const SceneMatrix& m) {
  ScenePoint out;
  mat4_transform_point(&out, p, m);
  return out;
}

void expect_point_near(const ScenePoint& got, const ScenePoint& want, double eps = 1e-12) {
  EXPECT_NEAR(got.x, want.x, eps);
  EXPECT_NEAR(got.y, want.y, eps);
  EXPECT_NEAR(got.z, want.z, eps);
}

TEST(TransformCodes, CharactersPackHighByteFirst) {
  EXPECT_EQ(transform_code("-z"), 0x2D7A);
  EXPECT_EQ(transform_code("+ZY"), 0x2B5A59);
  EXPECT_EQ(transform_code("M"), 0x4D);
}

TEST(TransformCodes, PlacementTimesItsInverseIsIdentity) {
  // Each row holds the vector, then the angles in degrees. The second row has quarter and half
  // turns only, where a swapped sign or axis shows plainly.
  const ScenePoint placements[][2] = {
      {{10, -20, 3.5}, {30, 45, 60}}, {{0, 0, 0}, {90, -90, 180}}, {{1e3, 2e3, -5e2}, {-17.25, 359, 0.001}}};
  for (const auto& [v, a] : placements) {
    SceneMatrix forward, inverse, product;
    mat4_compose_codes(0, &forward, &v, &a, 0, kYxzM[0], kYxzM[1], kYxzM[2], kYxzM[3]);
    mat4_compose_codes(0, &inverse, &v, &a, 0, transform_code("-M"), transform_code("-z"), transform_code("-x"),
                       transform_code("-y"));
    mat4_multiply(&product, forward, inverse);
    expect_matrix_near(product, identity(), 1e-9, "placement * inverse");
    mat4_multiply(&product, inverse, forward);
    expect_matrix_near(product, identity(), 1e-9, "inverse * placement");
  }
}

// Compares two routes to one inverse: from the matrix elements alone, and composed from negated
// codes. The scaled frame matters because transposing the 3x3 part would invert a rigid frame but
// not a scaled one.
TEST(TransformCodes, AffineInverseMatchesTheComposedInverse) {
  const ScenePoint scale{2, -0.5, 4};
  const ScenePoint placements[][2] = {
      {{10, -20, 3.5}, {30, 45, 60}}, {{0, 0, 0}, {90, -90, 180}}, {{1e3, 2e3, -5e2}, {-17.25, 359, 0.001}}};
  for (const auto& [v, a] : placements) {
    SceneMatrix forward, composed, inverse;
    mat4_compose_codes(0, &forward, &v, &a, 0, kYxzM[0], kYxzM[1], kYxzM[2], kYxzM[3]);
    mat4_compose_codes(0, &composed, &v, &a, 0, transform_code("-M"), transform_code("-z"), transform_code("-x"),
                       transform_code("-y"));
    mat4_affine_inverse(&inverse, forward);
    expect_matrix_near(inverse, composed, 1e-9, "rigid");
    // A scaled frame too, written into its own input.
    SceneMatrix scaled, product;
    // mat4_scaling returns the matrix it fills, so scaled is both left factor and output here. The
    // scale acts before the placement, and its y of -0.5 also mirrors the frame.
    mat4_multiply(&scaled, *mat4_scaling(&scaled, &scale, 1), forward);
    mat4_affine_inverse(&inverse, scaled);
    // This has to follow the call above, as it replaces scaled with its own inverse. For the same
    // reason the scaled frame is built again in product below.
    mat4_affine_inverse(&scaled, scaled);
    expect_matrix_near(scaled, inverse, 0, "in place");
    mat4_multiply(&product, *mat4_scaling(&product, &scale, 1), forward);
    mat4_multiply(&product, product, inverse);
    expect_matrix_near(product, identity(), 1e-9, "scaled * inverse");
  }
}

// A quarter turn about z takes +x to +y, about x takes +y to +z, and about y takes +z to +x. The
// last argument of mat4_rotation multiplies the angle: 45 with 2 gives 90 degrees, and -1 turns
// backwards.
TEST(TransformCodes, RotationsTurnCounterClockwiseAboutPositiveAxis) {
  SceneMatrix m;
  expect_point_near(transformed({1, 0, 0}, *mat4_rotation(&m, 'Z', 90, 1)), {0, 1, 0});
  expect_point_near(transformed({0, 1, 0}, *mat4_rotation(&m, 'x', 45, 2)), {0, 0, 1});
  expect_point_near(transformed({0, 0, 1}, *mat4_rotation(&m, 'Y', 90, 1)), {1, 0, 0});
  expect_point_near(transformed({1, 0, 0}, *mat4_rotation(&m, 'Z', 90, -1)), {0, -1, 0});
  expect_point_near(transformed({0, 1, 0}, *mat4_rotation_rad(&m, 'z', std::acos(-1.0) / 2)), {-1, 0, 0});
  expect_point_near(transformed({1, 2, 3}, *mat4_rotation(&m, 0x4100 | 'q', 90, 1)), {1, 2, 3});
  // Only the low byte names the axis.
  expect_point_near(transformed({0, 1, 0}, *mat4_rotation(&m, 0x4100 | 'x', 90, 1)), {0, 0, 1});
}

TEST(TransformCodes, TranslationAndScaling) {
  SceneMatrix m;
  const ScenePoint v{2, 4, 0};
  expect_matrix_near(*mat4_translation(&m, nullptr, 5), identity(), 0, "no vector");
  mat4_translation(&m, &v, -1);
  EXPECT_EQ(m[12], -2);
  EXPECT_EQ(m[13], -4);
  EXPECT_EQ(m[14], 0);
  EXPECT_EQ(m[15], 1);

  // Here -1 asks for the inverse scale, so 2 gives 0.5 and 4 gives 0.25. The zero z has no
  // reciprocal and counts as 1, as do the near-zero components of tiny below.
  mat4_scaling(&m, &v, -1);
  const double diag[] = {m[0], m[5], m[10], m[15]};
  EXPECT_DOUBLE_EQ(diag[0], 0.5);
  EXPECT_DOUBLE_EQ(diag[1], 0.25);
  EXPECT_DOUBLE_EQ(diag[2], 1) << "a zero component scales by 1";
  EXPECT_DOUBLE_EQ(diag[3], 1);
  const ScenePoint tiny{5e-9, 3, -1e-9};
  expect_point_near(transformed({1, 1, 1}, *mat4_scaling(&m, &tiny, 1)), {1, 3, 1});
  expect_matrix_near(*mat4_scaling(&m, nullptr, 1), identity(), 0, "no vector");
}

TEST(TransformCodes, EachCodeGivesItsElementaryMatrix) {
  const ScenePoint v{2, 4, 8};
  const ScenePoint a{10, 20, 30};
  // Scratch shared by the rows below. Each row copies the matrix before the next call overwrites
  // it, because the elements of a braced list are evaluated in order.
  SceneMatrix want;
  const struct {
    const char* code;
    // With this flag set, y turns about the z axis but still by the y angle of 20 degrees. ZY
    // gives the same turn without the flag, while z keeps its own angle of 30.
    int y_about_z;
    SceneMatrix expected;
  } cases[] = {
      {"1", 0, identity()},
      {"M", 0, *mat4_translation(&want, &v, 1)},
      {"+m", 0, *mat4_translation(&want, &v, 1)},
      {"-M", 0, *mat4_translation(&want, &v, -1)},
      {"s", 0, *mat4_scaling(&want, &v, 1)},
      {"-S", 0, *mat4_scaling(&want, &v, -1)},
      {"X", 0, *mat4_rotation(&want, 'X', 10, 1)},
      {"-x", 0, *mat4_rotation(&want, 'X', 10, -1)},
      {"y", 0, *mat4_rotation(&want, 'Y', 20, 1)},
      {"-Y", 0, *mat4_rotation(&want, 'Y', 20, -1)},
      {"y", 1, *mat4_rotation(&want, 'Z', 20, 1)},
      {"-y", 1, *mat4_rotation(&want, 'Z', 20, -1)},
      {"+z", 1, *mat4_rotation(&want, 'Z', 30, 1)},
      {"-Z", 0, *mat4_rotation(&want, 'Z', 30, -1)},
      {"ZY", 0, *mat4_rotation(&want, 'Z', 20, 1)},
      {"-zy", 0, *mat4_rotation(&want, 'Z', 20, -1)},
  };
  for (const auto& c : cases) {
    SceneMatrix got;
    EXPECT_TRUE(mat4_from_code(&got, &v, &a, transform_code(c.code), c.y_about_z)) << c.code;
    expect_matrix_near(got, c.expected, 0, c.code);
  }
  SceneMatrix zeros;
  mat4_from_code(&zeros, &v, &a, transform_code("0"), 0);
  for (double e : zeros.m) EXPECT_EQ(e, 0);
}

TEST(TransformCodes, UnknownCodesLeaveTheMatrixAlone) {
  const ScenePoint a{10, 20, 30};
  // These come close to valid codes: digits take no sign, Zy mixes cases, and 0x412D4D is an 'A'
  // in front of a valid -M. Matching on the low bytes alone would let some of them through.
  for (int code : {transform_code("+0"), transform_code("-1"), transform_code("Q"), transform_code("--M"),
                   transform_code("Zy"), 0x412D4D, 0x2D004D, 0, -1}) {
    SceneMatrix m;
    for (double& e : m.m) e = 7;
    EXPECT_FALSE(mat4_from_code(&m, nullptr, &a, code, 0)) << std::hex << code;
    for (double e : m.m) EXPECT_EQ(e, 7) << std::hex << code;
  }
  SceneMatrix m;
  // Unlike an unknown code, a known code with a null input succeeds and overwrites m with the
  // identity.
  EXPECT_TRUE(mat4_from_code(&m, nullptr, nullptr, transform_code("z"), 0)) << "absent angles turn by zero";
  expect_matrix_near(m, identity(), 0, "null angles");
  EXPECT_TRUE(mat4_from_code(&m, nullptr, &a, transform_code("M"), 0));
  expect_matrix_near(m, identity(), 0, "null vector");
}

TEST(TransformCodes, CompositionOrderOntoAndEnd) {
  const ScenePoint v{5, 0, 0};
  const ScenePoint a{0, 0, 90};
  SceneMatrix m;
  // Turn first, then move: +x goes to +y, then to (5, 1, 0).
  mat4_compose_codes(0, &m, &v, &a, 0, transform_code("z"), transform_code("M"));
  expect_point_near(transformed({1, 0, 0}, m), {5, 1, 0});
  mat4_compose_codes(0, &m, &v, &a, 0, transform_code("M"), transform_code("z"));
  expect_point_near(transformed({1, 0, 0}, m), {0, 6, 0});

  // Onto: the existing matrix acts first.
  mat4_compose_codes(0, &m, &v, &a, 0, transform_code("M"));
  mat4_compose_codes(1, &m, &v, &a, 0, transform_code("z"));
  expect_point_near(transformed({1, 0, 0}, m), {0, 6, 0});

  // A zero code ends the list; an unknown code counts as the identity.
  mat4_compose_codes(0, &m, &v, &a, 0, transform_code("M"), 0, transform_code("z"));
  expect_point_near(transformed({1, 0, 0}, m), {6, 0, 0});
  // Q and ? are passed over without ending the list, so both moves count: 1 + 5 + 5 = 11.
  mat4_compose_codes(0, &m, &v, &a, 0, transform_code("Q"), transform_code("M"), transform_code("?"),
                     transform_code("M"));
  expect_point_near(transformed({1, 0, 0}, m), {11, 0, 0});
  mat4_compose_codes(0, &m, &v, &a, 0, transform_code("x"), transform_code("y"), transform_code("z"),
                     transform_code("M"), transform_code("-M"), transform_code("-z"), transform_code("-y"));
  expect_point_near(transformed({1, 2, 3}, m), {1, 2, 3});  // all seven codes are used
}

// Storing elements while later ones still need the old values would spoil an overlapping product.
// The reference is therefore taken into a separate matrix first.
TEST(TransformCodes, MultiplyMayWriteIntoAnInput) {
  SceneMatrix a, b, want, got;
  for (int k = 0; k < 16; ++k) {
    // Small whole numbers, 1 to 16 here and -2 to 2 in b, keep each sum exact, so a tolerance of 0
    // is fair.
    a[k] = k + 1;
    b[k] = (k * 7) % 5 - 2;
  }
  mat4_multiply(&want, a, b);
  got = a;
  mat4_multiply(&got, got, b);
  expect_matrix_near(got, want, 0, "out is a");
  got = b;
  mat4_multiply(&got, a, got);
  expect_matrix_near(got, want, 0, "out is b");
  mat4_copy(&got, want);
  expect_matrix_near(got, want, 0, "copy");
}

// Every element summed from zero over k = 0..3 in that order: frames built
// from products must come out the same bit for bit, signed zeros included.
TEST(TransformCodes, MultiplySumsEachElementInOrderFromZero) {
  std::mt19937 random(7);
  std::uniform_real_distribution<double> value(-1e3, 1e3);
  for (int round = 0; round < 200; ++round) {
    SceneMatrix a, b, got;
    for (int k = 0; k < 16; ++k) {
      // Every third round puts negative zeros on the diagonal of a, and every fourth puts them on
      // every third element of b. The 1 + k factors spread the magnitudes, which makes rounding
      // depend more on the order of addition.
      a[k] = round % 3 == 0 && k % 5 == 0 ? -0.0 : value(random) / (1 + k);
      b[k] = round % 4 == 0 && k % 3 == 0 ? -0.0 : value(random) * (1 + k);
    }
    mat4_multiply(&got, a, b);
    for (int i = 0; i < 4; ++i) {
      for (int j = 0; j < 4; ++j) {
        // Starting from +0 matters: 0 + -0.0 is +0, while a sum begun with the first product could
        // end as -0. The check below compares bytes because == treats the two zeros as equal.
        double s = 0;
        for (int k = 0; k < 4; ++k) s += a[4 * i + k] * b[4 * k + j];
        EXPECT_EQ(std::memcmp(&s, &got.m[4 * i + j], sizeof s), 0) << "round " << round << " element " << 4 * i + j;
      }
    }
  }
}

TEST(TransformCodes, RowVectorProductsAndDirections) {
  SceneMatrix m;
  const ScenePoint v{1, 2, 3};
  const ScenePoint a{0, 0, 90};
  mat4_compose_codes(0, &m, &v, &a, 0, transform_code("z"), transform_code("M"));
  // With w = 1 the row is a point: the turn gives (0, 1, 0) and the move by (1, 2, 3) gives (1, 3,
  // 3).
  double row[4] = {1, 0, 0, 1};
  vec_mul_mat4(row, row, m, 4);
  EXPECT_NEAR(row[0], 1, 1e-12);
  EXPECT_NEAR(row[1], 3, 1e-12);
  EXPECT_NEAR(row[2], 3, 1e-12);
  EXPECT_NEAR(row[3], 1, 1e-12);
  double partial[4] = {1, 0, 0, 0};
  double out[4] = {-5, -5, -5, -5};
  vec_mul_mat4(out, partial, m, 9);
  EXPECT_NEAR(out[1], 1, 1e-12) << "w = 0 drops the translation";
  vec_mul_mat4(out, partial, m, 2);
  // A fresh array is needed, as the earlier calls may have replaced the -5 marks in out.
  double out2[4] = {-5, -5, -5, -5};
  vec_mul_mat4(out2, partial, m, 2);
  EXPECT_EQ(out2[2], -5) << "only n components are written";

  ScenePoint p;
  expect_point_near(*mat4_transform_point_copy(&p, {1, 0, 0}, m), {1, 3, 3});

  const ScenePoint scale{2, 3, 4};
  // The one vector feeds both S and M. The direction is scaled to (2, 0, 0) and turned to (0, 2,
  // 0), hence length 2; the move by (2, 3, 4) must not enter.
  mat4_compose_codes(0, &m, &scale, &a, 0, transform_code("S"), transform_code("z"), transform_code("M"));
  ScenePoint dir;
  EXPECT_DOUBLE_EQ(mat4_transform_direction(&dir, {1, 0, 0}, m), 2) << "length before normalising";
  expect_point_near(dir, {0, 1, 0});
}

TEST(SceneVectors, NamingTrapsAndZeroRules) {
  const ScenePoint x{1, 0, 0}, y{0, 1, 0};
  ScenePoint out;
  // The result is the second vector crossed with the first, so x and y give -z and not +z.
  expect_point_near(*vec3_cross(x, &out, y), {0, 0, -1});
  ScenePoint alias = x;
  vec3_cross(alias, &alias, y);
  expect_point_near(alias, {0, 0, -1});

  double ux = 9, uy = 9, uz = 9;
  // This vector is too short to normalise: its components become 0, yet its true length is
  // returned. vec3_normalize_to below returns 0 for the same size.
  EXPECT_DOUBLE_EQ(vec3_unit_components(0, 0, 1e-13, &ux, &uy, &uz), 1e-13);
  EXPECT_EQ(ux, 0);
  EXPECT_EQ(uz, 0);
  EXPECT_DOUBLE_EQ(vec3_unit_components(0, 3, 4, nullptr, &uy, nullptr), 5);
  EXPECT_DOUBLE_EQ(uy, 0.6);

  EXPECT_EQ(vec3_normalize_to({0, 1e-13, 0}, &out), 0);
  EXPECT_DOUBLE_EQ(vec3_normalize_to({0, 0, -2}, nullptr), 2);

  double rx = 9, ry = 9;
  // A zero vector has no direction, so the result is (1, 0) and the 30 degrees are ignored.
  EXPECT_EQ(vec2_rotate_unit(0, 0, &rx, &ry, 30), 0);
  EXPECT_EQ(rx, 1);
  EXPECT_EQ(ry, 0);
  EXPECT_DOUBLE_EQ(vec2_rotate_unit(0, 2, &rx, &ry, 90), 2);
  EXPECT_NEAR(rx, -1, 1e-15);
  EXPECT_NEAR(ry, 0, 1e-15);

  double cross = 0, dot = 0;
  vec2_cross_dot(1, 2, 3, 4, &cross, &dot);
  EXPECT_EQ(cross, -2);
  EXPECT_EQ(dot, 11);
  vec2_cross_dot(1, 2, 3, 4, nullptr, &dot);
}

TEST(SceneVectors, PolarAndSphericalValues) {
  double az = 0, el = 0, len = 0;
  vec3_to_spherical(0, 0, -1, &az, &el, &len);
  EXPECT_DOUBLE_EQ(el, std::acos(-1.0) / 2) << "positive for a downward vector";
  EXPECT_EQ(len, 1);

  ScenePoint polar, unit;
  EXPECT_DOUBLE_EQ(vec3_polar_to({0, 0, 0}, {0, 0, 1}, &polar, &unit), 1);
  // Elevation here is in degrees and positive upwards, while vec3_to_spherical above gives radians
  // and is positive downwards. Mixing the two flips z.
  EXPECT_DOUBLE_EQ(polar.y, 90);
  expect_point_near(unit, {0, 0, 1});

  std::mt19937 rng(5);
  std::uniform_real_distribution<double> coord(-50, 50);
  for (int i = 0; i < 50; ++i) {
    const ScenePoint from{coord(rng), coord(rng), coord(rng)}, to{coord(rng), coord(rng), coord(rng)};
    EXPECT_NEAR(vec3_polar_to(from, to, &polar, nullptr), vec3_distance(from, to), 1e-12);
    ScenePoint back;
    // The start and polar alone must lead back to the end, so polar has to carry the distance as
    // well as both angles.
    vec3_polar_offset(from, polar, &back);
    expect_point_near(back, to, 1e-9);
    ScenePoint dir;
    vec3_from_angles(polar.z, polar.y, &dir);
    ScenePoint expected;
    vec3_direction_to(from, to, &expected);
    expect_point_near(dir, expected, 1e-12);
  }

  ScenePoint dir;
  const ScenePoint p{3, 4, 0};
  // A null end stands for the origin: from there to (3, 4, 0) is 5 long, and so is the way back.
  EXPECT_DOUBLE_EQ(vec3_direction_length(nullptr, &p, &dir), 5);
  expect_point_near(dir, {0.6, 0.8, 0});
  EXPECT_DOUBLE_EQ(vec3_direction_length(&p, nullptr, nullptr), 5);
  EXPECT_DOUBLE_EQ(vec3_direction_to(p, p, &dir), 0);
  expect_point_near(dir, {0, 0, 0});
}

// Random placements and products, checked by numpy in textbook form.
TEST(TransformCodes, AgreeWithNumpyOnRandomPlacements) {
  std::mt19937 rng(11);
  std::uniform_real_distribution<double> coord(-1000, 1000), angle(-360, 360);
  std::string input;
  char buf[64];
  auto put = [&](double d) {
    // 17 significant digits let a double be read back exactly, so the script works on the same
    // values.
    std::snprintf(buf, sizeof buf, " %.17g", d);
    input += buf;
  };
  for (int i = 0; i < 200; ++i) {
    const ScenePoint v{coord(rng), coord(rng), coord(rng)}, a{angle(rng), angle(rng), angle(rng)};
    SceneMatrix m;
    mat4_compose_codes(0, &m, &v, &a, 0, kYxzM[0], kYxzM[1], kYxzM[2], kYxzM[3]);
    // A P record carries six inputs and the 16 elements built from them. The X record below
    // carries two factors and their product, 48 numbers.
    input += "P";
    for (double d : {v.x, v.y, v.z, a.x, a.y, a.z}) put(d);
    for (double d : m.m) put(d);
    input += "\n";

    SceneMatrix x, y, p;
    for (int k = 0; k < 16; ++k) {
      x[k] = coord(rng) / 100;
      y[k] = coord(rng) / 100;
    }
    mat4_multiply(&p, x, y);
    input += "X";
    for (const SceneMatrix* mm : {&x, &y, &p})
      for (double d : mm->m) put(d);
    input += "\n";
  }
  const auto result = test_support::run_program({"/usr/bin/python3", KOBU_GEOMETRY_DATA "/matrix_reference.py"}, input);
  ASSERT_TRUE(result.has_value()) << "python3 could not be started";
  EXPECT_EQ(result->exit_code, 0) << result->out;
  // 200 rounds with one P and one X record each make 400.
  EXPECT_EQ(result->out, "ok 400\n");
}

}  // namespace
