/*
 * Builds a triangulation by inserting one point at a time into a rectangle of two triangles.
 * InitRectangle must run first, as AddPoint finds nothing to split in an empty triangulation.
 * AddPoint locates the holding triangle by a walk over neighbour links, with a full scan as
 * fallback, splits it, and lets Legalize flip edges until the new vertex lies in no neighbouring
 * circumcircle. All of this relies on corners running counter-clockwise and on neighbour k lying
 * across the edge opposite corner k. A grid of remembered triangles only chooses where walks
 * start.
 */
#include "lib3d/mesh/o3du_delauney.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {

// Centre (x, y) as an offset from the origin corner (ox, oy).
struct Circle {
  double ox, oy;
  double x, y;
  // Kept squared, so that the circle test compares squared distances and needs no root.
  double radius2;
};

// The thresholds are absolute: the triangulator is fed coordinates of
// order 1. The centre is solved with p0 as the origin (the same equations
// shifted), so that points far from (0, 0) keep their precision.
bool circumcircle(double x0, double y0, double x1, double y1, double x2, double y2, Circle& out) {
  // The determinant is twice the triangle's area up to sign; a sliver near zero has no usable
  // centre, and the caller then leaves its edge alone.
  if (std::fabs((y1 - y0) * (x2 - x1) - (y2 - y1) * (x1 - x0)) < 1e-6) return false;
  const double u1 = x1 - x0, v1 = y1 - y0, u2 = x2 - x0, v2 = y2 - y0;
  const double a1 = 2.0 * u1, b1 = 2.0 * v1;
  const double c1 = -(u1 * u1 + v1 * v1);
  const double a2 = 2.0 * (u2 - u1), b2 = 2.0 * (v2 - v1);
  const double c2 = u1 * u1 - u2 * u2 + v1 * v1 - v2 * v2;
  const double d = a1 * b2 - a2 * b1;
  if (std::fabs(d) < 1e-6) return false;
  out.ox = x0;
  out.oy = y0;
  // Cramer's rule on the two perpendicular bisectors. For (0, 0), (2, 0), (0, 2): d = 16, the
  // centre is (1, 1) and radius2 is 2.
  out.x = (b1 * c2 - b2 * c1) / d;
  out.y = (c1 * a2 - c2 * a1) / d;
  out.radius2 = out.x * out.x + out.y * out.y;
  return true;
}

// Reserves geometrically, so that growing one entry at a time stays cheap.
template <class T>
void make_room(std::vector<T>& v, std::size_t size) {
  if (v.capacity() < size) v.reserve(std::max(size, 2 * v.capacity()));
}

// Cyclic successors of corner k: the edge opposite k runs from kNext[k] to kAfter[k],
// counter-clockwise.
constexpr int kNext[3] = {1, 2, 0};
constexpr int kAfter[3] = {2, 0, 1};

}  // namespace

CO3duDelauney::CO3duDelauney() { Reset(); }

CO3duDelauney::~CO3duDelauney() = default;

void CO3duDelauney::Reset() {
  m_x.clear();
  m_y.clear();
  m_triangles.clear();
  m_stack.clear();
  m_lastTriangle = 0;
  m_cells.clear();
  m_cellsPerSide = 0;
  // Counts the four rectangle corners too, so the first grid is built on the 60th inserted point.
  m_rebuildAt = 64;
}

void CO3duDelauney::InitRectangle(double width, double height) {
  Reset();
  m_x = {0.0, width, width, 0.0};
  m_y = {0.0, 0.0, height, height};
  // Both run counter-clockwise when width and height are positive; the side tests of Contains and
  // WalkTo depend on it.
  m_triangles.push_back({{0, 1, 3}, {-1, -1, -1}});
  m_triangles.push_back({{1, 2, 3}, {-1, -1, -1}});
  LinkTriangles(0, 1);
}

int CO3duDelauney::GetVertex(int index, double& x, double& y) const {
  if (index < 0 || index >= GetVertexCount()) return 0;
  x = m_x[static_cast<std::size_t>(index)];
  y = m_y[static_cast<std::size_t>(index)];
  return 1;
}

int CO3duDelauney::GetVertex(int index, OfuVector2& out) const { return GetVertex(index, out.x, out.y); }

int CO3duDelauney::GetTriangle(int index, int& c0, int& c1, int& c2) const {
  if (index < 0 || index >= GetTriangleCount()) return 0;
  const Triangle& t = m_triangles[static_cast<std::size_t>(index)];
  c0 = t.corner[0];
  c1 = t.corner[1];
  c2 = t.corner[2];
  return 1;
}

