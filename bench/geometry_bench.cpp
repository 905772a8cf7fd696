// Composition of placement matrices from transform codes, against the same
// matrices built and multiplied by plain loops; the convex split of
// polygons, against a plain ear-clipping triangulation of the same rings and
// the floor of copying a ring and taking its normal. After timing, each
// result is checked: matrices against the plain products, convex pieces and
// ear triangles for covering their ring's area, the normal for pointing up.
#include "bench/checked_run.h"
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "common/geometry/polygon_measure.h"
#include "common/geometry/polygon_split.h"
#include "common/geometry/scene_matrix.h"

namespace {

// The codes sit in a constexpr array, so they are worked out at compile time and the timed loop
// doesn't pay for translating names. Their order is the order of the products in raw_placement;
// changing one without the other makes check_same fail.
constexpr int kYxzM[] = {transform_code("y"), transform_code("x"), transform_code("z"), transform_code("M")};

// Row-major product: out[4 * i + j] is row i of a times column j of b. out must not overlap a or
// b, because elements are written while both inputs are still being read.
void raw_multiply(const double* a, const double* b, double* out) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      double s = 0;
      for (int k = 0; k < 4; ++k) s += a[4 * i + k] * b[4 * k + j];
      out[4 * i + j] = s;
    }
}

// The placement y, x, z, M by hand: three rotations, one translation and
// three plain 4x4 products.
void raw_placement(double vx, double vy, double vz, double ax, double ay, double az, double* out) {
  // Angles come in degrees.
  const double r = 3.141592653589793 / 180;
  const double cy = std::cos(ay * r), sy = std::sin(ay * r), cx = std::cos(ax * r), sx = std::sin(ax * r),
               cz = std::cos(az * r), sz = std::sin(az * r);
  // Points are row vectors here: row 0 is where the x axis goes, and a translation sits in
  // elements 12 to 14. At ay = 90 row 0 becomes 0, 0, -1, so x lands on -z.
  const double ry[16] = {cy, 0, -sy, 0, 0, 1, 0, 0, sy, 0, cy, 0, 0, 0, 0, 1};
  const double rx[16] = {1, 0, 0, 0, 0, cx, sx, 0, 0, -sx, cx, 0, 0, 0, 0, 1};
  const double rz[16] = {cz, sz, 0, 0, -sz, cz, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  const double t[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, vx, vy, vz, 1};
  double p1[16], p2[16];
  // With row vectors the leftmost factor acts first: turn about y, then x, then z, then move. As
  // the translation comes last, it is not turned, and elements 12 to 14 of out are vx, vy, vz
  // unchanged. Each product needs its own target, hence p1 and p2.
  raw_multiply(ry, rx, p1);
  raw_multiply(p1, rz, p2);
  raw_multiply(p2, t, out);
}

void check_same(benchmark::State& state, const SceneMatrix& m, const double* plain) {
  // The tolerance is absolute near zero and relative for large elements: 1e-9 for a plain 0,
  // 3.1e-8 for a plain 30. Only the first differing element is reported.
  for (int k = 0; k < 16; ++k)
    if (std::abs(m[k] - plain[k]) > 1e-9 * (1 + std::abs(plain[k]))) {
      bench::fail(state, ("element " + std::to_string(k) + " differs from the plain product").c_str());
      return;
    }
}

void BM_ComposePlacementCodes(benchmark::State& state) {
  ScenePoint v{10, 20, 30}, a{15, 25, 35};
  SceneMatrix m;
  for (auto _ : state) {
    // The angles creep on in every pass, so the matrix can't be computed once and reused.
    a.x += 1e-9;
    a.y += 1e-9;
    a.z += 1e-9;
    mat4_compose_codes(0, &m, &v, &a, 0, kYxzM[0], kYxzM[1], kYxzM[2], kYxzM[3]);
    benchmark::DoNotOptimize(m);
  }
  // a still holds the angles of the last pass, so the plain placement is built from the same input
  // as the m left by the loop.
  double plain[16];
  raw_placement(v.x, v.y, v.z, a.x, a.y, a.z, plain);
  check_same(state, m, plain);
}
BENCHMARK(BM_ComposePlacementCodes);

// The same placement with hand-written matrices.
void BM_RawPlacementReference(benchmark::State& state) {
  double vx = 10, vy = 20, vz = 30, ax = 15, ay = 25, az = 35;
  double p3[16];
  for (auto _ : state) {
    ax += 1e-9;
    ay += 1e-9;
    az += 1e-9;
    raw_placement(vx, vy, vz, ax, ay, az, p3);
    benchmark::DoNotOptimize(p3);
  }
  // A turn about y alone moves x towards -z.
  raw_placement(0, 0, 0, 0, 90, 0, p3);
  // Element 2 is the z part of the x row, -sin 90 = -1 here, so adding 1 must leave about zero.
  if (std::abs(p3[2] + 1) > 1e-12) bench::fail(state, "the plain placement turns the wrong way");
}
BENCHMARK(BM_RawPlacementReference);

void BM_Multiply4x4(benchmark::State& state) {
  SceneMatrix a, b, out;
  for (int k = 0; k < 16; ++k) {
    a[k] = k * 0.5;
    b[k] = 1.0 / (k + 1);
  }
  for (auto _ : state) {
    mat4_multiply(&out, a, b);
    benchmark::DoNotOptimize(out);
    // The change comes after the product, so out lags one step behind a when the loop ends. That
    // is why the product is taken again before the comparison.
    a[0] += 1e-12;
  }
  mat4_multiply(&out, a, b);
  double plain_a[16], plain_b[16], plain[16];
  for (int k = 0; k < 16; ++k) plain_a[k] = a[k], plain_b[k] = b[k];
  raw_multiply(plain_a, plain_b, plain);
  check_same(state, out, plain);
}
BENCHMARK(BM_Multiply4x4);

void BM_RawMultiply4x4(benchmark::State& state) {
  // The same starting values and the same step as in BM_Multiply4x4, so that the two times
  // compare.
  double a[16], b[16], out[16];
  for (int k = 0; k < 16; ++k) {
    a[k] = k * 0.5;
    b[k] = 1.0 / (k + 1);
  }
  for (auto _ : state) {
    raw_multiply(a, b, out);
    benchmark::DoNotOptimize(out);
    a[0] += 1e-12;
  }
  // Row 3 of b is 1/13 .. 1/16, and a's row 0 picks it by a[3] = 1.5.
  raw_multiply(a, b, out);
  // The last element is recomputed as row 3 of a times column 3 of b: 6/4 + 6.5/8 + 7/12 + 7.5/16,
  // about 3.3646. Written as a negated "less than", the test also fails on NaN.
  if (!(std::abs(out[15] - (a[12] * b[3] + a[13] * b[7] + a[14] * b[11] + a[15] * b[15])) < 1e-12))
    bench::fail(state, "the plain product is wrong");
}
BENCHMARK(BM_RawMultiply4x4);

// Star-shaped rings of random radii: about half their vertices are reflex.
std::vector<std::vector<ScenePoint>> star_rings(int n) {
  // The fixed seed gives the three polygon benchmarks the same 16 rings for a given n.
  std::mt19937 rng(42);
  // The jitter keeps vertex k inside its own sector, so angles strictly increase and the ring runs
  // counter-clockwise without crossing itself. Neighbours are 0.1 to 1.9 sectors apart; for n = 8
  // that is 4.5 to 85.5 degrees. From n = 4 on the gap stays below 180 degrees, which keeps the
  // origin inside.
  std::uniform_real_distribution<double> radius(1, 10), jitter(0.05, 0.95);
  std::vector<std::vector<ScenePoint>> rings(16);
  for (auto& ring : rings)
    for (int k = 0; k < n; ++k) {
      const double angle = (k + jitter(rng)) * 2 * 3.141592653589793 / n;
      const double r = radius(rng);
      ring.push_back({r * std::cos(angle), r * std::sin(angle), 0});
    }
  return rings;
}

// The z part of ab x bc, twice the signed area of the triangle: positive for a left turn at b,
// negative for a right turn, 0 on a line. The z coordinates are ignored.
double cross_at(const ScenePoint& a, const ScenePoint& b, const ScenePoint& c) {
  return (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
}

// Shoelace sum, positive for a counter-clockwise ring; the modulo closes it from the last point to
// the first.
double area_of(const ScenePoint* p, int n) {
  double twice = 0;
  for (int k = 0; k < n; ++k) twice += p[k].x * p[(k + 1) % n].y - p[(k + 1) % n].x * p[k].y;
  return twice / 2;
}

// Empty if the chain's pieces are convex and cover the ring's area.
std::string split_fault(const std::vector<ScenePoint>& ring, const PolygonRec* chain) {
  double area = 0;
  for (const PolygonRec* piece = chain; piece != nullptr; piece = piece->next) {
    const ScenePoint* p = piece->points;
    const int n = piece->count;
    // Multiplying each corner by the signed area lets a piece run either way round: turns that
    // agree with its winding give a positive product. The small margin admits corners that are
    // straight up to rounding.
    const double sign = area_of(p, n);
    for (int k = 0; k < n; ++k)
      if (cross_at(p[k], p[(k + 1) % n], p[(k + 2) % n]) * sign < -1e-9) return "a piece is not convex";
    area += std::abs(sign);
  }
  const double whole = std::abs(area_of(ring.data(), static_cast<int>(ring.size())));
  // Gaps make the sum too small and overlaps make it too large.
  if (std::abs(area - whole) > 1e-9 * whole) return "the pieces cover " + std::to_string(area) + " of " + std::to_string(whole);
  return {};
}

void BM_PolygonConvexSplit(benchmark::State& state) {
  const auto rings = star_rings(static_cast<int>(state.range(0)));
  std::size_t i = 0;
  std::string fault;
  for (auto _ : state) {
    const auto& ring = rings[i++ % rings.size()];
    PolygonRec* chain = polygon_rec_new(ring.data(), static_cast<int>(ring.size()), nullptr, nullptr);
    benchmark::DoNotOptimize(chain);
    // i was already advanced, so this holds for the first 16 passes and checks each ring at most
    // once, with the clock stopped. Only the first fault is kept.
    if (i <= rings.size()) {
      state.PauseTiming();
      if (fault.empty()) fault = chain == nullptr ? "no pieces" : split_fault(ring, chain);
      state.ResumeTiming();
    }
    // Freeing is part of the timed work, and must follow the check, which walks the chain.
    polygon_rec_free(chain);
  }
  if (!fault.empty()) bench::fail(state, fault.c_str());
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_PolygonConvexSplit)->Arg(8)->Arg(32)->Arg(128);

// Needs a, b, c counter-clockwise. Points on an edge count as inside, so a vertex that merely
// touches a candidate ear blocks it.
bool inside_triangle(const ScenePoint& p, const ScenePoint& a, const ScenePoint& b, const ScenePoint& c) {
  return cross_at(a, b, p) >= 0 && cross_at(b, c, p) >= 0 && cross_at(c, a, p) >= 0;
}

// Plain ear clipping of a counter-clockwise ring into triangles.
int ear_clip(const std::vector<ScenePoint>& ring, std::vector<int>& triangles) {
  // Indices into ring of the vertices not yet cut off, in ring order.
  std::vector<int> left(ring.size());
  for (std::size_t k = 0; k < left.size(); ++k) left[k] = static_cast<int>(k);
  triangles.clear();
  std::size_t guard = 0;
  // A pass cuts at most one ear, so n - 3 successful passes are enough. The cap ends the loop if
  // some pass finds none.
  while (left.size() > 3 && guard++ < 4 * ring.size() * ring.size()) {
    const std::size_t n = left.size();
    for (std::size_t k = 0; k < n; ++k) {
      const int a = left[(k + n - 1) % n], b = left[k], c = left[(k + 1) % n];
      // A reflex or straight corner can't be an ear; this also gives inside_triangle the winding
      // it needs.
      if (cross_at(ring[a], ring[b], ring[c]) <= 0) continue;
      bool ear = true;
      for (int q : left)
        if (q != a && q != b && q != c && inside_triangle(ring[q], ring[a], ring[b], ring[c])) {
          ear = false;
          break;
        }
      if (!ear) continue;
      triangles.insert(triangles.end(), {a, b, c});
      // Erasing makes n and k stale, so the scan has to stop and start afresh.
      left.erase(left.begin() + static_cast<std::ptrdiff_t>(k));
      break;
    }
  }
  // Normally the last triangle. If the cap ended the loop, more than three indices remain and the
  // total falls short of 3 * (n - 2), which the caller tests.
  triangles.insert(triangles.end(), left.begin(), left.end());
  return static_cast<int>(triangles.size() / 3);
}

void BM_EarClipReference(benchmark::State& state) {
  const auto rings = star_rings(static_cast<int>(state.range(0)));
  // Kept across passes, so its storage is reused once it has grown.
  std::vector<int> triangles;
  std::size_t i = 0;
  std::string fault;
  for (auto _ : state) {
    const auto& ring = rings[i++ % rings.size()];
    benchmark::DoNotOptimize(ear_clip(ring, triangles));
    if (i <= rings.size() && fault.empty()) {
      state.PauseTiming();
      double area = 0;
      for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const ScenePoint tri[3] = {ring[triangles[t]], ring[triangles[t + 1]], ring[triangles[t + 2]]};
        area += area_of(tri, 3);
      }
      const double whole = area_of(ring.data(), static_cast<int>(ring.size()));
      // A ring of n vertices gives n - 2 triangles: 8 vertices, 6 triangles, 18 indices. The areas
      // are signed, so a triangle wound the wrong way would reduce the sum.
      if (triangles.size() != 3 * (ring.size() - 2) || std::abs(area - whole) > 1e-9 * whole)
        fault = "the ears do not cover the ring";
      state.ResumeTiming();
    }
  }
  if (!fault.empty()) bench::fail(state, fault.c_str());
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_EarClipReference)->Arg(8)->Arg(32)->Arg(128);

void BM_CopyAndNormalFloor(benchmark::State& state) {
  const auto rings = star_rings(static_cast<int>(state.range(0)));
  std::size_t i = 0;
  ScenePoint normal;
  for (auto _ : state) {
    const auto& ring = rings[i++ % rings.size()];
    // Built inside the loop so that allocating and releasing the copy are timed too.
    std::vector<ScenePoint> copy(ring);
    poly_normal_area(copy.data(), static_cast<int>(copy.size()), &normal, nullptr);
    benchmark::DoNotOptimize(normal);
  }
  // The rings turn counter-clockwise in the x-y plane.
  if (!(normal.z > 0) || std::abs(normal.x) > 1e-9 || std::abs(normal.y) > 1e-9)
    bench::fail(state, "the normal does not point up");
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
// The same sizes as the split and the ear clipping, so the rows can be compared.
BENCHMARK(BM_CopyAndNormalFloor)->Arg(8)->Arg(32)->Arg(128);

}  // namespace
