/*
 * Tests the search for shortest paths over a square matrix of edge weights, in which zero means no
 * edge. The first test reads distances and predecessors directly; the others extract one path and
 * check that its edges are cleared from the matrix, so the order of calls on one graph matters.
 */
#include "lib3d/math/r3id_path_search.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A matrix of edge marks with its row pointers.
struct Marks {
  // The row pointers point into cells, so cells must not be resized afterwards, and a copied Marks
  // would still point into the original's cells.
  explicit Marks(int n) : n(n), cells(static_cast<std::size_t>(n * n), 0) {
    for (int i = 0; i < n; ++i) rows.push_back(cells.data() + i * n);
  }
  void set(int from, int to, int weight = 1) { rows[static_cast<std::size_t>(from)][to] = weight; }
  int count() const {
    int c = 0;
    for (int v : cells) c += v != 0;
    return c;
  }
  int n;
  std::vector<std::int32_t> cells;
  std::vector<std::int32_t*> rows;
};

TEST(R3idShortestPaths, DistancesPredecessorsAndUnreachableVertices) {
  Marks g(5);
  g.set(0, 1, 4);
  g.set(0, 2, 1);
  g.set(2, 1, 2);
  g.set(1, 3, 5);
  std::int32_t dist[5], pred[5], seen[5];
  // Going 0 -> 2 -> 1 costs 1 + 2 = 3 and beats the direct edge of 4, so vertex 3 is reached at 3
  // + 5 = 8.
  ASSERT_EQ(R3idShortestPaths(g.rows.data(), 5, 0, dist, pred, seen, 0), 1);
  EXPECT_EQ(dist[1], 3);
  EXPECT_EQ(pred[1], 2);
  EXPECT_EQ(dist[3], 8);
  EXPECT_EQ(dist[4], kR3idUnreachable);
  EXPECT_EQ(seen[4], 0);
  EXPECT_EQ(seen[3], 1);

  EXPECT_EQ(R3idShortestPaths(g.rows.data(), 5, 5, dist, pred, seen, 0), 0);
  EXPECT_EQ(R3idShortestPaths(g.rows.data(), 5, -1, dist, pred, seen, 0), 0);
}

TEST(R3idFindPath, ReturnsTheLoopAndClearsExactlyItsMarks) {
  // A ring 0 -> 1 -> 2 -> 3 -> 0 with a chord 1 -> 3 and a spare mark 4 -> 0.
  Marks g(5);
  g.set(0, 1);
  g.set(1, 2);
  g.set(2, 3);
  g.set(3, 0);
  g.set(1, 3);
  g.set(4, 0);
  std::int32_t path[5];
  // From 1 back to 0: 1 -> 3 -> 0 is the shortest.
  ASSERT_EQ(R3idFindPath(g.rows.data(), 5, 1, 0, path, 5, 0), 3);
  // The end vertex comes first, followed by the start and the vertices after it, so reading on
  // from the last entry back to path[0] closes the loop.
  EXPECT_EQ(path[0], 0);
  EXPECT_EQ(path[1], 1);
  EXPECT_EQ(path[2], 3);
  EXPECT_EQ(g.rows[1][3], 0);
  EXPECT_EQ(g.rows[3][0], 0);
  EXPECT_EQ(g.count(), 4) << "only the two marks of the path are cleared";

  EXPECT_EQ(R3idFindPath(g.rows.data(), 5, 0, 4, path, 5, 0), 0) << "4 is not reachable";
  EXPECT_EQ(g.count(), 4);
  EXPECT_EQ(R3idFindPath(g.rows.data(), 5, 2, 2, path, 5, 0), 0) << "a path of one vertex";
  EXPECT_EQ(R3idFindPath(g.rows.data(), 5, 0, 2, path, 2, 0), -1) << "three vertices in two places";
  EXPECT_EQ(R3idFindPath(g.rows.data(), 5, 0, 7, path, 5, 0), 0);
}

TEST(R3idFindPath, ArrayFormSizesTheOutput) {
  COfuArray<COfuArray<std::int32_t>> rows;
  rows.SetSize(3, -1);
  for (int i = 0; i < 3; ++i) rows[i].SetSize(3, -1);
  // The other marks are never set here, so the test counts on SetSize to deliver zeroed elements.
  rows[0][1] = 1;
  rows[1][2] = 1;
  COfuArray<std::int32_t> path;
  ASSERT_EQ(R3idFindPath(rows, 0, 2, path, 0), 3);
  ASSERT_EQ(path.GetSize(), 3);
  EXPECT_EQ(path[0], 2);
  EXPECT_EQ(path[1], 0);
  EXPECT_EQ(path[2], 1);
  EXPECT_EQ(rows[0][1], 0);

  rows[2].SetSize(1, -1);  // a short row is refused
  EXPECT_EQ(R3idFindPath(rows, 0, 2, path, 0), 0);
  EXPECT_EQ(path.GetSize(), 3) << "refused before the output is touched";
}

}  // namespace
