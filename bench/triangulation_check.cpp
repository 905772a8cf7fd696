/*
 * Checks a finished triangulation against its input points and returns the first fault found as
 * text, or an empty string when there is none. Nodes are compared with the points first, then each
 * triangle is tested for valid indices, direction, reused edges and nodes inside it, and at last a
 * count over the whole mesh reveals holes. A grid of cells keeps the inside test local, and a
 * union-find over the nodes counts separate pieces. The order matters, since later steps index
 * arrays with values that earlier ones have checked.
 */
#include "bench/triangulation_check.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <unordered_set>
#include <vector>

namespace mesh_check {
namespace {

using Nodes = CO3duAutoMesh::Nodes;
using Ints = CO3duAutoMesh::Ints;

// Twice the signed area of o, a, b: positive when they run counter-clockwise, zero when collinear.
// (0,0), (1,0), (0,1) gives 1.
double turn(const OfuVector2& o, const OfuVector2& a, const OfuVector2& b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Points on the convex hull, collinear ones left out (monotone chain).
long hull_points(const Nodes& points) {
  std::vector<OfuVector2> p(points.GetData(), points.GetData() + points.GetSize());
  std::sort(p.begin(), p.end(), [](const OfuVector2& a, const OfuVector2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  if (p.size() < 3) return static_cast<long>(p.size());
  std::vector<OfuVector2> hull(2 * p.size());
  std::size_t k = 0;
  for (std::size_t i = 0; i < p.size(); ++i) {
    while (k >= 2 && turn(hull[k - 2], hull[k - 1], p[i]) <= 0) --k;
    hull[k++] = p[i];
  }
  // Builds the upper chain back from the last point but one. The bound lower = k + 1 keeps the
  // finished lower chain from being popped.
  for (std::size_t i = p.size() - 1, lower = k + 1; i-- > 0;) {
    while (k >= lower && turn(hull[k - 2], hull[k - 1], p[i]) <= 0) --k;
    hull[k++] = p[i];
  }
  // The walk ends by storing the starting point a second time, hence the minus one: a unit square
  // leaves k = 5 and gives 4.
  return static_cast<long>(k - 1);
}

// Keeps the direction: 1 to 2 and 2 to 1 are different keys, and swapping the 32-bit halves turns
// one into the other.
std::uint64_t edge_key(int from, int to) {
  return static_cast<std::uint64_t>(static_cast<std::uint32_t>(from)) << 32 | static_cast<std::uint32_t>(to);
}

// Finds the representative of a set, whose parent is itself, and shortens the path on the way by
// pointing nodes at their grandparents.
int root_of(std::vector<int>& parent, int i) {
  while (parent[i] != i) i = parent[i] = parent[parent[i]];
  return i;
}

// Nodes sorted into square cells over their bounding box, about one a cell.
class Cells {
 public:
  explicit Cells(const Nodes& nodes) : nodes_(nodes) {
    const int n = nodes.GetSize();
    side_ = std::max(1, static_cast<int>(std::sqrt(static_cast<double>(n))));
    lo_ = hi_ = n > 0 ? nodes[0] : OfuVector2(0, 0);
    for (int i = 0; i < n; ++i) {
      lo_.x = std::min(lo_.x, nodes[i].x), lo_.y = std::min(lo_.y, nodes[i].y);
      hi_.x = std::max(hi_.x, nodes[i].x), hi_.y = std::max(hi_.y, nodes[i].y);
    }
    start_.assign(side_ * side_ + 1, 0);
    // Counting one place ahead makes the running sums the cell starts: cells of 2, 0 and 3 nodes
    // give 0, 2, 2, 5, and cell c holds members_ from start_[c] up to start_[c + 1].
    for (int i = 0; i < n; ++i) ++start_[cell(nodes[i]) + 1];
    std::partial_sum(start_.begin(), start_.end(), start_.begin());
    members_.resize(n);
    // A copy serves as the moving write position, so start_ stays intact for lookups.
    std::vector<int> fill(start_.begin(), start_.end() - 1);
    for (int i = 0; i < n; ++i) members_[fill[cell(nodes[i])]++] = i;
  }
  double extent() const { return std::max(hi_.x - lo_.x, hi_.y - lo_.y); }

  // A node strictly inside the counter-clockwise triangle a, b, c (by
  // more than rounding), other than its corners; -1 when there is none.
  int NodeInside(int a, int b, int c) const {
    const OfuVector2 &pa = nodes_[a], &pb = nodes_[b], &pc = nodes_[c];
    // Turns are areas, so the margin grows with the square of the extent: 1e-6 for an extent of
    // 1000.
    const double margin = 1e-12 * extent() * extent();
    // Cell numbers never fall as a coordinate grows, so any node inside the triangle lies in the
    // cells spanned by its bounding box.
    const int x0 = column(std::min({pa.x, pb.x, pc.x})), x1 = column(std::max({pa.x, pb.x, pc.x}));
    const int y0 = row(std::min({pa.y, pb.y, pc.y})), y1 = row(std::max({pa.y, pb.y, pc.y}));
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x)
        for (int k = start_[y * side_ + x]; k < start_[y * side_ + x + 1]; ++k) {
          const int i = members_[k];
          if (i == a || i == b || i == c) continue;
          const OfuVector2& p = nodes_[i];
          if (turn(pa, pb, p) > margin && turn(pb, pc, p) > margin && turn(pc, pa, p) > margin) return i;
        }
    return -1;
  }

 private:
  int index(double v, double lo, double hi) const {
    // Nodes without spread along an axis share cell 0, which avoids dividing by zero.
    if (!(hi > lo)) return 0;
    // A node on the upper border works out to side_, one too many, and is clamped into the last
    // cell.
    return std::clamp(static_cast<int>((v - lo) / (hi - lo) * side_), 0, side_ - 1);
  }
  int column(double x) const { return index(x, lo_.x, hi_.x); }
  int row(double y) const { return index(y, lo_.y, hi_.y); }
  int cell(const OfuVector2& p) const { return row(p.y) * side_ + column(p.x); }

  // A reference, so the node array must outlive the grid.
  const Nodes& nodes_;
  int side_ = 1;
  OfuVector2 lo_, hi_;
  std::vector<int> start_, members_;
};

}  // namespace

std::string triangulation_fault(const Nodes& points, const Ints& types, const Nodes& nodes, const Ints& node_types,
                                const Ints& triangles, Counts* counts) {
  const int n = points.GetSize();
  if (nodes.GetSize() != n || node_types.GetSize() != n)
    return "nodes " + std::to_string(nodes.GetSize()) + " and types " + std::to_string(node_types.GetSize()) +
           " of " + std::to_string(n) + " points";
  const Cells cells(nodes);
  const double near = 1e-12 * cells.extent();
  for (int i = 0; i < n; ++i) {
    const double off = std::abs(nodes[i].x - points[i].x) + std::abs(nodes[i].y - points[i].y);
    // Written as a negation so that a NaN coordinate fails as well.
    if (!(off <= near + 1e-15 * (std::abs(points[i].x) + std::abs(points[i].y))))
      return "node " + std::to_string(i) + " is not at its point";
    if (node_types[i] != types[i]) return "node " + std::to_string(i) + " lost its type";
  }
  if (triangles.GetSize() % 3 != 0) return "a triangle list not of triples";
  const int count = triangles.GetSize() / 3;
  std::unordered_set<std::uint64_t> edges;
  edges.reserve(3 * count);
  std::vector<char> used(n, 0);
  std::vector<int> piece(n);
  std::iota(piece.begin(), piece.end(), 0);
  for (int t = 0; t < count; ++t) {
    const int v[3] = {triangles[3 * t], triangles[3 * t + 1], triangles[3 * t + 2]};
    for (int c : v)
      if (c < 0 || c >= n) return "triangle " + std::to_string(t) + " names no node";
    if (!(turn(nodes[v[0]], nodes[v[1]], nodes[v[2]]) > 0))
      return "triangle " + std::to_string(t) + " is not counter-clockwise";
    for (int k = 0; k < 3; ++k) {
      // Neighbouring counter-clockwise triangles run their shared side in opposite directions, so
      // the same direction twice means that triangles overlap or repeat.
      if (!edges.insert(edge_key(v[k], v[(k + 1) % 3])).second)
        return "triangle " + std::to_string(t) + " runs an edge another one runs";
      used[v[k]] = 1;
      // Joins the sets of both ends, so nodes linked by triangle sides end in one piece.
      piece[root_of(piece, v[k])] = root_of(piece, v[(k + 1) % 3]);
    }
    const int inside = cells.NodeInside(v[0], v[1], v[2]);
    if (inside >= 0) return "node " + std::to_string(inside) + " lies inside triangle " + std::to_string(t);
  }
  long outline = 0, corners = 0, pieces = 0;
  // An edge whose reverse is absent has a triangle on one side only and belongs to the outline.
  for (const std::uint64_t e : edges)
    if (!edges.contains(e << 32 | e >> 32)) ++outline;
  for (int i = 0; i < n; ++i)
    if (used[i]) {
      ++corners;
      if (root_of(piece, i) == i) ++pieces;
    }
  // Euler's formula for pieces without holes. A square of two triangles gives 2 * 4 - 4 - 2 = 2. A
  // square ring of 8 triangles on 8 nodes with 8 outline edges gives 6, not 8, and is reported.
  if (count != 2 * corners - outline - 2 * pieces)
    return "triangles " + std::to_string(count) + " on " + std::to_string(corners) + " nodes with " +
           std::to_string(outline) + " outline edges in " + std::to_string(pieces) + " pieces: a hole";
  // The second value is how many triangles are lacking from a full cover of the convex hull, 2n -
  // 2 - h for h hull points. Counts are written only when no fault was found.
  if (counts != nullptr) *counts = {count, (n >= 3 ? 2L * n - 2 - hull_points(points) : 0) - count};
  return {};
}

}  // namespace mesh_check
