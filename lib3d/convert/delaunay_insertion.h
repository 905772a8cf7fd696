#pragma once
// Delaunay triangulation by point insertion, and the directed edges of its
// result. Internal to the library.

#include <cstdint>
#include <vector>

#include "lib3d/core/ofu_records.h"

namespace o3du {

// Directed edges i -> j of a triangulation, answered by lookup in sorted
// keys; memory grows with the triangles, not with the square of the points.
class DirectedEdges {
 public:
  void Clear() { m_keys.clear(); }
  void Add(int from, int to) { m_keys.push_back(Key(from, to)); }
  // Sorts the keys added so far; Has needs it.
  void Seal();
  bool Has(int from, int to) const;

 private:
  static std::uint64_t Key(int from, int to) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(from)) << 32) | static_cast<std::uint32_t>(to);
  }
  std::vector<std::uint64_t> m_keys;
};

// Delaunay triangulation of the first l points inside a large enclosing
// triangle (removed at the end), inserting in order. A point within the
// tolerance of an inserted one is left out and flagged. Fills the directed
// edges of the result and answers the number of ints written.
int DelaunayInsertion(const std::vector<OfuVector2>& points, int l, DirectedEdges& edges, std::vector<int>& triangles,
                      std::vector<int>& notInserted, double tolerance);

}  // namespace o3du
