/*
 * Cuts a flat polygon into triangles, one corner at a time. The entry point builds a sequence of
 * corner numbers, either complete or thinned over a grid, and the clipping loop takes the
 * lowest-rated ear out of it until no usable ear is left. An ear's rating is the radius of the
 * circle through its corners, once tests for a left turn and for other corners inside have passed.
 * Since the sequence holds indexes, the triangles refer to the caller's own points even after
 * thinning.
 */
#include "lib3d/convert/ear_clipping.h"

#include "lib3d/math/ofu_vector_math.h"
#include "lib3d/math/r3id_triangle.h"

#include <algorithm>
#include <cmath>

namespace o3du {

template <class Point>
int CircumCircle(const Point& a, const Point& b, const Point& c, double tolerance, double& cx, double& cy,
                 double& radius) {
  const double h = (a.y - b.y) * (a.x - c.x) - (a.y - c.y) * (a.x - b.x);
  // h is twice the triangle's signed area, so the tolerance bounds an area and not a distance. On
  // this exit cx, cy and radius stay as the caller left them. For (0, 0), (2, 0), (0, 2), h, m and
  // o are all -4 and the centre is (1, 1).
  if (std::fabs(h) <= tolerance) return 0;
  const double m = (a.y - c.y) * (a.y + c.y) + (a.x - c.x) * (a.x + c.x);
  const double o = (a.y - b.y) * (a.y + b.y) + (a.x - b.x) * (a.x + b.x);
  cx = ((a.y - b.y) * m - (a.y - c.y) * o) / 2 / h;
  cy = -((a.x - b.x) * m - (a.x - c.x) * o) / 2 / h;
  radius = std::hypot(a.x - cx, a.y - cy);
  return 1;
}

template int CircumCircle<OfuVector2>(const OfuVector2&, const OfuVector2&, const OfuVector2&, double, double&,
                                      double&, double&);
template int CircumCircle<OfuVector3>(const OfuVector3&, const OfuVector3&, const OfuVector3&, double, double&,
                                      double&, double&);

int BarycentricMatrix(const OfuVector3& a, const OfuVector3& b, const OfuVector3& c, OfuMatrix3x3& out) {
  OfuMatrix3x3 grid;
  const double rows[9] = {1, 1, 1, a.x, b.x, c.x, a.y, b.y, c.y};
  std::copy(rows, rows + 9, grid.m);
  return grid.Inverse(out.m);
}

double EarQuality(const OfuVector3* points, const std::vector<int>& s, int m, int p) {
  if (m < 3 || p < 0 || p >= m) return 0.0;
  const int b = s[p];
  const int c = p == m - 1 ? s[0] : s[p + 1];
  int a = 0;
  if (p > 0) {
    a = s[p - 1];
  } else {
    // The corner before position 0 is at the end: the loop keeps the last number ahead of another
    // 0. {0, 1, 2, 3} gives 3; {0, 1, 2, 0}, which merging can produce, gives 2.
    for (int i = 1; i < m && s[i] != 0; ++i) a = s[i];
  }
  if (a == c) return 1.0;
  double cx = 0.0, cy = 0.0, radius = 0.0;
  if (CircumCircle(points[a], points[b], points[c], kOfuZero, cx, cy, radius) == 0) radius = 0.0;
  const OfuVector3& pa = points[a];
  const OfuVector3& pb = points[b];
  const OfuVector3& pc = points[c];
  // Positive only where the boundary turns left at b, a convex corner when it runs
  // counter-clockwise: (0, 0), (1, 0), (1, 1) gives 1.
  if ((pc.x - pb.x) * (pa.y - pb.y) - (pc.y - pb.y) * (pa.x - pb.x) <= kOfuZero) return 0.0;
  OfuMatrix3x3 barycentric;
  if (BarycentricMatrix(pa, pb, pc, barycentric) == 0) return 0.0;
  for (int i = 0; i < m; ++i) {
    const int corner = s[i];
    if (corner == a || corner == b || corner == c) continue;
    if (R3idBarycentricOutside(points[corner].x, points[corner].y, barycentric, -kOfuZero) == 0) return 0.0;
  }
  return radius;
}

int ClipEars(const OfuVector3* points, std::vector<int>& s, std::vector<int>& out) {
  int m = static_cast<int>(s.size());
  if (m < 3) return 0;
  std::vector<double> rating(static_cast<std::size_t>(m));
  for (int p = 0; p < m; ++p) rating[p] = EarQuality(points, s, m, p);
  const std::size_t start = out.size();
  for (int round = static_cast<int>(s.size()); round > 0; --round) {
    int best = -1;
    for (int p = 0; p < m; ++p) {
      if (rating[p] > kOfuZero && (best < 0 || rating[p] < rating[best])) best = p;
    }
    if (best < 0) break;
    int prev = best == 0 ? m - 1 : best - 1;
    int next = best == m - 1 ? 0 : best + 1;
    out.insert(out.end(), {s[prev], s[best], s[next]});
    s.erase(s.begin() + best);
    rating.erase(rating.begin() + best);
    --m;
    // Positions behind the erased one move down: with five corners and best = 0, prev goes from 4
    // to 3 and next from 1 to 0. Only these two ears have new neighbours, so only they are rated
    // again; with two corners left both get 0 and the loop ends.
    if (prev > best) --prev;
    if (next > best) --next;
    rating[prev] = EarQuality(points, s, m, prev);
    rating[next] = EarQuality(points, s, m, next);
  }
  return static_cast<int>(out.size() - start);
}

namespace {

// The corner sequence with corners that fall into an already marked block
// of the grid replaced by the corner that marked it, and runs collapsed.
std::vector<int> merged_sequence(const COfuArray<OfuVector3>& points) {
  const int n = points.GetSize();
  double minX = points[0].x, maxX = points[0].x, minY = points[0].y, maxY = points[0].y;
  for (int j = 1; j < n; ++j) {
    minX = std::min(minX, points[j].x);
    maxX = std::max(maxX, points[j].x);
    minY = std::min(minY, points[j].y);
    maxY = std::max(maxY, points[j].y);
  }
  constexpr int kLast = kMergeGridSize - 1;
  // A polygon without extent along an axis keeps every corner in cell 0
  // along it.
  const double sx = maxX > minX ? kLast / (maxX - minX) : 0.0;
  const double sy = maxY > minY ? kLast / (maxY - minY) : 0.0;
  const auto cell_of = [](double offset, double scale) {
    const double cell = offset * scale;
    return cell >= 0.0 ? static_cast<int>(std::min(cell, static_cast<double>(kLast))) : 0;
  };
  std::vector<int> grid(static_cast<std::size_t>(kMergeGridSize * kMergeGridSize), -1);
  std::vector<int> sequence;
  int last = -1;
  for (int j = 0; j < n; ++j) {
    const int cx = cell_of(points[j].x - minX, sx);
    const int cy = cell_of(points[j].y - minY, sy);
    // An unmarked cell claims itself and its lower neighbours, overwriting earlier marks. After
    // corner 0 in cell (5, 5), a corner in (4, 5) is replaced by 0, while one in (6, 5) is kept
    // and takes (5, 5) over.
    if (grid[cx * kMergeGridSize + cy] == -1) {
      for (int a = std::max(cx - 1, 0); a <= cx; ++a) {
        for (int b = std::max(cy - 1, 0); b <= cy; ++b) grid[a * kMergeGridSize + b] = j;
      }
    }
    const int c = grid[cx * kMergeGridSize + cy];
    if (c != last) {
      sequence.push_back(c);
      last = c;
    }
  }
  return sequence;
}

}  // namespace

void TriangulateFlatPolygon(const COfuArray<OfuVector3>& points, COfuArray<int>& triangles, int merge) {
  const int n = points.GetSize();
  if (n < 3) return;
  std::vector<int> sequence;
  if (merge != 0) {
    sequence = merged_sequence(points);
  } else {
    sequence.resize(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) sequence[i] = i;
  }
  std::vector<int> out;
  out.reserve(static_cast<std::size_t>(3 * (n - 2)));
  const int written = ClipEars(points.GetData(), sequence, out);
  // Sized even when nothing was cut, so a polygon that merging shrank below three corners empties
  // the output, unlike the early return above.
  triangles.SetSize(written, -1);
  for (int i = 0; i < written && i < triangles.GetSize(); ++i) triangles[i] = out[i];
}

}  // namespace o3du
