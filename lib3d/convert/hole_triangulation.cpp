/*
 * Fills a polygon with holes by working in the outline's plane. TriangulateHolePolygon maps the
 * loops to 2D, hands them to ConformingTriangulation and maps the points back. That function
 * alternates between triangulating all points and splitting loop edges absent from the result,
 * until nothing is left to split or the point limit is passed, and then filters the triangles by
 * centroid. Added points go at the end, so input corners keep their numbers throughout.
 */
#include "lib3d/convert/hole_triangulation.h"

#include "lib3d/convert/delaunay_insertion.h"
#include "lib3d/convert/loop_index.h"
#include "lib3d/math/ofu_vector_math.h"

#include <cmath>
#include <numbers>

namespace o3du {

// Adds up the signed angles under which q sees the edges: about 2 pi either way inside a simple
// loop and about 0 outside, so pi separates the two. From the centre of a square each edge adds
// pi/2.
int PointInLoop(const OfuVector2& q, const OfuVector2* loop, int n, double tolerance) {
  if (loop == nullptr || n < 3) return 0;
  double sum = 0.0;
  for (int i = 0; i < n; ++i) {
    const OfuVector2& from = loop[i];
    const OfuVector2& to = loop[i + 1 < n ? i + 1 : 0];
    double ax = from.x - q.x, ay = from.y - q.y;
    double bx = to.x - q.x, by = to.y - q.y;
    const double cr = ax * by - ay * bx;
    const double dt = ax * bx + ay * by;
    if (cr != 0.0 || dt != 0.0) sum += static_cast<float>(std::atan2(cr, dt));
    if (std::fabs(cr) < tolerance) {
      const double la = std::hypot(ax, ay), lb = std::hypot(bx, by);
      if (la < kOfuZero || lb < kOfuZero) return 3;
      // A cosine near -1 means the ends lie on opposite sides of q: for q = (1,0) and the edge
      // (0,0) to (2,0) it is -1, but for q = (3,0) on the same line it is +1. The corner test
      // comes first because this divides by both lengths.
      if ((ax * bx + ay * by) / (la * lb) < -1.0 + tolerance) return 2;
    }
  }
  return std::fabs(sum) > std::numbers::pi ? 1 : 0;
}

namespace {

// The loops as rings of point numbers: next[i] follows i round its loop.
struct Loops {
  std::vector<int> heads;
  std::vector<int> next;
  std::vector<int> starts;  // first input corner of each loop
};

// Sizes {4, 3} give starts and heads 0, 4 and next 1, 2, 3, 0, 5, 6, 4. An empty loop gets head -1
// but keeps its place, so loop numbers still match.
Loops make_loops(const std::vector<int>& sizes) {
  Loops loops;
  int first = 0;
  for (int size : sizes) {
    loops.starts.push_back(first);
    loops.heads.push_back(size > 0 ? first : -1);
    for (int i = 0; i < size; ++i) loops.next.push_back(i + 1 < size ? first + i + 1 : first);
    first += size;
  }
  return loops;
}

// Adds the midpoint of every loop edge that the triangulation lacks;
// answers whether it added any.
bool add_missing_midpoints(Loops& loops, std::vector<OfuVector2>& points, const DirectedEdges& edges,
                           const std::vector<int>& notInserted, double tolerance) {
  bool added = false;
  for (int head : loops.heads) {
    if (head < 0) continue;
    int a = head;
    do {
      const int b = loops.next[a];
      const bool inserted = notInserted[a] == 0 && notInserted[b] == 0;
      if (inserted && !edges.Has(a, b) &&
          std::hypot(points[b].x - points[a].x, points[b].y - points[a].y) > tolerance) {
        const int m = static_cast<int>(points.size());
        points.emplace_back((points[a].x + points[b].x) / 2, (points[a].y + points[b].y) / 2);
        // next holds one entry per point, so the pushed entry is that of m: a to b becomes a to m
        // to b.
        loops.next.push_back(b);
        loops.next[a] = m;
        added = true;
      }
      // Steps past m; the two halves are checked after the next triangulation.
      a = b;
    } while (a != head);
  }
  return added;
}

// Inside the outline (or on it) and outside every hole, not on one either.
bool keeps(const OfuVector2& centroid, const std::vector<LoopIndex>& loops) {
  for (std::size_t i = 0; i < loops.size(); ++i) {
    // A hole with fewer than three corners answers 0 for any point and so removes nothing.
    const int where = loops[i].Classify(centroid);
    if (i == 0 ? where == 0 : where != 0) return false;
  }
  return true;
}

}  // namespace

int ConformingTriangulation(const std::vector<OfuVector2>& planePoints, const std::vector<int>& loopSizes,
                            std::vector<OfuVector2>& pointsOut, int pointCapacity, std::vector<int>& trianglesOut,
                            int intCapacity) {
  constexpr double kTolerance = kOfuZero;
  std::vector<OfuVector2> points(planePoints);
  Loops loops = make_loops(loopSizes);
  DirectedEdges edges;
  std::vector<int> triangles;
  std::vector<int> notInserted;
  while (static_cast<int>(points.size()) <= pointCapacity) {
    notInserted.clear();
    DelaunayInsertion(points, static_cast<int>(points.size()), edges, triangles, notInserted, kTolerance);
    if (notInserted.size() != points.size()) notInserted.assign(points.size(), 0);
    if (!add_missing_midpoints(loops, points, edges, notInserted, kTolerance)) break;
  }
  // Tells running out of room apart from the break above.
  if (static_cast<int>(points.size()) > pointCapacity) return 0;

  std::vector<LoopIndex> inputLoops;
  // Midpoints lie on the input edges, so the input loops bound the same area with fewer edges to
  // test. The indexes point into planePoints, which must stay unchanged while they are used.
  for (std::size_t i = 0; i < loopSizes.size(); ++i) {
    inputLoops.emplace_back(planePoints.data() + loops.starts[i], loopSizes[i], kTolerance);
  }
  trianglesOut.clear();
  for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
    const OfuVector2& a = points[triangles[t]];
    const OfuVector2& b = points[triangles[t + 1]];
    const OfuVector2& c = points[triangles[t + 2]];
    const OfuVector2 centroid((a.x + b.x + c.x) / 3, (a.y + b.y + c.y) / 3);
    if (!keeps(centroid, inputLoops)) continue;
    trianglesOut.insert(trianglesOut.end(), {triangles[t], triangles[t + 1], triangles[t + 2]});
    // Filling the buffer exactly also fails: with room for 36 ints, the twelfth kept triangle ends
    // the call.
    if (static_cast<int>(trianglesOut.size()) >= intCapacity) return 0;
  }
  pointsOut = points;
  return static_cast<int>(trianglesOut.size());
}

