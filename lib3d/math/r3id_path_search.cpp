/*
 * Finds shortest paths in a matrix of edge weights by Dijkstra's method, scanning all vertices for
 * the nearest open one. R3idFindPath runs that search, walks the predecessors back from the goal
 * and removes each edge it uses from the caller's matrix, so a repeated call looks for a route
 * without them. The array overload only prepares row pointers and sizes the result.
 */
#include "lib3d/math/r3id_path_search.h"

#include <vector>

int R3idShortestPaths(const std::int32_t* const* rows, int n, int start, std::int32_t* distances,
                      std::int32_t* predecessors, std::int32_t* visited, std::int32_t noEdge) {
  if (rows == nullptr || start < 0 || start >= n) return 0;
  for (int i = 0; i < n; ++i) {
    distances[i] = kR3idUnreachable;
    predecessors[i] = -1;
    visited[i] = 0;
  }
  distances[start] = 0;
  int current = start;
  for (;;) {
    // A visited vertex is never reopened, so the distances are shortest only when no weight is
    // negative.
    visited[current] = 1;
    std::int32_t best = kR3idUnreachable;
    int next = current;
    // One pass both improves the distances through the current vertex and picks the nearest open
    // vertex to continue from.
    for (int i = 0; i < n; ++i) {
      if (visited[i]) continue;
      std::int32_t w = rows[current][i];
      if (w == noEdge) w = kR3idUnreachable;
      if (w < kR3idUnreachable && w + distances[current] < distances[i]) {
        distances[i] = w + distances[current];
        predecessors[i] = current;
      }
      if (distances[i] < best) {
        best = distances[i];
        next = i;
      }
    }
    // No open vertex has a known distance, so the rest cannot be reached and keep predecessor -1.
    if (best > kR3idUnreachable - 1) return 1;
    current = next;
  }
}

int R3idFindPath(std::int32_t* const* rows, int n, int from, int to, std::int32_t* path, int capacity,
                 std::int32_t noEdge) {
  if (from < 0 || from >= n || to < 0 || to >= n) return 0;
  std::vector<std::int32_t> distances(static_cast<std::size_t>(n));
  std::vector<std::int32_t> predecessors(static_cast<std::size_t>(n));
  std::vector<std::int32_t> visited(static_cast<std::size_t>(n));
  R3idShortestPaths(rows, n, from, distances.data(), predecessors.data(), visited.data(), noEdge);

  std::vector<std::int32_t> collected;
  int current = to;
  while (visited[static_cast<std::size_t>(current)]) {
    const int previous = predecessors[static_cast<std::size_t>(current)];
    // The start has no predecessor. When from equals to, only the goal is collected and the answer
    // is 0, as for an unreachable goal.
    if (previous < 0) break;
    // Only this direction is removed; the entry for the way back stays.
    rows[previous][current] = noEdge;
    collected.push_back(previous);
    if (previous == from) break;
    current = previous;
  }
  collected.push_back(to);
  const int count = static_cast<int>(collected.size());
  if (count < 2) return 0;
  // The edges are already gone from the matrix when this answer is given.
  if (count > capacity) return -1;
  for (int i = 0; i < count; ++i) path[i] = collected[static_cast<std::size_t>(count - 1 - i)];
  return count;
}

int R3idFindPath(COfuArray<COfuArray<std::int32_t>>& rows, int from, int to, COfuArray<std::int32_t>& path,
                 std::int32_t noEdge) {
  const int n = rows.GetSize();
  std::vector<std::int32_t*> pointers(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    // The search reads n entries from each row, so a shorter one is refused before path is
    // touched.
    if (rows[i].GetSize() < n) return 0;
    pointers[static_cast<std::size_t>(i)] = rows[i].GetData();
  }
  // A path holds each vertex at most once, so n places always suffice.
  path.SetSize(n, -1);
  const int count = R3idFindPath(pointers.data(), n, from, to, path.GetData(), path.GetSize(), noEdge);
  path.SetSize(count > 0 ? count : 0, -1);
  return count;
}
