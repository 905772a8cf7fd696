// Bowyer-Watson insertion. The triangle list keeps the order of creation
// (removals close up, new triangles go to the end), so triangles live in a
// pool indexed by creation and the live ones, in pool order, are the list.
// The cavity of a point is found by walking to the triangle that holds it
// and spreading through neighbours whose circumcircle holds it; once a step
// leaves the mesh irregular (a skipped flat triangle, a pinched or open
// cavity boundary) the neighbours can no longer be trusted and every later
// point scans all live triangles instead. Both give the same cavity.
#include "lib3d/convert/delaunay_insertion.h"

#include "lib3d/convert/ear_clipping.h"
#include "lib3d/convert/hole_triangulation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace o3du {

void DirectedEdges::Seal() { std::sort(m_keys.begin(), m_keys.end()); }

bool DirectedEdges::Has(int from, int to) const { return std::binary_search(m_keys.begin(), m_keys.end(), Key(from, to)); }

namespace {

struct Triangle {
  int v[3];
  int neighbour[3];  // across v[i] -> v[i + 1]; -1 none
  double cx, cy, radius;
  bool hasCircle;
  bool alive;
  int stamp;  // the last point whose cavity search visited it
};

double cross(const OfuVector2& o, const OfuVector2& a, const OfuVector2& b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

class Insertion {
 public:
  Insertion(std::vector<OfuVector2>& points, int l, double tolerance)
      : m_p(points), m_l(l), m_tolerance(tolerance), m_successor(static_cast<std::size_t>(l + 3), 0),
        m_outside(static_cast<std::size_t>(l + 3), -1) {}

  void Start() { NewTriangle(m_l, m_l + 1, m_l + 2, {-1, -1, -1}); }

  // -1 when point k can be inserted (m_bad then holds its cavity in list
  // order); otherwise the corner it coincides with.
  int FindCavity(int k);
  // Replaces the cavity by a fan from k; false when there was none.
  bool Insert(int k);
  int Output(std::vector<int>& triangles, DirectedEdges& edges) const;

 private:
  int NewTriangle(int a, int b, int c, std::array<int, 3> neighbours);
  double Excess(const Triangle& t, int k) const {
    return std::hypot(m_p[k].x - t.cx, m_p[k].y - t.cy) - t.radius;
  }
  bool IsBad(const Triangle& t, int k) const { return t.hasCircle && Excess(t, k) < m_tolerance; }
  int Locate(int k) const;
  void ScanCavity(int k);
  bool SpreadCavity(int k);
  void LinkOutside(int outside, int from, int to, int inside);

  std::vector<OfuVector2>& m_p;
  const int m_l;
  const double m_tolerance;
  std::vector<Triangle> m_pool;
  std::vector<int> m_bad;
  std::vector<int> m_successor;
  std::vector<int> m_outside;
  bool m_regular = true;
  int m_last = 0;
};

int Insertion::NewTriangle(int a, int b, int c, std::array<int, 3> neighbours) {
  Triangle t{{a, b, c}, {neighbours[0], neighbours[1], neighbours[2]}, 0, 0, 0, false, true, -1};
  t.hasCircle = CircumCircle(m_p[a], m_p[b], m_p[c], m_tolerance, t.cx, t.cy, t.radius) != 0;
  m_pool.push_back(t);
  m_last = static_cast<int>(m_pool.size()) - 1;
  return m_last;
}

int Insertion::Locate(int k) const {
  int t = m_last;
  if (t < 0 || !m_pool[t].alive) return -1;
  const OfuVector2& p = m_p[k];
  for (std::size_t steps = 0; steps <= m_pool.size(); ++steps) {
    const Triangle& tri = m_pool[t];
    int next = -2;
    for (int i = 0; i < 3; ++i) {
      if (cross(m_p[tri.v[i]], m_p[tri.v[(i + 1) % 3]], p) < 0.0) {
        next = tri.neighbour[i];
        break;
      }
    }
    if (next == -2) return t;
    if (next < 0 || !m_pool[next].alive) return -1;
    t = next;
  }
  return -1;
}

void Insertion::ScanCavity(int k) {
  m_bad.clear();
  for (int t = 0; t < static_cast<int>(m_pool.size()); ++t) {
    if (m_pool[t].alive && IsBad(m_pool[t], k)) m_bad.push_back(t);
  }
}

bool Insertion::SpreadCavity(int k) {
  m_bad.clear();
  const int start = Locate(k);
  if (start < 0 || !IsBad(m_pool[start], k)) return false;
  m_pool[start].stamp = k;
  m_bad.push_back(start);
  for (std::size_t i = 0; i < m_bad.size(); ++i) {
    const Triangle& t = m_pool[m_bad[i]];
    for (int n : t.neighbour) {
      if (n < 0 || m_pool[n].stamp == k || !m_pool[n].alive) continue;
      m_pool[n].stamp = k;
      if (IsBad(m_pool[n], k)) m_bad.push_back(n);
    }
  }
  std::sort(m_bad.begin(), m_bad.end());
  return true;
}

int Insertion::FindCavity(int k) {
  if (!m_regular || !SpreadCavity(k)) ScanCavity(k);
  for (int t : m_bad) {
    const Triangle& tri = m_pool[t];
    if (std::fabs(Excess(tri, k)) >= m_tolerance) continue;
    for (int c : tri.v) {
      if (std::hypot(m_p[k].x - m_p[c].x, m_p[k].y - m_p[c].y) < m_tolerance) return c;
    }
  }
  return -1;
}

void Insertion::LinkOutside(int outside, int from, int to, int inside) {
  if (outside < 0) return;
  Triangle& t = m_pool[outside];
  for (int i = 0; i < 3; ++i) {
    if (t.v[i] == to && t.v[(i + 1) % 3] == from) t.neighbour[i] = inside;
  }
}

bool Insertion::Insert(int k) {
  if (m_bad.empty()) return false;
  // Directed edges of the cavity; an edge whose reverse is not among them
  // lies on its boundary.
  std::vector<std::uint64_t> inner;
  inner.reserve(3 * m_bad.size());
  const auto key = [](int a, int b) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(a)) << 32) | static_cast<std::uint32_t>(b);
  };
  for (int t : m_bad) {
    for (int i = 0; i < 3; ++i) inner.push_back(key(m_pool[t].v[i], m_pool[t].v[(i + 1) % 3]));
  }
  std::sort(inner.begin(), inner.end());
  std::vector<int> touched;
  std::size_t boundary = 0;
  for (int t : m_bad) {
    const Triangle& tri = m_pool[t];
    for (int i = 0; i < 3; ++i) {
      const int a = tri.v[i];
      const int b = tri.v[(i + 1) % 3];
      if (std::binary_search(inner.begin(), inner.end(), key(b, a))) continue;
      ++boundary;
      m_successor[a] = b;
      m_outside[a] = tri.neighbour[i];
      touched.push_back(a);
    }
  }
  for (int t : m_bad) m_pool[t].alive = false;

  const int steps = static_cast<int>(m_bad.size()) + 2;
  if (boundary != static_cast<std::size_t>(steps)) m_regular = false;
  const int start = m_pool[m_bad.back()].v[0];
  int cur = start;
  int first = -1, previous = -1;
  for (int step = 0; step < steps; ++step) {
    const int nxt = m_successor[cur];
    const double c = cross(m_p[k], m_p[cur], m_p[nxt]);
    if (std::fabs(c) < m_tolerance) {
      m_regular = false;
    } else if (c > 0.0) {
      const int made = NewTriangle(k, cur, nxt, {previous, m_regular ? m_outside[cur] : -1, -1});
      if (m_regular) {
        LinkOutside(m_outside[cur], cur, nxt, made);
        if (previous >= 0) m_pool[previous].neighbour[2] = made;
      }
      if (first < 0) first = made;
      previous = made;
    } else {
      NewTriangle(k, nxt, cur, {-1, -1, -1});
      m_regular = false;
    }
    cur = nxt;
  }
  if (cur != start || first < 0) m_regular = false;
  if (m_regular) {
    m_pool[previous].neighbour[2] = first;
    m_pool[first].neighbour[0] = previous;
  }
  // Only the entries this point set are cleared.
  for (int a : touched) {
    m_successor[a] = 0;
    m_outside[a] = -1;
  }
  return true;
}

