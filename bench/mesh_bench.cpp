// Delaunay insertion of random points and automatic meshing of a region,
// at growing sizes, beside sorting the same points as the floor of touching
// each point a few times. Every result is checked once its timing is done:
// the triangulation must hold 2n - 2 - h triangles for n points with h on
// the hull, cover the hull exactly and keep every circumcircle empty; the
// meshes must tile the room.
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

// Corners of the convex hull (monotone chain), counter-clockwise.
std::vector<OfuVector2> hull_of(const COfuArray<OfuVector2>& points) {
  std::vector<OfuVector2> p(points.GetData(), points.GetData() + points.GetSize());
  std::sort(p.begin(), p.end(), [](const OfuVector2& a, const OfuVector2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  std::vector<OfuVector2> hull(2 * p.size());
  std::size_t k = 0;
  for (std::size_t i = 0; i < p.size(); ++i) {
    while (k >= 2 && cross(hull[k - 2], hull[k - 1], p[i]) <= 0) --k;
    hull[k++] = p[i];
  }
  for (std::size_t i = p.size() - 1, lower = k + 1; i-- > 0;) {
    while (k >= lower && cross(hull[k - 2], hull[k - 1], p[i]) <= 0) --k;
    hull[k++] = p[i];
  }
  hull.resize(k - 1);
  return hull;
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

// True when d lies inside the circumcircle of the counter-clockwise a, b,
// c by more than rounding: the triangulator works on the points moved and
// scaled, so near-cocircular fours may tip either way.
bool in_circle(const OfuVector2& a, const OfuVector2& b, const OfuVector2& c, const OfuVector2& d) {
  const double ax = a.x - d.x, ay = a.y - d.y, bx = b.x - d.x, by = b.y - d.y, cx = c.x - d.x, cy = c.y - d.y;
  const double la = ax * ax + ay * ay, lb = bx * bx + by * by, lc = cx * cx + cy * cy;
  const double ab = ax * by - bx * ay, bc = bx * cy - cx * by, ca = cx * ay - ax * cy;
  const double det = la * bc + lb * ca + lc * ab;
  const double size = la * std::abs(bc) + lb * std::abs(ca) + lc * std::abs(ab);
  return det > 1e-9 * size;
}

// Empty if the triangles are the Delaunay triangulation of the points.
std::string delaunay_fault(const COfuArray<OfuVector2>& points, const COfuArray<OfuVector2>& nodes,
                           const COfuArray<int>& triangles) {
  if (nodes.GetSize() != points.GetSize()) return "nodes " + std::to_string(nodes.GetSize()) + " of " +
                                                     std::to_string(points.GetSize()) + " points";
  const Edges e = edges_of(nodes, triangles);
  if (!e.fault.empty()) return e.fault;
  const std::vector<OfuVector2> hull = hull_of(points);
  const long expected = 2L * points.GetSize() - 2 - static_cast<long>(hull.size());
  if (triangles.GetSize() / 3 != expected)
    return "triangles " + std::to_string(triangles.GetSize() / 3) + ", expected " + std::to_string(expected);
  if (std::abs(e.area - ring_area(hull)) > 1e-9 * ring_area(hull)) return "the hull is not covered";
  // Locally Delaunay across every inner edge means every circumcircle is empty.
  for (const auto& [key, t] : e.owner) {
    const int from = static_cast<int>(key >> 32), to = static_cast<int>(key & 0xFFFFFFFFu);
    const auto across = e.owner.find(edge_key(to, from));
    if (across == e.owner.end()) continue;
    int apex = -1, far = -1;
    for (int k = 0; k < 3; ++k) {
      const int mine = triangles[3 * t + k], theirs = triangles[3 * across->second + k];
      if (mine != from && mine != to) apex = mine;
      if (theirs != from && theirs != to) far = theirs;
    }
    if (in_circle(nodes[from], nodes[to], nodes[apex], nodes[far]))
      return "triangle " + std::to_string(t) + " has node " + std::to_string(far) + " inside its circumcircle";
  }
  return {};
}

void BM_DelaunayInsertion(benchmark::State& state) {
  const COfuArray<OfuVector2> points = random_points(static_cast<int>(state.range(0)));
  Triangulator triangulator;
  COfuArray<OfuVector2> nodes;
  COfuArray<int> types, triangles;
  for (auto _ : state) {
    nodes = points;
    types.SetSize(nodes.GetSize(), -1);
    triangulator.DelaunayTriangulation(nodes, types, triangles);
    benchmark::DoNotOptimize(triangles.GetData());
  }
  const std::string fault = delaunay_fault(points, nodes, triangles);
  if (!fault.empty()) state.SkipWithError(fault.c_str());
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
// No complexity fit: the library crashes fitting runs that failed their check.
BENCHMARK(BM_DelaunayInsertion)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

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
    state.SkipWithError("the points were not sorted");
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
  if (!fault.empty()) state.SkipWithError(fault.c_str());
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
