/*
 * Exercises the polygon helpers on small shapes with known answers and on random input: normals
 * and signed areas, laying a polygon flat, point and segment hits, line and plane, ellipsoid
 * points, index wrapping and the descending sort. Random placements are checked through properties
 * that must survive, such as distances and area, and the sort through its order and the index
 * array it carries. Several tests preset outputs or spare elements with marker values to see
 * whether a call wrote to them.
 */
#include "common/geometry/indexed_sort.h"
#include "common/geometry/polygon_hit.h"
#include "common/geometry/polygon_measure.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <numeric>
#include <random>
#include <vector>

#include "common/geometry/scene_matrix.h"
#include "common/text/free_swap.h"

namespace {

void expect_point_near(const ScenePoint& got, const ScenePoint& want, double eps = 1e-12) {
  EXPECT_NEAR(got.x, want.x, eps);
  EXPECT_NEAR(got.y, want.y, eps);
  EXPECT_NEAR(got.z, want.z, eps);
}

TEST(PolygonMeasure, NormalAndSignedArea) {
  // Counter-clockwise seen from +z, the normal points to +z while the area comes out negative. The
  // clockwise ring below reverses both: 3 by 2 gives +6 with a normal along -z.
  const ScenePoint square[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  ScenePoint n;
  double area = 0;
  poly_normal_area(square, 4, &n, &area);
  expect_point_near(n, {0, 0, 1});
  EXPECT_DOUBLE_EQ(area, -1);

  const ScenePoint clockwise[] = {{0, 0, 5}, {0, 2, 5}, {3, 2, 5}, {3, 0, 5}};
  poly_normal_area(clockwise, 4, &n, &area);
  expect_point_near(n, {0, 0, -1});
  EXPECT_DOUBLE_EQ(area, 6);

  // This ring stands upright in the plane x = 0. Its area is not asked for, which also shows that
  // a null area pointer is accepted.
  const ScenePoint wall[] = {{0, 0, 0}, {0, 4, 0}, {0, 4, 3}, {0, 0, 3}};
  poly_normal_area(wall, 4, &n, nullptr);
  expect_point_near(n, {1, 0, 0});

  // Points on one line span no plane, and the expected normal is the zero vector, not a NaN from
  // dividing by a zero length.
  const ScenePoint line[] = {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}};
  poly_normal_area(line, 3, &n, &area);
  expect_point_near(n, {0, 0, 0});
}

// A planar polygon placed anywhere in space comes back flat, with its
// shape kept, the first point at the origin and the first edge along +x.
TEST(PolygonMeasure, PlaneFrameLaysPolygonsFlat) {
  // An L shape of 4 by 1 plus 1 by 2, so its area is 6. Its unequal arms make a swapped axis or a
  // wrong starting point visible.
  const ScenePoint flat_shape[] = {{0, 0, 0}, {4, 0, 0}, {4, 1, 0}, {1, 1, 0}, {1, 3, 0}, {0, 3, 0}};
  const int n = 6;
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> coord(-100, 100), angle(-180, 180);
  for (int trial = 0; trial < 40; ++trial) {
    const ScenePoint v{coord(rng), coord(rng), coord(rng)}, a{angle(rng), angle(rng), angle(rng)};
    SceneMatrix place;
    mat4_compose_codes(0, &place, &v, &a, 0, transform_code("y"), transform_code("x"), transform_code("z"),
                       transform_code("M"));
    ScenePoint placed[n];
    for (int i = 0; i < n; ++i) mat4_transform_point(&placed[i], flat_shape[i], place);
    ScenePoint normal;
    poly_normal_area(placed, n, &normal, nullptr);
    ScenePoint vectors[n];
    // Length 2 shows that the vectors are turned without being normalised, and the comparison with
    // (0, 0, 2) below that they are not shifted with the points.
    for (auto& vec : vectors) vec = ScenePoint{2 * normal.x, 2 * normal.y, 2 * normal.z};

    ScenePoint origin, angles;
    double theta = 0;
    // With no array given for reuse, the result is a separate one that the caller must release,
    // which happens at the end of each trial.
    ScenePoint* flat = poly_plane_frame(placed, n, nullptr, &origin, &angles, &theta, vectors);
    ASSERT_NE(flat, nullptr);
    expect_point_near(origin, placed[0]);
    EXPECT_EQ(angles.y, 0);
    expect_point_near(flat[0], {0, 0, 0}, 1e-9);
    EXPECT_NEAR(flat[1].y, 0, 1e-9);
    EXPECT_GT(flat[1].x, 0);
    for (int i = 0; i < n; ++i) {
      EXPECT_EQ(flat[i].z, 0);
      // Comparing all pairs of vertices fixes the whole shape, not just the edge lengths.
      for (int j = 0; j < n; ++j) {
        EXPECT_NEAR(std::hypot(flat[i].x - flat[j].x, flat[i].y - flat[j].y),
                    std::hypot(flat_shape[i].x - flat_shape[j].x, flat_shape[i].y - flat_shape[j].y), 1e-9);
      }
      expect_point_near(vectors[i], {0, 0, 2}, 1e-9);  // the normal turns onto +z
    }
    // A mirror image would keep every distance too; the sign of the area rules it out.
    double area = 0;
    ScenePoint flat_normal;
    poly_normal_area(flat, n, &flat_normal, &area);
    EXPECT_NEAR(area, -6, 1e-9) << "counter-clockwise seen from the front";
    flat = free_null(flat);
  }
}

TEST(PolygonMeasure, PlaneFrameReusesAndRefusesArrays) {
  // The input array handed in for reuse.
  auto* ring = static_cast<ScenePoint*>(std::malloc(4 * sizeof(ScenePoint)));
  const ScenePoint wall[] = {{5, 5, 0}, {5, 5, 2}, {5, 8, 2}, {5, 8, 0}};
  std::copy(std::begin(wall), std::end(wall), ring);
  ScenePoint origin{}, angles{};
  double theta = 99;
  ring = poly_plane_frame(ring, 4, ring, &origin, &angles, &theta, nullptr);
  expect_point_near(origin, {5, 5, 0});
  // Facing -x: turned by 90 about Z, then -90 about X, the first edge runs
  // along -y.
  expect_point_near(angles, {-90, 0, 90}, 1e-9);
  EXPECT_NEAR(theta, -90, 1e-9);
  expect_point_near(ring[0], {0, 0, 0}, 1e-12);
  // The first edge, 2 long and upright on the wall, now lies along +x. The corner (5, 8, 2) is 2
  // along that edge and 3 across it, hence (2, 3, 0) on the next line.
  expect_point_near(ring[1], {2, 0, 0}, 1e-12);
  expect_point_near(ring[2], {2, 3, 0}, 1e-12);
  ring = free_null(ring);

  // Handed in as the reuse array with a count of 2, it must come back as the result with its
  // contents unchanged. Without a reuse array, null points give null.
  ScenePoint keep[2] = {{1, 2, 3}, {4, 5, 6}};
  theta = 99;
  EXPECT_EQ(poly_plane_frame(wall, 2, keep, &origin, &angles, &theta, nullptr), keep);
  EXPECT_EQ(theta, 99) << "nothing written for fewer than 3 points";
  EXPECT_EQ(keep[0].x, 1);
  EXPECT_EQ(poly_plane_frame(nullptr, 4, nullptr, &origin, &angles, &theta, nullptr), nullptr);
}

TEST(PolygonHit, PointInPolygon) {
  // The fifth element is spare room with marker values, to show when the function writes a closing
  // copy behind the four corners.
  ScenePoint square[5] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {-9, -9, -9}};
  // The answers are 3 for inside, 2 for on an edge, 1 for at a vertex and 0 for outside. The
  // tolerance widens the vertex test: (1.05, 1) lies 0.05 from the corner (1, 1), within 0.1, and
  // gives 1.
  const struct {
    double x, y, tol;
    int want;
  } cases[] = {
      {0.5, 0.5, 0, 3}, {1, 0.5, 0, 2},    {1, 1, 0, 1},      {2, 2, 0, 0},   {-0.5, 0.5, 0, 0},
      {0.5, 0, 0, 2},   {1.05, 1, 0.1, 1}, {0.99, 0.5, 0, 3}, {1.5, 0.5, 0, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(point_in_polygon_2d(c.x, c.y, square, 4, c.tol), c.want) << c.x << "," << c.y;
  // This has to come before the next call, which passes the array's room of 5 as the last argument
  // and so overwrites the marker.
  EXPECT_EQ(square[4].x, -9) << "no room given: the array stays untouched";
  EXPECT_EQ(point_in_polygon_2d(0.5, 0.5, square, 4, 0, 5), 3);
  EXPECT_EQ(square[4].x, 0) << "room given: the closing copy is written";
  // All five points are used now, which relies on the closing copy the previous call left in
  // square[4].
  EXPECT_EQ(point_in_polygon_2d(0.5, 0.5, square, 5, 0), 3) << "a closed ring";

  ScenePoint notch[] = {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}, {1, 2, 0}, {0, 2, 0}};
  // (1.5, 1.5) lies in the missing corner, inside the bounding box but outside the ring.
  EXPECT_EQ(point_in_polygon_2d(1.5, 1.5, notch, 6, 0), 0);
  EXPECT_EQ(point_in_polygon_2d(0.5, 1.5, notch, 6, 0), 3);
  std::reverse(std::begin(notch), std::end(notch));
  EXPECT_EQ(point_in_polygon_2d(0.5, 1.5, notch, 6, 0), 3) << "clockwise";
  EXPECT_EQ(point_in_polygon_2d(0.5, 1.5, nullptr, 6, 0), 0);

  // A ray along +x through vertices counts each crossing once.
  ScenePoint diamond[] = {{1, 0, 0}, {2, 1, 0}, {1, 2, 0}, {0, 1, 0}};
  // From (0.5, 1) the ray meets the vertex (2, 1), shared by two edges. Counting both would give
  // an even number and call the point outside. From (-0.5, 1) it passes (0, 1) and (2, 1), two
  // crossings, and the point is outside.
  EXPECT_EQ(point_in_polygon_2d(0.5, 1, diamond, 4, 0), 3);
  EXPECT_EQ(point_in_polygon_2d(-0.5, 1, diamond, 4, 0), 0);
  // A ring wound twice, and a bow tie whose lobes turn opposite ways.
  ScenePoint twice[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  // The ray crosses two edges here, so an even-odd count would answer outside. What counts is that
  // the ring winds around the point at all, in either direction, as the two bow tie lobes below
  // confirm.
  EXPECT_EQ(point_in_polygon_2d(0.5, 0.5, twice, 8, 0), 3);
  ScenePoint bow[] = {{0, 0, 0}, {2, 2, 0}, {2, 0, 0}, {0, 2, 0}};
  EXPECT_EQ(point_in_polygon_2d(0.2, 1, bow, 4, 0), 3);
  EXPECT_EQ(point_in_polygon_2d(1.8, 1, bow, 4, 0), 3);
  // Above the crossing at (1, 1) and between the lobes, so the ring does not go around this point.
  EXPECT_EQ(point_in_polygon_2d(1, 1.8, bow, 4, 0), 0);
}

TEST(PolygonHit, SegmentCrossing) {
  const double p[] = {0, 0, 1, 0};
  const double beyond[] = {1.05, -1, 1.05, 1};  // meets p's line 0.05 past its end
  double x = 0, y = 0;
  EXPECT_EQ(seg2_cross_test(p, beyond, &x, &y, 0, 0, 0), 0);
  // The first number after the outputs lets p reach past its ends: 0.1 covers the gap of 0.05, and
  // the point written is the true crossing at x = 1.05, not p's end at 1.
  EXPECT_EQ(seg2_cross_test(p, beyond, &x, &y, 0.1, 0, 0), 1);
  EXPECT_DOUBLE_EQ(x, 1.05);
  EXPECT_DOUBLE_EQ(y, 0);

  // p runs from (0, 0) to (1, 0) throughout. The rows with mode 1 ask whether segments on one line
  // overlap, which has no single crossing point; parallel segments on different lines still give
  // 0.
  const struct {
    double q[4];
    int mode, want;
    const char* what;
  } cases[] = {
      {{0.5, -1, 0.5, 1}, 0, 1, "plain crossing"},
      {{0.5, 0.2, 0.5, 1}, 0, 0, "misses q's end"},
      {{1, 0, 1, 1}, 0, 1, "touches at p's end"},
      {{2, 0, 3, 0}, 0, 0, "collinear, mode 0"},
      {{0.5, 0, 3, 0}, 1, 1, "collinear overlap"},
      {{-1, 0, 2, 0}, 1, 1, "q covers p"},
      {{0.25, 0, 0.75, 0}, 1, 1, "q inside p"},
      {{2, 0, 3, 0}, 1, 0, "collinear, apart"},
      {{0, 1, 1, 1}, 1, 0, "parallel, offset"},
      {{0.5, 0.5, 0.5, 0.5}, 0, 0, "q has no length"},
  };
  for (const auto& c : cases) EXPECT_EQ(seg2_cross_test(p, c.q, nullptr, nullptr, 0, 0, c.mode), c.want) << c.what;
  const double point[] = {3, 3, 3, 3};
  // Neither the wide tolerances nor mode 1 make a point count as a segment.
  EXPECT_EQ(seg2_cross_test(point, p, nullptr, nullptr, 1, 1, 1), 0) << "p has no length";
}

TEST(PolygonMeasure, LineMeetsPlane) {
  // The line is a point and a direction, the plane a point and a normal. Going from z = 10 in
  // steps of -2 reaches z = 3 after 3.5 steps, at (1, 2, 3).
  const ScenePoint line[] = {{1, 2, 10}, {0, 0, -2}};
  const ScenePoint plane[] = {{0, 0, 3}, {0, 0, 1}};
  ScenePoint out;
  EXPECT_EQ(line_plane_intersection(line, plane, &out), 1);
  expect_point_near(out, {1, 2, 3});
  const ScenePoint slanted[] = {{0, 0, 0}, {1, 1, 1}};
  const ScenePoint diagonal_plane[] = {{1, 0, 0}, {1, 0, 0}};
  EXPECT_EQ(line_plane_intersection(slanted, diagonal_plane, &out), 1);
  expect_point_near(out, {1, 1, 1});
  const ScenePoint parallel[] = {{1, 2, 10}, {1, 1, 0}};
  // The marker shows that out is written even when 0 is returned: it receives the line's own
  // starting point.
  out = {9, 9, 9};
  EXPECT_EQ(line_plane_intersection(parallel, plane, &out), 0);
  expect_point_near(out, {1, 2, 10});
}

TEST(PolygonMeasure, EllipsoidPoints) {
  Ellipsoid e;
  // The three radii come first, then the centre.
  ellipsoid_set(&e, 2, 3, 4, 10, 20, 30);
  EXPECT_EQ(e.rx, 2);
  EXPECT_EQ(e.cz, 30);

  ScenePoint p1, n1, p2, n2;
  // The two angles name the same direction, and the results must be equal to the last bit, which
  // separately computed sines and cosines need not give.
  ellipsoid_point(e, -90, 30, &p1, &n1, 1);
  ellipsoid_point(e, 270, 30, &p2, &n2, 1);
  EXPECT_EQ(p1.x, p2.x);
  EXPECT_EQ(p1.y, p2.y);
  EXPECT_EQ(n1.y, n2.y);
  // An elevation of 100 is held at 90 and does not run over the top, so the point is the pole at z
  // = 30 + 4.
  ellipsoid_point(e, 45, 100, &p1, &n1, 1);
  ellipsoid_point(e, 45, 90, &p2, &n2, 1);
  expect_point_near(p1, p2, 0);
  expect_point_near(p1, {10, 20, 34});

  // A point on the ellipsoid and an outward normal orthogonal to its surface.
  ScenePoint p, n;
  // With both outputs requested, the return value is the length of the normal before it is
  // normalised. Its components carry products of two radii: 3 * 4 = 12, 2 * 4 = 8 and 2 * 3 = 6,
  // as used below.
  const double len = ellipsoid_point(e, 30, 20, &p, &n, 1);
  const double u = (p.x - 10) / 2, v = (p.y - 20) / 3, w = (p.z - 30) / 4;
  EXPECT_NEAR(u * u + v * v + w * w, 1, 1e-12);
  // Half the gradient of u * u + v * v + w * w, which is perpendicular to the surface; the factor
  // does not matter after normalising.
  ScenePoint grad{u / 2, v / 3, w / 4};
  vec3_normalize(&grad);
  expect_point_near(n, grad);
  const double c30 = std::cos(3.141592653589793 / 6), s30 = 0.5;
  const double c20 = std::cos(3.141592653589793 / 9), s20 = std::sin(3.141592653589793 / 9);
  EXPECT_NEAR(len, std::sqrt(std::pow(12 * c30 * c20, 2) + std::pow(8 * s30 * c20, 2) + std::pow(6 * s20, 2)), 1e-12);

  ScenePoint inward;
  // The meaning of the return value depends on which outputs are null, as this line and the next
  // ones show. The last argument, -1, turns the normal inward.
  EXPECT_NEAR(ellipsoid_point(e, 30, 20, nullptr, &inward, -1), -n.z, 1e-15) << "the reversed normal's z";
  expect_point_near(inward, {-n.x, -n.y, -n.z});
  EXPECT_NEAR(ellipsoid_point(e, 30, 20, &p, nullptr, 1), p.z, 0) << "the point's z";
  EXPECT_NEAR(ellipsoid_point(e, 30, 20, nullptr, nullptr, 1), s20, 1e-15) << "sin of the elevation";
}

TEST(PolygonHit, IndexWrap) {
  // Index, count and expected result. -12 with a count of 5 gives 3, where the % operator gives
  // -2. A count of zero or less gives 0 and must not reach a division.
  const int cases[][3] = {{-1, 5, 4}, {12, 5, 2}, {-12, 5, 3}, {4, 5, 4}, {0, 1, 0}, {3, 0, 0}, {3, -2, 0}};
  for (const auto& c : cases) EXPECT_EQ(index_wrap(c[0], c[1]), c[2]) << c[0] << " mod " << c[1];
}

void expect_sorted_with_index(const std::vector<double>& original, const std::vector<double>& values,
                              const std::vector<std::int32_t>& index, int start, int end) {
  // A NaN has no place in the order, so pairs that contain one are left out.
  for (int k = start; k + 1 < end; ++k) {
    if (!std::isnan(values[k]) && !std::isnan(values[k + 1])) {
      ASSERT_GE(values[k], values[k + 1]) << "at " << k;
    }
  }
  // The index must have started as 0, 1, 2 and so on. Sorted again, it shows whether an entry was
  // lost or doubled.
  std::vector<std::int32_t> seen(index);
  std::sort(seen.begin(), seen.end());
  for (std::size_t k = 0; k < seen.size(); ++k) ASSERT_EQ(seen[k], static_cast<std::int32_t>(k)) << "a permutation";
  for (std::size_t k = 0; k < values.size(); ++k) {
    // index[k] names the original position of the value now at k.
    const double from = original[static_cast<std::size_t>(index[k])];
    if (std::isnan(from)) {
      EXPECT_TRUE(std::isnan(values[k]));
    } else {
      EXPECT_EQ(values[k], from) << "the index follows every exchange";
    }
  }
}

TEST(IndexedSort, SortsLargestFirstCarryingTheIndex) {
  std::mt19937 rng(3);
  std::uniform_real_distribution<double> depth(-1e4, 1e4);
  for (int n : {1, 2, 150, 201, 5000}) {
    std::vector<double> values(n);
    // Rounding leaves at most 401 different values, from -200 to 200, so 5000 entries must repeat.
    for (double& v : values) v = std::round(depth(rng) / 50);  // with many repeats
    const std::vector<double> original = values;
    std::vector<std::int32_t> index(n);
    std::iota(index.begin(), index.end(), 0);
    sort_desc_indexed(values.data(), index.data(), 0, n);
    expect_sorted_with_index(original, values, index, 0, n);
  }
}

TEST(IndexedSort, EndsOnEqualValuesNanAndAwkwardMeans) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double big = std::numeric_limits<double>::max();
  // The sum of a thousand 0.1 is rounded, so a mean taken from it can lie beside every value. A
  // split around such a mean may put all values on one side, and the sort must still end.
  std::vector<double> equal(1000, 0.1);
  std::vector<std::int32_t> index(1000);
  std::iota(index.begin(), index.end(), 0);
  sort_desc_indexed(equal.data(), index.data(), 0, 1000);
  for (int k = 0; k < 1000; ++k) ASSERT_EQ(index[k], k) << "equal values are never exchanged";

  std::mt19937 rng(9);
  std::uniform_real_distribution<double> unit(0, 1);
  const struct {
    const char* what;
    double special;
    int every;
  } cases[] = {{"NaN among numbers", nan, 3}, {"sum overflows", big, 2}, {"infinities", INFINITY, 4},
               {"all NaN", nan, 1}};
  for (const auto& c : cases) {
    std::vector<double> values(3000);
    for (std::size_t k = 0; k < values.size(); ++k) {
      values[k] = k % c.every == 0 ? c.special : unit(rng);
      // Every eighth value is -INFINITY and the other multiples of 4 are +INFINITY, so their sum
      // is NaN and no value compares as larger or smaller than it.
      if (c.special == INFINITY && k % 8 == 0) values[k] = -INFINITY;
    }
    const std::vector<double> original = values;
    std::vector<std::int32_t> idx(values.size());
    std::iota(idx.begin(), idx.end(), 0);
    sort_desc_indexed(values.data(), idx.data(), 0, static_cast<int>(values.size()));
    SCOPED_TRACE(c.what);
    expect_sorted_with_index(original, values, idx, 0, static_cast<int>(values.size()));
  }
}

TEST(IndexedSort, RangesAndArguments) {
  std::vector<double> values{1, 5, 2, 4, 3, 0};
  std::vector<std::int32_t> index{0, 1, 2, 3, 4, 5};
  // The end is exclusive: positions 1 to 4 hold 5, 2, 4, 3 and become 5, 4, 3, 2, while the 1 in
  // front and the 0 behind stay. The 2 moves to position 4 and takes its index 2 along.
  sort_desc_indexed(values.data(), index.data(), 1, 5);
  EXPECT_EQ(values, (std::vector<double>{1, 5, 4, 3, 2, 0}));
  EXPECT_EQ(index, (std::vector<std::int32_t>{0, 1, 3, 4, 2, 5}));
  sort_desc_indexed(values.data(), index.data(), 4, 4);
  sort_desc_indexed(values.data(), index.data(), -1, 3);
  sort_desc_indexed(values.data(), index.data(), 5, 2);
  EXPECT_EQ(values, (std::vector<double>{1, 5, 4, 3, 2, 0})) << "empty or bad ranges do nothing";
  sort_desc_indexed(values.data(), nullptr, 0, 6);
  EXPECT_EQ(values, (std::vector<double>{5, 4, 3, 2, 1, 0})) << "no index array";

  std::vector<double> big(1000);
  std::iota(big.begin(), big.end(), 0.0);
  std::vector<std::int32_t> idx(1000);
  std::iota(idx.begin(), idx.end(), 0);
  // Ascending distinct numbers have one descending order, so the value that started at 999 - k
  // must end at k.
  sort_desc_partition(big.data(), idx.data(), 0, 1000, 10);
  for (int k = 0; k < 1000; ++k) ASSERT_EQ(idx[k], 999 - k);
}

}  // namespace
