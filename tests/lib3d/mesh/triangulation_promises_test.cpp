// The meshing's triangulation keeps what its rules promise at the sizes the
// benchmark times (the largest is left to it), and the check of those
// promises refuses a result that breaks any one of them.
#include "bench/triangulation_check.h"
#include "lib3d/mesh/o3du_auto_mesh.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <utility>

namespace {

using Nodes = CO3duAutoMesh::Nodes;
using Ints = CO3duAutoMesh::Ints;

class Mesher : public CO3duAutoMesh {
 public:
  using CO3duAutoMesh::DelaunayTriangulation;
};

struct Result {
  Nodes points;
  Ints types;
  Nodes nodes;
  Ints node_types;
  Ints triangles;
  std::string fault() const { return mesh_check::triangulation_fault(points, types, nodes, node_types, triangles); }
};

// n random points in a box of the given width and height, triangulated.
Result triangulated(int n, double width, double height) {
  std::mt19937 random(static_cast<unsigned>(n));
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  Result r;
  for (int i = 0; i < n; ++i) {
    r.points.Add(OfuVector2(unit(random) * width - 7.0, unit(random) * height + 2.0));
    r.types.Add(i % 3);
  }
  r.nodes = r.points;
  r.node_types = r.types;
  Mesher().DelaunayTriangulation(r.nodes, r.node_types, r.triangles);
  return r;
}

TEST(MeshTriangulation, RandomPointsKeepWhatTheSeedSquareLeaves) {
  for (const int n : {1000, 10000})
    for (const double width : {1.0, 30.0}) {
      const Result r = triangulated(n, width, 4.0 / width);
      mesh_check::Counts counts;
      EXPECT_EQ(mesh_check::triangulation_fault(r.points, r.types, r.nodes, r.node_types, r.triangles, &counts), "")
          << n << " points, width " << width;
      EXPECT_GE(counts.short_of_hull, 0);
      EXPECT_LT(counts.short_of_hull, n / 100) << "most of the hull is covered";
    }
}

// Corners of a unit square, and a node off the middle of its diagonal
// 0-2 toward corner 1: four triangles about that node.
Result square_with_node() {
  Result r;
  for (const OfuVector2& p : {OfuVector2(0, 0), OfuVector2(1, 0), OfuVector2(1, 1), OfuVector2(0, 1), OfuVector2(0.6, 0.4)}) {
    r.points.Add(p);
    r.types.Add(0);
  }
  r.nodes = r.points;
  r.node_types = r.types;
  for (int i : {0, 1, 4, 1, 2, 4, 2, 3, 4, 3, 0, 4}) r.triangles.Add(i);
  return r;
}

TEST(MeshTriangulation, CheckRefusesEachBrokenPromise) {
  ASSERT_EQ(square_with_node().fault(), "");
  struct Case {
    const char* broken;
    std::function<void(Result&)> doctor;
    const char* fault;
  };
  const Case cases[] = {
      {"a node dropped", [](Result& r) { r.nodes.RemoveAt(4); }, "nodes 4 and types 5 of 5 points"},
      {"a node moved", [](Result& r) { r.nodes[4].x += 1e-9; }, "node 4 is not at its point"},
      {"a type changed", [](Result& r) { r.node_types[2] = 1; }, "node 2 lost its type"},
      {"a triangle cut short", [](Result& r) { r.triangles.RemoveAt(11); }, "a triangle list not of triples"},
      {"a corner past the nodes", [](Result& r) { r.triangles[5] = 5; }, "triangle 1 names no node"},
      {"a triangle turned", [](Result& r) { std::swap(r.triangles[3], r.triangles[4]); },
       "triangle 1 is not counter-clockwise"},
      {"a triangle flat", [](Result& r) { r.nodes[4] = r.points[4] = OfuVector2(0.5, 0); },
       "triangle 0 is not counter-clockwise"},
      {"a triangle twice",
       [](Result& r) {
         for (int k = 0; k < 3; ++k) r.triangles.Add(r.triangles[k]);
       },
       "triangle 4 runs an edge another one runs"},
      {"a node under a triangle",
       [](Result& r) {
         r.triangles.RemoveAll();
         for (int i : {0, 1, 2, 0, 2, 3}) r.triangles.Add(i);
       },
       "node 4 lies inside triangle 0"},
  };
  for (const Case& c : cases) {
    Result r = square_with_node();
    c.doctor(r);
    EXPECT_EQ(r.fault(), c.fault) << c.broken;
  }
}

// A ring of triangles about a hole: eight around the middle square of a
// 4 x 4 grid of points, the middle square's two left out.
TEST(MeshTriangulation, CheckRefusesAHole) {
  Result r;
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) {
      r.points.Add(OfuVector2(x, y));
      r.types.Add(2);
    }
  r.nodes = r.points;
  r.node_types = r.types;
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) {
      if (x == 1 && y == 1) continue;
      const int a = 4 * y + x;
      for (int i : {a, a + 1, a + 5, a, a + 5, a + 4}) r.triangles.Add(i);
    }
  EXPECT_EQ(r.fault(), "triangles 16 on 16 nodes with 16 outline edges in 1 pieces: a hole");
  for (int i : {5, 6, 10, 5, 10, 9}) r.triangles.Add(i);
  EXPECT_EQ(r.fault(), "");
}

}  // namespace
