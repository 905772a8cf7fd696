// Removal of what lies outside the region, and Laplacian smoothing.
#include "lib3d/mesh/o3du_auto_mesh.h"

#include "lib3d/mesh/mesh_region.h"

#include <cmath>
#include <vector>

// Solves for the parameters t and s at which the two lines meet. For (0,0)-(4,0) and (1,-1)-(1,1),
// den is -8, t is 0.25 and s is 0.5, so the point is (1,0) and the result 1. A result of -1 still
// writes the point, which then lies beyond an end of a segment; 0 means parallel and leaves x and
// y untouched.
int CO3duAutoMesh::GetIntersection(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                                   double y4, double& x, double& y, int useTolerance, double tolerance) {
  const double d1x = x2 - x1, d1y = y2 - y1, d2x = x4 - x3, d2y = y4 - y3;
  const double den = d1y * d2x - d1x * d2y;
  if (den == 0.0) return 0;
  const double t = ((y3 - y1) * d2x - (x3 - x1) * d2y) / den;
  const double s = ((y3 - y1) * d1x - (x3 - x1) * d1y) / den;
  x = x1 + t * d1x;
  y = y1 + t * d1y;
  // The tolerance applies to t and s, so it is a fraction of each segment's length and not a
  // distance.
  const double tol = useTolerance ? tolerance : 0.0;
  return t >= -tol && t <= 1.0 + tol && s >= -tol && s <= 1.0 + tol ? 1 : -1;
}

// Judges each triangle by its centroid alone. Nodes stay as they are, so some may end up in no
// triangle.
void CO3duAutoMesh::RemoveTriangle(const Nodes& nodes, Ints& triangles, const COfuHolePolygon2D& region) {
  Ints kept;
  for (int t = 0; t + 2 < triangles.GetSize(); t += 3) {
    const OfuVector2& a = nodes[triangles[t]];
    const OfuVector2& b = nodes[triangles[t + 1]];
    const OfuVector2& c = nodes[triangles[t + 2]];
    if (!O3duRegionTest(region, OfuVector2((a.x + b.x + c.x) / 3.0, (a.y + b.y + c.y) / 3.0))) continue;
    for (int k = 0; k < 3; ++k) kept.Add(triangles[t + k]);
  }
  triangles.Copy(kept);
}

void CO3duAutoMesh::RemovePoint(Nodes& nodes, Ints& types, Ints& triangles, const COfuHolePolygon2D& region) {
  const int count = nodes.GetSize();
  std::vector<int> renumbered(static_cast<std::size_t>(count));
  int next = 0;
  for (int i = 0; i < count; ++i) {
    // Only type 2 nodes can go; the others stay wherever they lie. Dropping node 1 of four gives
    // the numbering 0, -1, 1, 2.
    const bool drop = types[i] == 2 && !O3duRegionTest(region, nodes[i]);
    renumbered[static_cast<std::size_t>(i)] = drop ? -1 : next++;
  }
  if (next == count) return;
  // Going from the back keeps the lower indices valid while nodes and types shrink together.
  for (int i = count - 1; i >= 0; --i) {
    if (renumbered[static_cast<std::size_t>(i)] >= 0) continue;
    nodes.RemoveAt(i);
    types.RemoveAt(i);
  }
  // Triangles that used a removed node go with it; the rest follow the
  // new numbering.
  Ints kept;
  for (int t = 0; t + 2 < triangles.GetSize(); t += 3) {
    const int a = renumbered[static_cast<std::size_t>(triangles[t])];
    const int b = renumbered[static_cast<std::size_t>(triangles[t + 1])];
    const int c = renumbered[static_cast<std::size_t>(triangles[t + 2])];
    if (a < 0 || b < 0 || c < 0) continue;
    kept.Add(a);
    kept.Add(b);
    kept.Add(c);
  }
  triangles.Copy(kept);
}

void CO3duAutoMesh::Normalize(DEF_DXYZ& v) {
  const double length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  if (length <= 1e-10) return;
  v.x /= length;
  v.y /= length;
  v.z /= length;
}

