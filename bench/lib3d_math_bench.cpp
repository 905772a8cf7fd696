// The 3D library's matrix and vector functions and COfuArray growth, each
// beside a plain loop or std::vector doing the same work. After timing,
// each result is checked against the plain loop's or for what it must be.
#include "bench/checked_run.h"
#include "lib3d/core/ofu_array.h"
#include "lib3d/core/ofu_records.h"
#include "lib3d/math/ofu_vector_math.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// b is the reference value: the tolerance is 1e-9 near zero and grows with the size of b.
bool near(double a, double b) { return std::abs(a - b) <= 1e-9 * (1 + std::abs(b)); }

void expect(benchmark::State& state, bool sound, const char* fault) {
  if (!sound) bench::fail(state, fault);
}

// a · b by plain loops, in OfuMatrix4x4's row order.
void plain_product(const double* a, const double* b, double* r) {
  // r must not overlap a or b, since it is written while both are still read.
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      r[4 * i + j] = a[4 * i] * b[j] + a[4 * i + 1] * b[4 + j] + a[4 * i + 2] * b[8 + j] + a[4 * i + 3] * b[12 + j];
}

bool same_matrix(const double* a, const double* b) {
  for (int k = 0; k < 16; ++k)
    if (!near(a[k], b[k])) return false;
  return true;
}

OfuMatrix4x4 sample_matrix() {
  OfuMatrix4x4 m;
  m.SetRotationZ(0.3);
  OfuMatrix4x4 x;
  x.SetRotationX(-0.7);
  m.Multiply(x);
  // The translation is written after the product, so the rotation does not touch it. Elements 12
  // to 14 are its place when points are row vectors, as the sums in BM_TransformPoints show.
  m.m[12] = 1.5;
  m.m[13] = -2.0;
  m.m[14] = 0.25;
  return m;
}

COfuArray<OfuVector3> ring(int n) {
  COfuArray<OfuVector3> points;
  // Sized up front, because the loop assigns by index instead of adding.
  points.SetSize(n, -1);
  for (int i = 0; i < n; ++i) {
    const double a = 6.283185307179586 * i / n;
    // A unit circle with a ripple of 0.1 in z, so the ring is not flat. For n = 1024, point 256 is
    // about (0, 1, -0.1).
    points[i] = OfuVector3(std::cos(a), std::sin(a), 0.1 * std::sin(3 * a));
  }
  return points;
}

void BM_MatrixMultiply(benchmark::State& state) {
  const OfuMatrix4x4 b = sample_matrix();
  OfuMatrix4x4 a = sample_matrix();
  for (auto _ : state) {
    // a is multiplied in place and carries over from pass to pass, so its final value depends on
    // the number of iterations. The check therefore starts from a fresh matrix, multiplied once.
    a.Multiply(b);
    benchmark::DoNotOptimize(a);
  }
  OfuMatrix4x4 once = sample_matrix();
  once.Multiply(b);
  double plain[16];
  plain_product(b.m, b.m, plain);
  expect(state, same_matrix(once.m, plain), "Multiply differs from the plain product");
}
BENCHMARK(BM_MatrixMultiply);

void BM_PlainMultiply(benchmark::State& state) {
  const OfuMatrix4x4 b = sample_matrix();
  double a[16];
  std::copy(b.m, b.m + 16, a);
  for (auto _ : state) {
    // The product goes to r first and is then copied back, as plain_product can't write onto its
    // own input.
    double r[16];
    plain_product(a, b.m, r);
    std::copy(r, r + 16, a);
    benchmark::DoNotOptimize(a);
  }
  // Products of rotations stay rotations: the 3x3 part keeps determinant 1.
  const double det = a[0] * (a[5] * a[10] - a[6] * a[9]) - a[1] * (a[4] * a[10] - a[6] * a[8]) +
                     a[2] * (a[4] * a[9] - a[5] * a[8]);
  // The margin is wider than in near, because rounding errors build up over as many products as
  // there were passes.
  expect(state, std::abs(det - 1) < 1e-6, "the plain product drifted");
}
BENCHMARK(BM_PlainMultiply);

void BM_TransformPoints(benchmark::State& state) {
  const OfuMatrix4x4 m = sample_matrix();
  COfuArray<OfuVector3> points = ring(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    // The points are moved in place, so each pass starts from the last one's results; the check
    // below uses a point of its own with known coordinates.
    for (int i = 0; i < points.GetSize(); ++i) m.TransformPoint(points[i]);
    benchmark::DoNotOptimize(points.GetData());
  }
  OfuVector3 p(0.5, -0.25, 2.0);
  m.TransformPoint(p);
  const double* e = m.m;
  // The expected sums leave out the division by w: a rotation with a translation has w = 1.
  expect(state,
         near(p.x, 0.5 * e[0] - 0.25 * e[4] + 2.0 * e[8] + e[12]) && near(p.y, 0.5 * e[1] - 0.25 * e[5] + 2.0 * e[9] + e[13]) &&
             near(p.z, 0.5 * e[2] - 0.25 * e[6] + 2.0 * e[10] + e[14]),
         "TransformPoint differs from the plain sums");
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TransformPoints)->Arg(1024);

