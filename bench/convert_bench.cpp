// Polygons to triangles: ear clipping of plain polygons and the Delaunay
// triangulation of polygons with holes, at 100, 1,000 and 10,000 corners,
// with and without 10 holes, in triangles per second. The raw cost beside
// them is a fan over the same corners written into the same index list.
// After timing, every triangulation must hold the triangles a polygon of
// its corners and holes has (n + 2h - 2) and cover its area.
#include "bench/checked_run.h"
#include "lib3d/convert/hole_polygon_to_primitive.h"
#include "lib3d/convert/polygon_to_primitive.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <string>

namespace {

constexpr double kPi = 3.141592653589793;

// A star-shaped ring of n corners round (cx, cy), counter-clockwise: a
// wavy circle of radius r with a random jitter of a third of the corner
// spacing, like a traced outline.
void add_ring(COfuArray<OfuVector3>& points, int n, double cx, double cy, double r, std::mt19937& random) {
  const double spacing = 2 * kPi * r / n;
  std::uniform_real_distribution<double> jitter(-spacing / 3, spacing / 3);
  for (int i = 0; i < n; ++i) {
    const double a = 2 * kPi * i / n;
    const double radius = r * (1 + 0.1 * std::sin(7 * a)) + jitter(random);
    points.Add(OfuVector3(cx + radius * std::cos(a), cy + radius * std::sin(a), 0));
  }
}

COfuHolePolygon star_polygon(int corners, int holes) {
  std::mt19937 random(static_cast<unsigned>(corners * 31 + holes));
  COfuHolePolygon polygon;
  // Millimetres, as models are drawn: a floor of 8 m radius.
  add_ring(polygon.m_points, corners, 0, 0, 8000, random);
  // Holes of 20 corners on a 4 x 4 grid inside radius 4 m.
  const double cell = 8000 / 4 / std::sqrt(2.0);
  for (int h = 0; h < holes; ++h) {
    COfuPolygon hole;
    add_ring(hole.m_points, 20, -2 * cell + (h % 4 + 0.5) * cell, -2 * cell + (h / 4 + 0.5) * cell, cell * 0.3,
             random);
    polygon.m_holes.Add(hole);
  }
  return polygon;
}

void report(benchmark::State& state, long long triangles) {
  state.counters["triangles"] = static_cast<double>(triangles);
  state.counters["triangles/s"] =
      benchmark::Counter(static_cast<double>(triangles) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate);
}

double ring_area(const COfuArray<OfuVector3>& p) {
  double twice = 0;
  for (int k = 0; k < p.GetSize(); ++k) {
    const OfuVector3& a = p[k];
    const OfuVector3& b = p[(k + 1) % p.GetSize()];
    twice += a.x * b.y - b.x * a.y;
  }
  return std::abs(twice / 2);
}

// Empty if the set holds n + 2h - 2 triangles covering the outline less
// the holes.
std::string triangulation_fault(const CO3duPolygonList& list, const COfuHolePolygon& polygon) {
  if (list.GetSize() != 1) return "not one polygon set";
  const CO3duTrianglePolys& set = list[0];
  int corners = polygon.m_points.GetSize();
  double area = ring_area(polygon.m_points);
  for (int h = 0; h < polygon.m_holes.GetSize(); ++h) {
    corners += polygon.m_holes[h].m_points.GetSize();
    area -= ring_area(polygon.m_holes[h].m_points);
  }
  const int expected = corners + 2 * polygon.m_holes.GetSize() - 2;
  if (set.m_indexList.GetSize() != expected)
    return "triangles " + std::to_string(set.m_indexList.GetSize()) + ", expected " + std::to_string(expected);
  double covered = 0;
  for (int t = 0; t < set.m_indexList.GetSize(); ++t) {
    const auto& i = set.m_indexList[t].index;
    if (i[0] >= static_cast<std::uint32_t>(set.m_vertexList.GetSize()) ||
        i[1] >= static_cast<std::uint32_t>(set.m_vertexList.GetSize()) ||
        i[2] >= static_cast<std::uint32_t>(set.m_vertexList.GetSize()))
      return "a triangle names no vertex";
    const OfuVector3& a = set.m_vertexList[static_cast<int>(i[0])].position;
    const OfuVector3& b = set.m_vertexList[static_cast<int>(i[1])].position;
    const OfuVector3& c = set.m_vertexList[static_cast<int>(i[2])].position;
    covered += std::abs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) / 2;
  }
  if (std::abs(covered - area) > 1e-6 * area) return "the triangles cover " + std::to_string(covered) + " of " + std::to_string(area);
  return {};
}

// Converts the polygon on every iteration and reports its triangles.
template <class Convert>
void run_conversion(benchmark::State& state, const COfuHolePolygon& polygon, Convert convert) {
  long long triangles = 0;
  CO3duPolygonList list;
  for (auto _ : state) {
    list.RemoveAll();
    convert(list);
    triangles = list.GetSize() > 0 ? list[0].m_indexList.GetSize() : 0;
    benchmark::DoNotOptimize(list);
  }
  const std::string fault = triangulation_fault(list, polygon);
  if (!fault.empty()) bench::fail(state, fault.c_str());
  report(state, triangles);
}

void BM_EarClipping(benchmark::State& state) {
  COfuHolePolygon shape = star_polygon(static_cast<int>(state.range(0)), 0);
  COfuPolygon polygon = shape;
  run_conversion(state, shape, [&](CO3duPolygonList& list) { CO3duPolygonToPrimitive::ConvertPolygon(&polygon, list, 0, 0, 1); });
}
BENCHMARK(BM_EarClipping)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_HolePolygon(benchmark::State& state) {
  COfuHolePolygon polygon = star_polygon(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  run_conversion(state, polygon,
                 [&](CO3duPolygonList& list) { CO3duHolePolygonToPrimitive::ConvertHolePolygon(&polygon, list, 0, 0, 1); });
}
BENCHMARK(BM_HolePolygon)
    ->Args({100, 0})
    ->Args({1000, 0})
    ->Args({10000, 0})
    ->Args({100, 10})
    ->Args({1000, 10})
    ->Args({10000, 10})
    ->Unit(benchmark::kMillisecond);

// The floor: n - 2 triangles of a fan written into an index list.
void BM_PlainFan(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  CO3duVertexIndexList indices;
  for (auto _ : state) {
    indices.RemoveAll();
    indices.SetSize(n - 2, -1);
    for (int k = 0; k < n - 2; ++k) {
      indices[k].index[0] = 0;
      indices[k].index[1] = static_cast<std::uint32_t>(k + 1);
      indices[k].index[2] = static_cast<std::uint32_t>(k + 2);
    }
    benchmark::DoNotOptimize(indices);
  }
  if (indices.GetSize() != n - 2 || indices[n - 3].index[2] != static_cast<std::uint32_t>(n - 1))
    bench::fail(state, "the fan is not whole");
  report(state, n - 2);
}
BENCHMARK(BM_PlainFan)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
