// Composition of placement matrices from transform codes, against the same
// matrices built and multiplied by plain loops; the convex split of
// polygons, against a plain ear-clipping triangulation of the same rings and
// the floor of copying a ring and taking its normal.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "common/geometry/polygon_geometry.h"
#include "common/geometry/scene_matrix.h"

namespace {

constexpr int kYxzM[] = {transform_code("y"), transform_code("x"), transform_code("z"), transform_code("M")};

void BM_ComposePlacementCodes(benchmark::State& state) {
  ScenePoint v{10, 20, 30}, a{15, 25, 35};
  SceneMatrix m;
  for (auto _ : state) {
    a.x += 1e-9;
    a.y += 1e-9;
    a.z += 1e-9;
    mat4_compose_codes(0, &m, &v, &a, 0, kYxzM[0], kYxzM[1], kYxzM[2], kYxzM[3]);
    benchmark::DoNotOptimize(m);
  }
}
BENCHMARK(BM_ComposePlacementCodes);

void raw_multiply(const double* a, const double* b, double* out) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      double s = 0;
      for (int k = 0; k < 4; ++k) s += a[4 * i + k] * b[4 * k + j];
      out[4 * i + j] = s;
    }
}

// The same placement with hand-written matrices: three rotations, one
// translation, three plain 4x4 products.
void BM_RawPlacementReference(benchmark::State& state) {
  double vx = 10, vy = 20, vz = 30, ax = 15, ay = 25, az = 35;
  const double r = 3.141592653589793 / 180;
  for (auto _ : state) {
    ax += 1e-9;
    ay += 1e-9;
    az += 1e-9;
    const double cy = std::cos(ay * r), sy = std::sin(ay * r), cx = std::cos(ax * r), sx = std::sin(ax * r),
                 cz = std::cos(az * r), sz = std::sin(az * r);
    const double ry[16] = {cy, 0, -sy, 0, 0, 1, 0, 0, sy, 0, cy, 0, 0, 0, 0, 1};
    const double rx[16] = {1, 0, 0, 0, 0, cx, sx, 0, 0, -sx, cx, 0, 0, 0, 0, 1};
    const double rz[16] = {cz, sz, 0, 0, -sz, cz, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const double t[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, vx, vy, vz, 1};
    double p1[16], p2[16], p3[16];
    raw_multiply(ry, rx, p1);
    raw_multiply(p1, rz, p2);
    raw_multiply(p2, t, p3);
    benchmark::DoNotOptimize(p3);
  }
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
    a[0] += 1e-12;
  }
}
BENCHMARK(BM_Multiply4x4);

void BM_RawMultiply4x4(benchmark::State& state) {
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
}
BENCHMARK(BM_RawMultiply4x4);

// Star-shaped rings of random radii: about half their vertices are reflex.
std::vector<std::vector<ScenePoint>> star_rings(int n) {
  std::mt19937 rng(42);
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

void BM_PolygonConvexSplit(benchmark::State& state) {
  const auto rings = star_rings(static_cast<int>(state.range(0)));
  std::size_t i = 0;
  for (auto _ : state) {
    const auto& ring = rings[i++ % rings.size()];
    PolygonRec* chain = polygon_rec_new(ring.data(), static_cast<int>(ring.size()), nullptr, nullptr);
    benchmark::DoNotOptimize(chain);
    polygon_rec_free(chain);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_PolygonConvexSplit)->Arg(8)->Arg(32)->Arg(128);

double cross_at(const ScenePoint& a, const ScenePoint& b, const ScenePoint& c) {
  return (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
}

bool inside_triangle(const ScenePoint& p, const ScenePoint& a, const ScenePoint& b, const ScenePoint& c) {
  return cross_at(a, b, p) >= 0 && cross_at(b, c, p) >= 0 && cross_at(c, a, p) >= 0;
}

// Plain ear clipping of a counter-clockwise ring into triangles.
int ear_clip(const std::vector<ScenePoint>& ring, std::vector<int>& triangles) {
  std::vector<int> left(ring.size());
  for (std::size_t k = 0; k < left.size(); ++k) left[k] = static_cast<int>(k);
  triangles.clear();
  std::size_t guard = 0;
  while (left.size() > 3 && guard++ < 4 * ring.size() * ring.size()) {
    const std::size_t n = left.size();
    for (std::size_t k = 0; k < n; ++k) {
      const int a = left[(k + n - 1) % n], b = left[k], c = left[(k + 1) % n];
      if (cross_at(ring[a], ring[b], ring[c]) <= 0) continue;
      bool ear = true;
      for (int q : left)
        if (q != a && q != b && q != c && inside_triangle(ring[q], ring[a], ring[b], ring[c])) {
          ear = false;
          break;
        }
      if (!ear) continue;
      triangles.insert(triangles.end(), {a, b, c});
      left.erase(left.begin() + static_cast<std::ptrdiff_t>(k));
      break;
    }
  }
  triangles.insert(triangles.end(), left.begin(), left.end());
  return static_cast<int>(triangles.size() / 3);
}

void BM_EarClipReference(benchmark::State& state) {
  const auto rings = star_rings(static_cast<int>(state.range(0)));
  std::vector<int> triangles;
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(ear_clip(rings[i++ % rings.size()], triangles));
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_EarClipReference)->Arg(8)->Arg(32)->Arg(128);

void BM_CopyAndNormalFloor(benchmark::State& state) {
  const auto rings = star_rings(static_cast<int>(state.range(0)));
  std::size_t i = 0;
  for (auto _ : state) {
    const auto& ring = rings[i++ % rings.size()];
    std::vector<ScenePoint> copy(ring);
    ScenePoint normal;
    poly_normal_area(copy.data(), static_cast<int>(copy.size()), &normal, nullptr);
    benchmark::DoNotOptimize(normal);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_CopyAndNormalFloor)->Arg(8)->Arg(32)->Arg(128);

}  // namespace