int Insertion::Output(std::vector<int>& triangles, DirectedEdges& edges) const {
  triangles.clear();
  edges.Clear();
  for (const Triangle& t : m_pool) {
    if (!t.alive || t.v[0] >= m_l || t.v[1] >= m_l || t.v[2] >= m_l) continue;
    triangles.insert(triangles.end(), {t.v[0], t.v[1], t.v[2]});
    for (int i = 0; i < 3; ++i) edges.Add(t.v[i], t.v[(i + 1) % 3]);
  }
  edges.Seal();
  return static_cast<int>(triangles.size());
}

}  // namespace

int DelaunayInsertion(const std::vector<OfuVector2>& points, int l, DirectedEdges& edges, std::vector<int>& triangles,
                      std::vector<int>& notInserted, double tolerance) {
  triangles.clear();
  edges.Clear();
  if (l < 3 || static_cast<int>(points.size()) < l) return 0;
  notInserted.assign(static_cast<std::size_t>(l), 0);

  const auto [minX, maxX, minY, maxY] = BoundsOf(points.data(), l);
  const double cx = (minX + maxX) / 2, cy = (minY + maxY) / 2;
  const double big = 100 * std::hypot(maxX - minX, maxY - minY);
  const double side = big * std::numbers::sqrt3;
  std::vector<OfuVector2> working(points.begin(), points.begin() + l);
  working.emplace_back(cx - side, cy - big);
  working.emplace_back(cx + side, cy - big);
  working.emplace_back(cx, cy + side);

  Insertion insertion(working, l, tolerance);
  insertion.Start();
  for (int k = 0; k < l; ++k) {
    // A point that meets an inserted corner, or that no circumcircle holds
    // (all points in one place), is left out.
    if (insertion.FindCavity(k) >= 0 || !insertion.Insert(k)) notInserted[k] = 1;
  }
  return insertion.Output(triangles, edges);
}

}  // namespace o3du