int TriangulateHolePolygon(const COfuHolePolygon* polygon, COfuArray<OfuVector3>& points, COfuArray<int>& triangles,
                           int /*merge*/) {
  if (polygon == nullptr) return 0;
  const COfuArray<OfuVector3>& outline = polygon->m_points;
  std::vector<int> sizes{outline.GetSize()};
  for (int h = 0; h < polygon->m_holes.GetSize(); ++h) sizes.push_back(polygon->m_holes[h].m_points.GetSize());

  OfuVector3 normal;
  if (CalcArrayNormal(outline, outline.GetSize(), normal) == 0) return 0;
  OfuMatrix4x4 frame;
  if (MakePlaneFrame(normal, outline[0], frame) == 0) return 0;
  double inverse[16];
  if (frame.Inverse(inverse) == 0) return 0;

  std::vector<OfuVector2> plane;
  const auto add_loop = [&](const COfuArray<OfuVector3>& loop) {
    for (int i = 0; i < loop.GetSize(); ++i) {
      OfuVector3 p = loop[i];
      frame.TransformPoint(p);
      // z is dropped, so a hole corner off the outline's plane ends up projected onto it.
      plane.emplace_back(p.x, p.y);
    }
  };
  add_loop(outline);
  for (int h = 0; h < polygon->m_holes.GetSize(); ++h) add_loop(polygon->m_holes[h].m_points);

  const long long corners = static_cast<long long>(plane.size());
  // Keeps 36 * n within int: up to 59,652,323 corners pass.
  if (corners > 0x7FFFFFFF / 36) return 0;
  const int n = static_cast<int>(corners);
  std::vector<OfuVector2> result;
  std::vector<int> kept;
  if (ConformingTriangulation(plane, sizes, result, 12 * n, kept, 36 * n) == 0) return 0;

  OfuMatrix4x4 back;
  std::copy(inverse, inverse + 16, back.m);
  const int count = static_cast<int>(result.size());
  points.SetSize(count, -1);
  triangles.SetSize(static_cast<int>(kept.size()), -1);
  if (points.GetSize() != count || triangles.GetSize() != static_cast<int>(kept.size())) {
    // An empty points array is how ConvertSolidHolePolygon recognises failure.
    points.RemoveAll();
    return 0;
  }
  for (int i = 0; i < count; ++i) {
    OfuVector3 p(result[i].x, result[i].y, 0.0);
    back.TransformPoint(p);
    points[i] = p;
  }
  std::copy(kept.begin(), kept.end(), triangles.GetData());
  return 1;
}

}  // namespace o3du