int CO3duDelauney::GetNeighbor(int index, int corner) const {
  if (index < 0 || index >= GetTriangleCount() || corner < 0 || corner > 2) return -1;
  return m_triangles[static_cast<std::size_t>(index)].neighbor[corner];
}

// True when the point is on or left of all three directed edges. The border counts as inside, so a
// point on a shared edge is held by both triangles.
bool CO3duDelauney::Contains(int t, double x, double y) const {
  const Triangle& tri = m_triangles[static_cast<std::size_t>(t)];
  for (int k = 0; k < 3; ++k) {
    const auto a = static_cast<std::size_t>(tri.corner[k]);
    const auto b = static_cast<std::size_t>(tri.corner[kNext[k]]);
    if ((m_x[b] - m_x[a]) * (y - m_y[a]) - (x - m_x[a]) * (m_y[b] - m_y[a]) < 0.0) return false;
  }
  return true;
}

// Walks from the last touched triangle towards the point. Returns a
// triangle only when the point lies clearly inside it, so that no other
// triangle can hold it and the answer equals the first in index order.
int CO3duDelauney::WalkTo(double x, double y) const {
  const int count = GetTriangleCount();
  int t = StartNear(x, y);
  if (t < 0 || t >= count) t = 0;
  // The step limit ends a walk that rounding sends in circles; FindTriangle then falls back to its
  // scan.
  for (int steps = 0; steps <= count; ++steps) {
    const Triangle& tri = m_triangles[static_cast<std::size_t>(t)];
    int across = -1;
    bool clear = true;
    for (int k = 0; k < 3 && across < 0; ++k) {
      const auto a = static_cast<std::size_t>(tri.corner[kNext[k]]);
      const auto b = static_cast<std::size_t>(tri.corner[kAfter[k]]);
      const double ex = m_x[b] - m_x[a], ey = m_y[b] - m_y[a];
      const double px = x - m_x[a], py = y - m_y[a];
      const double cross = ex * py - px * ey;
      // A negative cross product puts the point beyond the edge opposite corner k, so the walk
      // goes on to neighbour k. The bound below scales with both vector lengths, which makes it a
      // limit on the sine of the angle, independent of triangle size.
      if (cross < 0.0) {
        across = k;
      } else if (cross <= 1e-10 * std::sqrt((ex * ex + ey * ey) * (px * px + py * py))) {
        clear = false;
      }
    }
    if (across < 0) return clear ? t : -1;
    t = tri.neighbor[across];
    if (t < 0) return -1;
  }
  return -1;
}

int CO3duDelauney::FindTriangle(double x, double y) const {
  if (m_triangles.empty()) return -1;
  const int walked = WalkTo(x, y);
  if (walked >= 0) return walked;
  // On an edge, at a corner or after a failed walk: the first triangle in
  // index order decides, so points on shared edges go to the lower number.
  for (int t = 0; t < GetTriangleCount(); ++t) {
    if (Contains(t, x, y)) return t;
  }
  return -1;
}

// Records two triangles as neighbours of each other if they share exactly two corners; otherwise
// changes nothing and returns 0. For (0, 1, 3) and (1, 2, 3) the shared slots are 1 + 2 = 3 in the
// first and 0 + 2 = 2 in the second, so the links go to slots 0 and 1.
int CO3duDelauney::LinkTriangles(int a, int b) {
  const int count = GetTriangleCount();
  if (a == b || a < 0 || b < 0 || a >= count || b >= count) return 0;
  Triangle& ta = m_triangles[static_cast<std::size_t>(a)];
  Triangle& tb = m_triangles[static_cast<std::size_t>(b)];
  int sharedA = 0, sharedB = 0, shared = 0;
  for (int j = 0; j < 3; ++j) {
    for (int k = 0; k < 3; ++k) {
      if (ta.corner[j] == tb.corner[k]) {
        sharedA += j;
        sharedB += k;
        ++shared;
      }
    }
  }
  if (shared != 2) return 0;
  // The corners 0 + 1 + 2 = 3: the free slot is 3 less the shared ones.
  ta.neighbor[3 - sharedA] = b;
  tb.neighbor[3 - sharedB] = a;
  return 1;
}

