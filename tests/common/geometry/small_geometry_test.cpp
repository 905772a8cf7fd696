/*
 * Tests small helpers for angles, plane and space geometry, column names and timing with fixed
 * cases worked out by hand. Several outputs start at a marker such as 9 or -1, so that a value
 * left unwritten shows. Much of the input is degenerate: lines of no length, vectors near zero,
 * null pointers, NaN and overflow. The stopwatch test installs clocks it controls, so it never has
 * to wait.
 */
#include "common/geometry/small_geometry.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>

#include "platform/clock.h"

namespace {

TEST(Angles, NormalizeAndDegreeMinutes) {
  const struct {
    double in, out;
  } normal[] = {{-30, 330}, {720, 0}, {359.5, 359.5}, {-720, 0}, {1e6 + 10, std::fmod(1e6 + 10, 360)}};
  for (const auto& c : normal) EXPECT_DOUBLE_EQ(deg_normalize(c.in), c.out) << c.in;
  // -1e-20 + 360 rounds to exactly 360 in a double, which is outside the range, so simply adding a
  // full turn would fail here.
  const double tiny = deg_normalize(-1e-20);
  EXPECT_TRUE(tiny >= 0 && tiny < 360) << tiny;
  EXPECT_TRUE(std::isnan(deg_normalize(INFINITY)));

  const struct {
    double value;
    // The rows fit adding 0.5 to the minutes and dropping the fraction: 0.999 * 60 = 59.94 gives
    // 60, which is not carried into the degrees, and -30 + 0.5 = -29.5 gives -29. Huge input
    // saturates both fields.
    int degrees, minutes;
  } dm[] = {{35.5, 35, 30}, {35.999, 35, 60}, {-35.5, -35, -29}, {0.25, 0, 15}, {1e20, INT_MAX, INT_MAX}, {NAN, 0, 0}};
  for (const auto& c : dm) {
    int d = -1, m = -1;
    deg_to_deg_min(c.value, &d, &m);
    EXPECT_EQ(d, c.degrees) << c.value;
    EXPECT_EQ(m, c.minutes) << c.value;
  }
  EXPECT_DOUBLE_EQ(deg_min_to_deg(12, 30), 12.5);
  EXPECT_NEAR(deg_sin(30), 0.5, 1e-15);
  EXPECT_NEAR(deg_cos(60), 0.5, 1e-15);
}

TEST(Angles, SaturatingConversion) {
  EXPECT_EQ(double_to_int_saturated(3e9), INT_MAX);
  EXPECT_EQ(double_to_int_saturated(-3e9), INT_MIN);
  EXPECT_EQ(double_to_int_saturated(NAN), 0);
  EXPECT_EQ(double_to_int_saturated(-2.9), -2);
}

TEST(Plane2d, UnitAngle) {
  double ux = 9, uy = 9, len = 9, ang = 9;
  vec2_unit_angle(0, 2, &ux, &uy, &len, &ang);
  EXPECT_DOUBLE_EQ(ux, 0);
  EXPECT_DOUBLE_EQ(uy, 1);
  EXPECT_DOUBLE_EQ(len, 2);
  EXPECT_DOUBLE_EQ(ang, 90);
  // At this length the direction counts as undefined: unit vector and angle become 0, but the
  // length is still reported.
  vec2_unit_angle(1e-6, 0, &ux, &uy, &len, &ang);
  EXPECT_EQ(ux, 0);
  EXPECT_EQ(uy, 0);
  EXPECT_EQ(ang, 0);
  EXPECT_DOUBLE_EQ(len, 1e-6);
  vec2_unit_angle(-1, -1, nullptr, nullptr, nullptr, &ang);
  EXPECT_DOUBLE_EQ(ang, -135);
}

TEST(Plane2d, PointSide) {
  const struct {
    double px, py, x1, y1, x2, y2, tol;
    // 0 means on the line, 1 right of it and 2 left, looking from the first point to the second.
    // The line runs on past both ends, and one of no length gives 1.
    int side;
  } cases[] = {
      {0.5, 1, 0, 0, 1, 0, 0, 2},      // left of the direction of travel
      {0.5, -1, 0, 0, 1, 0, 0, 1},     // right
      {0.5, 1, 1, 0, 0, 0, 0, 1},      // same point, reversed line
      {7, 7, 1, 1, 3, 3, 0, 0},        // exactly on the line, beyond its ends
      {0.5, 0.05, 0, 0, 1, 0, 0.2, 0}, // within the tolerance
      {5, 5, 2, 2, 2, 2, 0, 1},        // line of no length
  };
  for (const auto& c : cases)
    EXPECT_EQ(seg2_point_side(c.px, c.py, c.x1, c.y1, c.x2, c.y2, c.tol), c.side) << c.px << "," << c.py;
}

TEST(Plane2d, PointInIntegerPolygon) {
  // An L shape, given open; the fifth slot is a sentinel.
  std::array<ScreenPoint, 7> ring{{{0, 0}, {20, 0}, {20, 10}, {10, 10}, {10, 20}, {0, 20}, {-7, -7}}};
  EXPECT_EQ(point_in_polygon_int({5, 15}, ring.data(), 6), 1);
  EXPECT_EQ(point_in_polygon_int({15, 15}, ring.data(), 6), 0) << "in the notch";
  EXPECT_EQ(point_in_polygon_int({30, 5}, ring.data(), 6), 0);
  EXPECT_EQ(point_in_polygon_int({20, 10}, ring.data(), 6), 0) << "on a convex vertex";
  EXPECT_EQ(ring[6].x, -7) << "no room was given: the array stays untouched";

  // The last argument is the room in the array. With 7 slots for 6 points the first vertex is
  // copied into slot 6, and the later call with 7 points relies on that copy.
  EXPECT_EQ(point_in_polygon_int({5, 5}, ring.data(), 6, 7), 1);
  EXPECT_EQ(ring[6].x, 0) << "with room the closing copy is written";
  EXPECT_EQ(ring[6].y, 0);
  EXPECT_EQ(point_in_polygon_int({5, 5}, ring.data(), 7), 1) << "an already closed ring";

  std::array<ScreenPoint, 4> square{{{0, 0}, {4, 0}, {4, 4}, {0, 4}}};
  EXPECT_EQ(point_in_polygon_int({2, 2}, square.data(), 4), 1);
  EXPECT_EQ(point_in_polygon_int({2, 2}, nullptr, 4), 0);
  EXPECT_EQ(point_in_polygon_int({2, 2}, square.data(), 0), 0);
}

bool near(const ScenePoint& a, const ScenePoint& b, double eps = 1e-12) {
  return std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps && std::fabs(a.z - b.z) <= eps;
}

TEST(Space3d, VectorFunctions) {
  const ScenePoint x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1};
  ScenePoint out{9, 9, 9};
  EXPECT_TRUE(near(*vec3_cross_product(&out, x, y), z)) << "a x b";
  ScenePoint a = x;
  vec3_cross_product(&a, a, y);
  EXPECT_TRUE(near(a, z)) << "output may alias an input";
  EXPECT_DOUBLE_EQ(vec3_dot({1, 2, 3}, {4, -5, 6}), 12);
  // Lengths this close to zero are reported as 0, so vec3_unit below returns a zero vector and
  // does not divide by them.
  EXPECT_EQ(vec3_length({0, 0, 1e-13}), 0);
  EXPECT_DOUBLE_EQ(vec3_length({3, 4, 12}), 13);