DEF_DXYZ CO3duAutoMesh::P2Vector(const DEF_DXYZ& a, const DEF_DXYZ& b) {
  DEF_DXYZ d{b.x - a.x, b.y - a.y, b.z - a.z};
  Normalize(d);
  return d;
}

// out is written even when the result is 0, which for unit vectors means they are nearly parallel.
int CO3duAutoMesh::VectorCros(const DEF_DXYZ& a, const DEF_DXYZ& b, DEF_DXYZ& out) {
  out = {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  return std::sqrt(out.x * out.x + out.y * out.y + out.z * out.z) > 1e-4 ? 1 : 0;
}

double CO3duAutoMesh::VectorDot(const DEF_DXYZ& a, const DEF_DXYZ& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// Compares the turns at each two successive corners and returns 0 when they go opposite ways. The
// points (0,0), (1,0), (1,1), (2,1) turn left and then right, so the normals are +z and -z and
// their dot product is -1. Fewer than four points pass at once, and an exactly straight corner has
// a zero normal, which counts as no reversal.
int CO3duAutoMesh::CheckNormalPolygon(int count, const DEF_DXYZ* ring) {
  for (int i = 0; i + 3 < count; ++i) {
    const DEF_DXYZ a = P2Vector(ring[i], ring[i + 1]);
    const DEF_DXYZ b = P2Vector(ring[i + 1], ring[i + 2]);
    const DEF_DXYZ c = P2Vector(ring[i + 2], ring[i + 3]);
    DEF_DXYZ m, n;
    VectorCros(a, b, m);
    VectorCros(b, c, n);
    Normalize(m);
    Normalize(n);
    if (VectorDot(m, n) < -0.99999) return 0;
  }
  return 1;
}

void CO3duAutoMesh::LapraceanMethod(Nodes& nodes, const Ints& types, const Ints& triangles) {
  const int count = nodes.GetSize();
  // Triangles of each node, however many there are.
  std::vector<std::vector<int>> uses(static_cast<std::size_t>(count));
  for (int t = 0; t + 2 < triangles.GetSize(); t += 3) {
    for (int k = 0; k < 3; ++k) uses[static_cast<std::size_t>(triangles[t + k])].push_back(t);
  }
  // Averages read this copy, so a node moved earlier in the loop does not affect its neighbours
  // and the node order does not matter.
  const Nodes start(nodes);
  std::vector<std::pair<int, int>> pairs;
  std::vector<DEF_DXYZ> ring;
  for (int i = 0; i < count; ++i) {
    const std::vector<int>& around = uses[static_cast<std::size_t>(i)];
    if (types[i] != 2 || around.empty()) continue;
    pairs.clear();
    for (const int t : around) {
      // The two other corners are kept in winding order, which lets the ring below be chained from
      // one pair's second node to the next pair's first.
      const int k = triangles[t] == i ? 0 : triangles[t + 1] == i ? 1 : 2;
      pairs.emplace_back(triangles[t + (k + 1) % 3], triangles[t + (k + 2) % 3]);
    }
    ring.clear();
    const auto at = [&start](int node) { return DEF_DXYZ{start[node].x, start[node].y, 0.0}; };
    ring.push_back(at(pairs[0].first));
    int end = pairs[0].second;
    for (std::size_t step = 1; step < pairs.size(); ++step) {
      for (const auto& [p, q] : pairs) {
        if (p != end) continue;
        ring.push_back(at(p));
        end = q;
        break;
      }
    }
    if (!CheckNormalPolygon(static_cast<int>(ring.size()), ring.data())) continue;
    double sumX = 0.0, sumY = 0.0;
    for (const auto& [p, q] : pairs) {
      sumX += start[p].x + start[q].x;
      sumY += start[p].y + start[q].y;
    }
    // In a closed fan each neighbour occurs in two pairs: six triangles give 12 entries for 6
    // neighbours, so this is their plain mean.
    const double corners = 2.0 * static_cast<double>(pairs.size());
    nodes[i] = OfuVector2(sumX / corners, sumY / corners);
  }
}
