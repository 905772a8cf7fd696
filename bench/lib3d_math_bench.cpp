// The 3D library's matrix and vector functions and COfuArray growth, each
// beside a plain loop or std::vector doing the same work.
#include "lib3d/core/ofu_array.h"
#include "lib3d/core/ofu_records.h"
#include "lib3d/math/ofu_vector_math.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

OfuMatrix4x4 sample_matrix() {
  OfuMatrix4x4 m;
  m.SetRotationZ(0.3);
  OfuMatrix4x4 x;
  x.SetRotationX(-0.7);
  m.Multiply(x);
  m.m[12] = 1.5;
  m.m[13] = -2.0;
  m.m[14] = 0.25;
  return m;
}

COfuArray<OfuVector3> ring(int n) {
  COfuArray<OfuVector3> points;
  points.SetSize(n, -1);
  for (int i = 0; i < n; ++i) {
    const double a = 6.283185307179586 * i / n;
    points[i] = OfuVector3(std::cos(a), std::sin(a), 0.1 * std::sin(3 * a));
  }
  return points;
}

void BM_MatrixMultiply(benchmark::State& state) {
  const OfuMatrix4x4 b = sample_matrix();
  OfuMatrix4x4 a = sample_matrix();
  for (auto _ : state) {
    a.Multiply(b);
    benchmark::DoNotOptimize(a);
  }
}
BENCHMARK(BM_MatrixMultiply);

void BM_PlainMultiply(benchmark::State& state) {
  const OfuMatrix4x4 b = sample_matrix();
  double a[16];
  std::copy(b.m, b.m + 16, a);
  for (auto _ : state) {
    double r[16];
    for (int i = 0; i < 4; ++i) {
      for (int j = 0; j < 4; ++j) {
        r[4 * i + j] = a[4 * i] * b.m[j] + a[4 * i + 1] * b.m[4 + j] + a[4 * i + 2] * b.m[8 + j] +
                       a[4 * i + 3] * b.m[12 + j];
      }
    }
    std::copy(r, r + 16, a);
    benchmark::DoNotOptimize(a);
  }
}
BENCHMARK(BM_PlainMultiply);

void BM_TransformPoints(benchmark::State& state) {
  const OfuMatrix4x4 m = sample_matrix();
  COfuArray<OfuVector3> points = ring(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    for (int i = 0; i < points.GetSize(); ++i) m.TransformPoint(points[i]);
    benchmark::DoNotOptimize(points.GetData());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TransformPoints)->Arg(1024);

void BM_PlainTransformPoints(benchmark::State& state) {
  const OfuMatrix4x4 matrix = sample_matrix();
  const double* m = matrix.m;
  std::vector<double> xyz(static_cast<std::size_t>(3 * state.range(0)), 0.5);
  for (auto _ : state) {
    for (std::size_t i = 0; i < xyz.size(); i += 3) {
      const double x = xyz[i], y = xyz[i + 1], z = xyz[i + 2];
      const double w = x * m[3] + y * m[7] + z * m[11] + m[15];
      xyz[i] = (x * m[0] + y * m[4] + z * m[8] + m[12]) / w;
      xyz[i + 1] = (x * m[1] + y * m[5] + z * m[9] + m[13]) / w;
      xyz[i + 2] = (x * m[2] + y * m[6] + z * m[10] + m[14]) / w;
    }
    benchmark::DoNotOptimize(xyz.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PlainTransformPoints)->Arg(1024);

void BM_NewellNormal(benchmark::State& state) {
  const COfuArray<OfuVector3> points = ring(static_cast<int>(state.range(0)));
  OfuVector3 normal;
  for (auto _ : state) {
    CalcArrayNormal(points, points.GetSize(), normal);
    benchmark::DoNotOptimize(normal);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_NewellNormal)->Arg(1024);

void BM_PlainNewellSum(benchmark::State& state) {
  const COfuArray<OfuVector3> points = ring(static_cast<int>(state.range(0)));
  const int n = points.GetSize();
  for (auto _ : state) {
    double nx = 0, ny = 0, nz = 0;
    for (int i = 0; i < n; ++i) {
      const OfuVector3& a = points[i];
      const OfuVector3& b = points[i + 1 < n ? i + 1 : 0];
      nx += (a.y - b.y) * (a.z + b.z);
      ny += (a.z - b.z) * (a.x + b.x);
      nz += (a.x - b.x) * (a.y + b.y);
    }
    benchmark::DoNotOptimize(nx + ny + nz);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PlainNewellSum)->Arg(1024);

void BM_Inverse4x4(benchmark::State& state) {
  const OfuMatrix4x4 m = sample_matrix();
  double out[16];
  for (auto _ : state) {
    benchmark::DoNotOptimize(m.Inverse(out));
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(BM_Inverse4x4);

void BM_OfuArrayAdd(benchmark::State& state) {
  for (auto _ : state) {
    COfuArray<OfuVector3> points;
    for (int i = 0; i < state.range(0); ++i) points.Add(OfuVector3(i, i, i));
    benchmark::DoNotOptimize(points.GetData());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_OfuArrayAdd)->Arg(1000)->Arg(100000);

void BM_StdVectorPushBack(benchmark::State& state) {
  for (auto _ : state) {
    std::vector<OfuVector3> points;
    for (int i = 0; i < state.range(0); ++i) points.push_back(OfuVector3(i, i, i));
    benchmark::DoNotOptimize(points.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_StdVectorPushBack)->Arg(1000)->Arg(100000);

}  // namespace
