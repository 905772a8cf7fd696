#pragma once
// Shortest paths over a square matrix of edge weights, and the extraction
// of one path that the silhouette loops of the shadow code use.

#include "lib3d/core/ofu_array.h"
#include "lib3d/export.h"

#include <cstdint>

// Distance of a vertex the search has not reached; every weight must be
// below it.
constexpr std::int32_t kR3idUnreachable = 0xFFFFFF;

// Plain O(n²) Dijkstra from start over rows[i][j] (a weight equal to noEdge
// is no edge). Fills n distances, predecessors (-1 for start and for
// vertices not reached) and visited flags. 0 when start is not a vertex.
KOBU3D_API int R3idShortestPaths(const std::int32_t* const* rows, int n, int start, std::int32_t* distances,
                                 std::int32_t* predecessors, std::int32_t* visited, std::int32_t noEdge);

// Finds the shortest path from `from` to `to`, clears (sets to noEdge) the
// edges along it, and writes to, from, ..., the predecessor of to. Returns
// the number of vertices written, 0 when there is no path of at least two
// vertices (nothing cleared) or a vertex is out of range, -1 when the path
// does not fit in capacity.
KOBU3D_API int R3idFindPath(std::int32_t* const* rows, int n, int from, int to, std::int32_t* path, int capacity,
                            std::int32_t noEdge);

// The same over an array of rows (each at least as long as the number of
// rows); path is resized to the result.
KOBU3D_API int R3idFindPath(COfuArray<COfuArray<std::int32_t>>& rows, int from, int to,
                            COfuArray<std::int32_t>& path, std::int32_t noEdge);
