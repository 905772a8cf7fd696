// Delaunay insertion of random points and automatic meshing of a region,
// at growing sizes, beside sorting the same points as the raw cost of
// touching each point a few times.
#include "lib3d/mesh/o3du_auto_mesh.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

// Reaches the triangulation step that the meshing runs on its nodes.
class Triangulator : public CO3duAutoMesh {
 public:
  using CO3duAutoMesh::DelaunayTriangulation;
};

COfuArray<OfuVector2> random_points(int n) {
  std::mt19937 random(7);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  COfuArray<OfuVector2> points;
  for (int i = 0; i < n; ++i) points.Add(OfuVector2(unit(random), unit(random)));
  return points;
}

void BM_DelaunayInsertion(benchmark::State& state) {
  const COfuArray<OfuVector2> points = random_points(static_cast<int>(state.range(0)));
  Triangulator triangulator;
  for (auto _ : state) {
    COfuArray<OfuVector2> nodes(points);
    COfuArray<int> types, triangles;
    types.SetSize(nodes.GetSize(), -1);
    triangulator.DelaunayTriangulation(nodes, types, triangles);
    benchmark::DoNotOptimize(triangles.GetData());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_DelaunayInsertion)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_SortPoints(benchmark::State& state) {
  const COfuArray<OfuVector2> points = random_points(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    std::vector<OfuVector2> copy(points.GetData(), points.GetData() + points.GetSize());
    std::sort(copy.begin(), copy.end(),
              [](const OfuVector2& a, const OfuVector2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    benchmark::DoNotOptimize(copy.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SortPoints)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

COfuHolePolygon2D room() {
  COfuHolePolygon2D region;
  for (const OfuVector2& p :
       {OfuVector2(0, 0), OfuVector2(12, 0), OfuVector2(12, 5), OfuVector2(7, 5), OfuVector2(7, 9), OfuVector2(0, 9)}) {
    region.m_points.Add(p);
  }
  return region;
}

using Division = int (CO3duAutoMesh::*)(COfuHolePolygon2D&, COfuArray<OfuVector2>&, COfuArray<int>&, COfuArray<int>&,
                                        long, long);

// One division type at smoothing level 3, the walk-through's level.
void run_meshing(benchmark::State& state, Division division) {
  COfuHolePolygon2D region = room();
  CO3duAutoMesh mesher;
  int nodes = 0;
  for (auto _ : state) {
    COfuArray<OfuVector2> out;
    COfuArray<int> types, triangles;
    (mesher.*division)(region, out, types, triangles, state.range(0), 3);
    nodes = out.GetSize();
    benchmark::DoNotOptimize(triangles.GetData());
  }
  state.counters["nodes"] = nodes;
  state.SetComplexityN(nodes);
}

// The fan form, which the walk-through uses: nodes grow with the square of
// the divisions, and so do the smoothing passes with the divisions.
void BM_FanMeshing(benchmark::State& state) { run_meshing(state, &CO3duAutoMesh::DivisionType03); }
BENCHMARK(BM_FanMeshing)->Arg(8)->Arg(16)->Arg(32)->Arg(64)->Unit(benchmark::kMillisecond)->Complexity();

// The grid form: Delaunay over the grid nodes, then smoothing.
void BM_GridMeshing(benchmark::State& state) { run_meshing(state, &CO3duAutoMesh::DivisionType01); }
BENCHMARK(BM_GridMeshing)->Arg(8)->Arg(16)->Arg(32)->Arg(64)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