// Replaces the edge shared by s and o with the other diagonal of their quadrilateral, reusing both
// slots so that no index changes. With p and q opposite the old edge s1–s2, s becomes (q, p, s1)
// and o becomes (p, q, s2), both still counter-clockwise.
int CO3duDelauney::FlipEdge(int s, int o) {
  Triangle& ts = m_triangles[static_cast<std::size_t>(s)];
  Triangle& to = m_triangles[static_cast<std::size_t>(o)];
  int a = -1, b = -1;
  for (int i = 0; i < 3 && a < 0; ++i) {
    for (int j = 0; j < 3; ++j) {
      if (ts.neighbor[i] == o && to.neighbor[j] == s) {
        a = i;
        b = j;
        break;
      }
    }
  }
  if (a < 0) return 0;
  const int p = ts.corner[a], q = to.corner[b];
  const int s1 = ts.corner[kNext[a]], s2 = ts.corner[kAfter[a]];
  // The four outer neighbours must be read before the slots are overwritten. Those across p–s1 and
  // s1–q (m2, k1) end up beside s, those across s2–p and q–s2 (m1, k2) beside o.
  const int m1 = ts.neighbor[kNext[a]], m2 = ts.neighbor[kAfter[a]];
  const int k1 = to.neighbor[kNext[b]], k2 = to.neighbor[kAfter[b]];
  ts = {{q, p, s1}, {-1, -1, -1}};
  to = {{p, q, s2}, {-1, -1, -1}};
  LinkTriangles(s, o);
  if (m2 >= 0) LinkTriangles(s, m2);
  if (k1 >= 0) LinkTriangles(s, k1);
  if (m1 >= 0) LinkTriangles(o, m1);
  if (k2 >= 0) LinkTriangles(o, k2);
  return 1;
}

// Each triangle on the stack has the new vertex as a corner, so only the edge opposite it can need
// a flip; neighbours that also hold the vertex are skipped.
void CO3duDelauney::Legalize(int vertex) {
  const double x = m_x[static_cast<std::size_t>(vertex)];
  const double y = m_y[static_cast<std::size_t>(vertex)];
  while (!m_stack.empty()) {
    const int s = m_stack.back();
    m_stack.pop_back();
    for (int k = 0; k < 3; ++k) {
      const int o = m_triangles[static_cast<std::size_t>(s)].neighbor[k];
      if (o < 0) continue;
      const int* c = m_triangles[static_cast<std::size_t>(o)].corner;
      if (c[0] == vertex || c[1] == vertex || c[2] == vertex) continue;
      Circle circle;
      const auto i0 = static_cast<std::size_t>(c[0]), i1 = static_cast<std::size_t>(c[1]),
                 i2 = static_cast<std::size_t>(c[2]);
      if (!circumcircle(m_x[i0], m_y[i0], m_x[i1], m_y[i1], m_x[i2], m_y[i2], circle)) continue;
      const double dx = (x - circle.ox) - circle.x, dy = (y - circle.oy) - circle.y;
      // The comparison is strict, so a vertex exactly on the circle keeps the existing edge. After
      // a flip both triangles hold the vertex and each has a new outer edge to test, so both go
      // back on the stack.
      if (dx * dx + dy * dy < circle.radius2 && FlipEdge(s, o)) {
        m_stack.push_back(s);
        m_stack.push_back(o);
      }
    }
  }
}

int CO3duDelauney::AddPoint(double x, double y) {
  // Every comparison with NaN fails, which would pass the containment test.
  if (!std::isfinite(x) || !std::isfinite(y)) return 0;
  const int t = FindTriangle(x, y);
  if (t < 0) return 0;
  // Every allocation happens before the first change: a flip pushes two
  // entries and there are fewer flips than triangles.
  try {
    make_room(m_x, m_x.size() + 1);
    make_room(m_y, m_y.size() + 1);
    make_room(m_triangles, m_triangles.size() + 2);
    make_room(m_stack, 3 + 2 * (m_triangles.size() + 2));
  } catch (const std::bad_alloc&) {
    return 0;
  }
  const int v = GetVertexCount();
  m_x.push_back(x);
  m_y.push_back(y);

  // A copy is needed, because slot t is reused for the first of the three parts while the old
  // corners and neighbours are still read.
  const Triangle old = m_triangles[static_cast<std::size_t>(t)];
  const int t0 = t;
  const int t1 = GetTriangleCount();
  const int t2 = t1 + 1;
  m_triangles[static_cast<std::size_t>(t0)] = {{old.corner[0], old.corner[1], v}, {-1, -1, -1}};
  m_triangles.push_back({{old.corner[1], old.corner[2], v}, {-1, -1, -1}});
  m_triangles.push_back({{old.corner[2], old.corner[0], v}, {-1, -1, -1}});
  LinkTriangles(t0, t1);
  LinkTriangles(t1, t2);
  LinkTriangles(t2, t0);
  // Old neighbour 2 lay across the edge from corner 0 to corner 1, which t0 now owns; likewise
  // neighbour 0 goes to t1 and neighbour 1 to t2.
  if (old.neighbor[2] >= 0) LinkTriangles(t0, old.neighbor[2]);
  if (old.neighbor[0] >= 0) LinkTriangles(t1, old.neighbor[0]);
  if (old.neighbor[1] >= 0) LinkTriangles(t2, old.neighbor[1]);

  m_stack.clear();
  m_stack.push_back(t0);
  m_stack.push_back(t1);
  m_stack.push_back(t2);
  Legalize(v);
  // Flips rewrite t0 but leave the new vertex among its corners, so it is a close start for a
  // nearby next point.
  m_lastTriangle = t0;
  if (v + 1 >= m_rebuildAt) {
    RebuildCells();
  } else {
    Remember(t0, x, y);
  }
  return 1;
}