  double len = 9;
  EXPECT_TRUE(near(*vec3_unit(&out, {0, 1e-13, 0}, &len), {0, 0, 0}));
  EXPECT_EQ(len, 0);
  EXPECT_TRUE(near(*vec3_unit(&out, {0, 0, -4}, &len), {0, 0, -1}));
  EXPECT_EQ(len, 4);
  ScenePoint v{3, 0, 4};
  EXPECT_DOUBLE_EQ(vec3_normalize(&v), 5);
  EXPECT_TRUE(near(v, {0.6, 0, 0.8}));
  EXPECT_DOUBLE_EQ(vec3_distance_between({1, 1, 1}, {4, 5, 1}), 5);

  ScenePoint p{1, 2, 3}, q{4, 5, 6};
  vec3_swap(&p, &q);
  EXPECT_TRUE(near(p, {4, 5, 6}) && near(q, {1, 2, 3}));

  EXPECT_NEAR(point_line_distance({2, 3, 0}, {0, 0, 0}, {5, 0, 0}), 3, 1e-12);
  EXPECT_NEAR(point_line_distance({2, 3, 4}, {1, 1, 1}, {1, 1, 9}), std::sqrt(5.0), 1e-12);
  EXPECT_EQ(point_line_distance({2, 3, 0}, {1, 1, 1}, {1, 1, 1}), 0);