void BM_PlainTransformPoints(benchmark::State& state) {
  const OfuMatrix4x4 matrix = sample_matrix();
  const double* m = matrix.m;
  std::vector<double> xyz(static_cast<std::size_t>(3 * state.range(0)), 0.5);
  for (auto _ : state) {
    for (std::size_t i = 0; i < xyz.size(); i += 3) {
      // All three coordinates are read before any is overwritten, since each result needs the old
      // x, y and z.
      const double x = xyz[i], y = xyz[i + 1], z = xyz[i + 2];
      const double w = x * m[3] + y * m[7] + z * m[11] + m[15];
      xyz[i] = (x * m[0] + y * m[4] + z * m[8] + m[12]) / w;
      xyz[i + 1] = (x * m[1] + y * m[5] + z * m[9] + m[13]) / w;
      xyz[i + 2] = (x * m[2] + y * m[6] + z * m[10] + m[14]) / w;
    }
    benchmark::DoNotOptimize(xyz.data());
  }
  // The values depend on how many passes ran, so only their being finite is checked.
  expect(state, std::isfinite(xyz[0]) && std::isfinite(xyz.back()), "the plain transform gave no number");
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PlainTransformPoints)->Arg(1024);

void BM_NewellNormal(benchmark::State& state) {
  const COfuArray<OfuVector3> points = ring(static_cast<int>(state.range(0)));
  OfuVector3 normal;
  for (auto _ : state) {
    // The ripple in z goes round three times while x and y go round once, so its contributions to
    // the normal's x and y cancel over the full ring.
    CalcArrayNormal(points, points.GetSize(), normal);
    benchmark::DoNotOptimize(normal);
  }
  // The ring runs counter-clockwise round z: its normal points up.
  expect(state, normal.z > 0.99 && std::abs(normal.x) < 0.1 && std::abs(normal.y) < 0.1, "the normal does not point up");
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_NewellNormal)->Arg(1024);

void BM_PlainNewellSum(benchmark::State& state) {
  const COfuArray<OfuVector3> points = ring(static_cast<int>(state.range(0)));
  const int n = points.GetSize();
  // Declared outside the loop so that the sums of the last pass survive for the check; every pass
  // resets them.
  double nx = 0, ny = 0, nz = 0;
  for (auto _ : state) {
    nx = ny = nz = 0;
    for (int i = 0; i < n; ++i) {
      const OfuVector3& a = points[i];
      // Wraps from the last point to the first, closing the ring.
      const OfuVector3& b = points[i + 1 < n ? i + 1 : 0];
      nx += (a.y - b.y) * (a.z + b.z);
      ny += (a.z - b.z) * (a.x + b.x);
      nz += (a.x - b.x) * (a.y + b.y);
    }
    benchmark::DoNotOptimize(nx + ny + nz);
  }
  // The sum is not normalised: nz is twice the area enclosed in x-y, about 6.283 for the unit
  // circle. The limits on nx and ny are therefore relative to nz.
  expect(state, nz > 0 && std::abs(nx) < 0.1 * nz && std::abs(ny) < 0.1 * nz, "the plain normal does not point up");
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PlainNewellSum)->Arg(1024);

void BM_Inverse4x4(benchmark::State& state) {
  const OfuMatrix4x4 m = sample_matrix();
  double out[16];
  int invertible = 0;
  for (auto _ : state) {
    invertible = m.Inverse(out);
    benchmark::DoNotOptimize(out);
  }
  double product[16];
  // The matrix times its inverse must give the identity. Most entries to match are 0, where near
  // allows an error of 1e-9.
  plain_product(m.m, out, product);
  const double identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  expect(state, invertible != 0 && same_matrix(product, identity), "the inverse does not undo the matrix");
}
BENCHMARK(BM_Inverse4x4);

void BM_OfuArrayAdd(benchmark::State& state) {
  double last = -1;
  int size = 0;
  for (auto _ : state) {
    // A new array in every pass, so growth from empty and the release at the end are both timed.
    COfuArray<OfuVector3> points;
    for (int i = 0; i < state.range(0); ++i) points.Add(OfuVector3(i, i, i));
    benchmark::DoNotOptimize(points.GetData());
    size = points.GetSize();
    // Needs at least one element, which the registered sizes give.
    last = points[size - 1].z;
  }
  // Element i holds i in all coordinates, so after 1000 additions the last z must be 999.
  expect(state, size == state.range(0) && last == static_cast<double>(size - 1), "elements were lost");
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_OfuArrayAdd)->Arg(1000)->Arg(100000);

void BM_StdVectorPushBack(benchmark::State& state) {
  std::size_t size = 0;
  for (auto _ : state) {
    // No reserve, so the vector's reallocations are timed like the growth of COfuArray.
    std::vector<OfuVector3> points;
    for (int i = 0; i < state.range(0); ++i) points.push_back(OfuVector3(i, i, i));
    benchmark::DoNotOptimize(points.data());
    size = points.size();
  }
  expect(state, size == static_cast<std::size_t>(state.range(0)), "elements were lost");
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
// The same sizes as BM_OfuArrayAdd; as items are counted per element, the two sizes show whether
// the cost per element holds as the array grows.
BENCHMARK(BM_StdVectorPushBack)->Arg(1000)->Arg(100000);

}  // namespace
