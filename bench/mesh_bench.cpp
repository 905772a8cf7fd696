// Delaunay insertion of random points and automatic meshing of a region,
// at growing sizes, beside sorting the same points as the floor of touching
// each point a few times. Every result is checked once its timing is done:
// the triangulation must keep what the triangulator's rules promise
// (bench/triangulation_check.h); the meshes must tile the room.
#include "bench/checked_run.h"
#include "bench/triangulation_check.h"
#include "lib3d/mesh/o3du_auto_mesh.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <unordered_map>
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

double cross(const OfuVector2& o, const OfuVector2& a, const OfuVector2& b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

double ring_area(const std::vector<OfuVector2>& ring) {
  double twice = 0;
  for (std::size_t i = 0; i < ring.size(); ++i) {
    const OfuVector2& a = ring[i];
    const OfuVector2& b = ring[(i + 1) % ring.size()];
    twice += a.x * b.y - b.x * a.y;
  }
  return twice / 2;
}

// The triangle of each directed edge; the triangles' own faults as text.
struct Edges {
  std::unordered_map<std::uint64_t, int> owner;  // (from << 32 | to) → triangle
  double area = 0;
  std::string fault;
};

std::uint64_t edge_key(int from, int to) {
  return static_cast<std::uint64_t>(static_cast<std::uint32_t>(from)) << 32 | static_cast<std::uint32_t>(to);
}

// Every triangle names nodes, turns counter-clockwise with a positive
// area, and no directed edge is used twice (no overlap, no fold).
Edges edges_of(const COfuArray<OfuVector2>& nodes, const COfuArray<int>& triangles) {
  Edges e;
  if (triangles.GetSize() % 3 != 0) e.fault = "a triangle list not of triples";
  e.owner.reserve(static_cast<std::size_t>(triangles.GetSize()));
  for (int t = 0; 3 * t + 2 < triangles.GetSize() && e.fault.empty(); ++t) {
    const int v[3] = {triangles[3 * t], triangles[3 * t + 1], triangles[3 * t + 2]};
    for (int c : v)
      if (c < 0 || c >= nodes.GetSize()) e.fault = "a triangle names no node";
    if (!e.fault.empty()) break;
    const double twice = cross(nodes[v[0]], nodes[v[1]], nodes[v[2]]);
    if (!(twice > 0)) e.fault = "triangle " + std::to_string(t) + " is not counter-clockwise";
    e.area += twice / 2;
    for (int k = 0; k < 3; ++k)
      if (!e.owner.emplace(edge_key(v[k], v[(k + 1) % 3]), t).second) e.fault = "an edge is used twice";
  }
  return e;
}

void BM_DelaunayInsertion(benchmark::State& state) {
  const COfuArray<OfuVector2> points = random_points(static_cast<int>(state.range(0)));
  COfuArray<int> types;
  for (int i = 0; i < points.GetSize(); ++i) types.Add(i % 3);
  Triangulator triangulator;
  COfuArray<OfuVector2> nodes;
  COfuArray<int> node_types, triangles;
  for (auto _ : state) {
    nodes = points;
    node_types = types;
    triangulator.DelaunayTriangulation(nodes, node_types, triangles);
    benchmark::DoNotOptimize(triangles.GetData());
  }
  mesh_check::Counts counts;
  const std::string fault = mesh_check::triangulation_fault(points, types, nodes, node_types, triangles, &counts);
  if (!fault.empty()) bench::fail(state, fault);
  state.counters["triangles"] = static_cast<double>(counts.triangles);
  state.counters["short_of_hull"] = static_cast<double>(counts.short_of_hull);
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_DelaunayInsertion)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oNSquared);

void BM_SortPoints(benchmark::State& state) {
  const COfuArray<OfuVector2> points = random_points(static_cast<int>(state.range(0)));
  std::vector<OfuVector2> copy;
  const auto before = [](const OfuVector2& a, const OfuVector2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); };
  for (auto _ : state) {
    copy.assign(points.GetData(), points.GetData() + points.GetSize());
    std::sort(copy.begin(), copy.end(), before);
    benchmark::DoNotOptimize(copy.data());
  }
  if (copy.size() != static_cast<std::size_t>(points.GetSize()) || !std::is_sorted(copy.begin(), copy.end(), before))
    bench::fail(state, "the points were not sorted");
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SortPoints)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

const std::vector<OfuVector2> kRoom = {OfuVector2(0, 0), OfuVector2(12, 0), OfuVector2(12, 5),
                                       OfuVector2(7, 5),  OfuVector2(7, 9),  OfuVector2(0, 9)};

COfuHolePolygon2D room() {
  COfuHolePolygon2D region;
  for (const OfuVector2& p : kRoom) region.m_points.Add(p);
  return region;
}

// Empty if the triangles tile the L-shaped room: no fold, no overlap, the
// room's area, every node inside its 12 x 9 box.
std::string room_fault(const COfuArray<OfuVector2>& nodes, const COfuArray<int>& triangles) {
  const Edges e = edges_of(nodes, triangles);
  if (!e.fault.empty()) return e.fault;
  for (int i = 0; i < nodes.GetSize(); ++i)
    if (nodes[i].x < -1e-9 || nodes[i].x > 12 + 1e-9 || nodes[i].y < -1e-9 || nodes[i].y > 9 + 1e-9)
      return "node " + std::to_string(i) + " lies outside the room";
  if (std::abs(e.area - ring_area(kRoom)) > 1e-9 * ring_area(kRoom))
    return "the triangles cover " + std::to_string(e.area) + " of the room's " + std::to_string(ring_area(kRoom));
  return {};
}

using Division = int (CO3duAutoMesh::*)(COfuHolePolygon2D&, COfuArray<OfuVector2>&, COfuArray<int>&, COfuArray<int>&,
                                        long, long);

// One division type at smoothing level 3, the walk-through's level.
void run_meshing(benchmark::State& state, Division division) {
  COfuHolePolygon2D region = room();
  CO3duAutoMesh mesher;
  COfuArray<OfuVector2> nodes;
  COfuArray<int> types, triangles;
  for (auto _ : state) {
    nodes.RemoveAll();
    types.RemoveAll();
    triangles.RemoveAll();
    (mesher.*division)(region, nodes, types, triangles, state.range(0), 3);
    benchmark::DoNotOptimize(triangles.GetData());
  }
  const std::string fault = room_fault(nodes, triangles);
  if (!fault.empty()) bench::fail(state, fault.c_str());
  state.counters["nodes"] = nodes.GetSize();
  state.SetComplexityN(nodes.GetSize());
}

// The fan form, which the walk-through uses: nodes grow with the square of
// the divisions, and so do the smoothing passes with the divisions.
void BM_FanMeshing(benchmark::State& state) { run_meshing(state, &CO3duAutoMesh::DivisionType03); }
BENCHMARK(BM_FanMeshing)->Arg(8)->Arg(16)->Arg(32)->Arg(64)->Unit(benchmark::kMillisecond)->Complexity();

// The grid form: Delaunay over the grid nodes, then smoothing.
void BM_GridMeshing(benchmark::State& state) { run_meshing(state, &CO3duAutoMesh::DivisionType01); }
BENCHMARK(BM_GridMeshing)->Arg(8)->Arg(16)->Arg(32)->Arg(64)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