  // Both edges start from the middle argument, the origin: (1, 0, 0) x (0, 1, 0) = (0, 0, 1).
  EXPECT_TRUE(near(*plane_normal_3pts(&out, x, {0, 0, 0}, y), z)) << "(b - a) x (c - a)";
  EXPECT_TRUE(near(*plane_normal_3pts(&out, {1, 1, 1}, {0, 0, 0}, {3, 3, 3}), {0, 0, 0}));
}

TEST(Space3d, BoundingBox) {
  BoundingBox box;
  // An empty box is inside out, with min huge and max hugely negative, so the first point replaces
  // both corners.
  bbox_reset(&box);
  EXPECT_GT(box.min.x, 1e300);
  EXPECT_LT(box.max.z, -1e300);
  bbox_extend(&box, {1, -2, 3});
  EXPECT_TRUE(near(box.min, {1, -2, 3}) && near(box.max, {1, -2, 3})) << "one point is its own box";
  bbox_extend(&box, {-1, 5, 3});
  // Both earlier points have z = 3, so this one lowers min.z to 0 and changes nothing else.
  bbox_extend(&box, {0, 0, 0});
  EXPECT_TRUE(near(box.min, {-1, -2, 0}));
  EXPECT_TRUE(near(box.max, {1, 5, 3}));
}

TEST(Columns, LettersAndNumbers) {
  const struct {
    const char* text;
    // Letters count from A = 0, and a first of two letters adds 26 for each step from A = 1: ZZ is
    // 26 * 26 + 25 = 701. A third letter is ignored, so ABC gives 27 like ab. Digits are taken as
    // the number itself, up to the first other character.
    int index;
  } cases[] = {{"A", 0},   {"z", 25},    {"ab", 27},          {"AA", 26},     {"ZZ", 701}, {"ABC", 27},
               {"12", 12}, {"-3", -3},   {"7x", 7},           {"", 0},        {nullptr, 0},
               {"A1", 0},  {"\x82\xa0", 0}, {"99999999999999", INT_MAX}};
  for (const auto& c : cases) EXPECT_EQ(column_index_parse(c.text), c.index) << (c.text ? c.text : "(null)");
}

// A counter that reports whatever the test sets, as the system's would.
class SetCounter : public platform::Clock {
 public:
  std::chrono::system_clock::time_point now() const override { return {}; }
  std::int64_t counter() const override { return value; }
  // 16 ticks make one second, which keeps the expected times exact.
  std::int64_t counter_frequency() const override { return 16; }
  std::int64_t value = 0;
};

TEST(Stopwatch, ElapsedSecondsAcrossLow32BitWrap) {
  SetCounter counter;
  platform::ScopedClock installed(counter);
  counter.value = 0xFFFFFFF0;
  std::int64_t freq = 0, start = 0;
  perf_start(&freq, &start);
  EXPECT_EQ(freq, 16);
  EXPECT_EQ(start, 0xFFFFFFF0);
  // From 0xFFFFFFF0 to 0x100000010 is 32 ticks, or 2 seconds. The low 32 bits alone would seem to
  // run backwards, from 0xFFFFFFF0 to 0x10.
  counter.value = 0x100000010;
  EXPECT_DOUBLE_EQ(perf_elapsed_seconds(freq, start), 2.0);
  EXPECT_EQ(perf_elapsed_seconds(0, start), 0.0);

  platform::ManualClock manual;
  platform::ScopedClock again(manual);
  // The start has to be taken again, as ticks and frequency belong to the clock now installed.
  perf_start(&freq, &start);
  manual.advance(std::chrono::milliseconds(1500));
  EXPECT_DOUBLE_EQ(perf_elapsed_seconds(freq, start), 1.5);
}

}  // namespace