// Falls back to the last touched triangle while there is no grid or the cell is still -1. Points
// outside the grid's box use the nearest border cell.
int CO3duDelauney::StartNear(double x, double y) const {
  if (m_cellsPerSide == 0) return m_lastTriangle;
  const int n = m_cellsPerSide;
  const int cx = std::clamp(static_cast<int>((x - m_cellX) / m_cellWidth), 0, n - 1);
  const int cy = std::clamp(static_cast<int>((y - m_cellY) / m_cellHeight), 0, n - 1);
  const int t = m_cells[static_cast<std::size_t>(cy) * n + cx];
  return t >= 0 ? t : m_lastTriangle;
}

void CO3duDelauney::Remember(int triangle, double x, double y) {
  if (m_cellsPerSide == 0 || std::isnan(x) || std::isnan(y)) return;
  const int n = m_cellsPerSide;
  const int cx = std::clamp(static_cast<int>((x - m_cellX) / m_cellWidth), 0, n - 1);
  const int cy = std::clamp(static_cast<int>((y - m_cellY) / m_cellHeight), 0, n - 1);
  // Triangles are never removed, so a stored index stays valid until Reset, even if flips have
  // since moved that triangle.
  m_cells[static_cast<std::size_t>(cy) * n + cx] = triangle;
}

// The walk is only a shortcut: a stale or missing cell costs time, never
// a wrong answer.
void CO3duDelauney::RebuildCells() {
  const int count = GetVertexCount();
  // Set before anything can fail, so that a failed allocation is retried only after the vertices
  // double again.
  m_rebuildAt = 2 * count;
  if (count <= 4) return;
  double minX = m_x[4], maxX = m_x[4], minY = m_y[4], maxY = m_y[4];
  // Vertices 0 to 3 are left out: a rectangle much larger than the points would stretch the box
  // and crowd them into a few cells.
  for (std::size_t v = 5; v < m_x.size(); ++v) {
    minX = std::min(minX, m_x[v]);
    maxX = std::max(maxX, m_x[v]);
    minY = std::min(minY, m_y[v]);
    maxY = std::max(maxY, m_y[v]);
  }
  // About four vertices per cell: 64 vertices give a grid of 4 by 4.
  const int n = std::max(1, static_cast<int>(std::sqrt(count / 4.0)));
  try {
    m_cells.assign(static_cast<std::size_t>(n) * n, -1);
  } catch (const std::bad_alloc&) {
    m_cells.clear();
    m_cellsPerSide = 0;
    return;
  }
  m_cellsPerSide = n;
  m_cellX = minX;
  m_cellY = minY;
  m_cellWidth = maxX > minX ? (maxX - minX) / n : 1.0;
  m_cellHeight = maxY > minY ? (maxY - minY) / n : 1.0;
  // Seeds the cells by triangle centroid; where several fall into one cell the highest index
  // stays.
  for (int t = 0; t < GetTriangleCount(); ++t) {
    const int* c = m_triangles[static_cast<std::size_t>(t)].corner;
    double cx = 0.0, cy = 0.0;
    for (int k = 0; k < 3; ++k) {
      cx += m_x[static_cast<std::size_t>(c[k])] / 3.0;
      cy += m_y[static_cast<std::size_t>(c[k])] / 3.0;
    }
    Remember(t, cx, cy);
  }
}
