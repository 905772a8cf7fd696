// Cutting the line and triangle sets of a primitive by a plane.
#include "lib3d/mesh/o3du_math_primitive.h"

#include "lib3d/math/ofu_vector_math.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

OfuMatrix4x4 inverse_of(const OfuMatrix4x4& m, bool& ok) {
  OfuMatrix4x4 out;
  ok = m.Inverse(out.m) == 1;
  return out;
}

// Everything one cut needs: the plane, its frame (kept side z ≥ 0), the
// primitive's matrix both ways, and the segments the cut leaves on the
// plane (plane-frame coordinates) with their 2D box.
struct Cut {
  OfuPlane plane;
  OfuMatrix4x4 frame;
  OfuMatrix4x4 matrix;
  OfuMatrix4x4 inverse;
  CO3duPoint3List starts;
  CO3duPoint3List ends;
  OfuVector2 boxMax;
  OfuVector2 boxMin;

  OfuVector3 world(const OfuVector3& local) const { return transformed(local, matrix); }
  double height(const OfuVector3& worldPoint) const { return transformed(worldPoint, frame).z; }
  static OfuVector3 transformed(OfuVector3 v, const OfuMatrix4x4& m) {
    m.TransformPoint(v);
    return v;
  }

  // The vertex `from` (a copy of the edge's start, with its normal and
  // colour) moved to where the edge start → end (world) meets the plane,
  // its texture coordinate interpolated along the edge, in local
  // coordinates again.
  _R3idVertex crossing(_R3idVertex vertex, const OfuVector3& start, const OfuVector3& end, const OfuVector2& uvStart,
                       const OfuVector2& uvEnd) const {
    OfuLine line;
    line.point = start;
    SubtractOfuVector3(line.direction, end, start);
    OfuVector3 hit;
    if (!IntersectLinePlane(plane, line, hit, kOfuZero)) {
      // Nearly parallel yet crossing: interpolate the heights instead.
      const double zs = height(start), ze = height(end);
      const double f = zs / (zs - ze);
      hit = OfuVector3(start.x + f * line.direction.x, start.y + f * line.direction.y, start.z + f * line.direction.z);
    }
    const double length = std::sqrt(line.direction.x * line.direction.x + line.direction.y * line.direction.y +
                                    line.direction.z * line.direction.z);
    vertex.texture = uvStart;
    if (length > 0.0) {
      const double f = std::sqrt((hit.x - start.x) * (hit.x - start.x) + (hit.y - start.y) * (hit.y - start.y) +
                                 (hit.z - start.z) * (hit.z - start.z)) /
                       length;
      vertex.texture = OfuVector2(uvStart.x + f * (uvEnd.x - uvStart.x), uvStart.y + f * (uvEnd.y - uvStart.y));
    }
    vertex.position = transformed(hit, inverse);
    return vertex;
  }

  void record(const OfuVector3& startWorld, const OfuVector3& endWorld) {
    const OfuVector3 s = transformed(startWorld, frame), e = transformed(endWorld, frame);
    if (starts.GetSize() == 0) boxMax = boxMin = OfuVector2(s.x, s.y);
    starts.Add(s);
    ends.Add(e);
    for (const OfuVector3* p : {&s, &e}) {
      boxMax = OfuVector2(std::fmax(boxMax.x, p->x), std::fmax(boxMax.y, p->y));
      boxMin = OfuVector2(std::fmin(boxMin.x, p->x), std::fmin(boxMin.y, p->y));
    }
  }

  // Appends what is kept of the segment s–t.
  void line(const _R3idVertex& s, const _R3idVertex& t, CO3duVertexList& out) const {
    const OfuVector3 ws = world(s.position), wt = world(t.position);
    const bool sBelow = height(ws) < 0.0, tBelow = height(wt) < 0.0;
    if (sBelow && tBelow) return;
    if (!sBelow && !tBelow) {
      out.Add(s);
      out.Add(t);
    } else if (sBelow) {
      out.Add(crossing(s, ws, wt, s.texture, t.texture));
      out.Add(t);
    } else {
      out.Add(s);
      out.Add(crossing(s, ws, wt, s.texture, t.texture));
    }
  }

  // Appends what is kept of the triangle drawn as c, b, a, with the same
  // winding, and records the segment it leaves on the plane.
  void triangle(const _R3idVertex& a, const _R3idVertex& b, const _R3idVertex& c, CO3duVertexList& out) {
    const OfuVector3 w[3] = {world(a.position), world(b.position), world(c.position)};
    const double z[3] = {height(w[0]), height(w[1]), height(w[2])};
    if (z[0] >= -kOfuZero && z[1] >= -kOfuZero && z[2] >= -kOfuZero) {
      for (const _R3idVertex* v : {&c, &b, &a}) out.Add(*v);
      return;
    }
    const bool below[3] = {z[0] < 0.0, z[1] < 0.0, z[2] < 0.0};
    if (below[0] && below[1] && below[2]) return;
    const _R3idVertex* v[3] = {&a, &b, &c};
    // Edge k runs from corner k to corner k + 1.
    const auto cut_edge = [&](int k, const _R3idVertex& copyOf) {
      const int e = (k + 1) % 3;
      return crossing(copyOf, w[k], w[e], v[k]->texture, v[e]->texture);
    };
    // The corner that is alone on its side decides which edges are cut.
    const int alone = below[0] != below[1] && below[0] != below[2]   ? 0
                      : below[1] != below[0] && below[1] != below[2] ? 1
                                                                     : 2;
    const int pEdge = alone == 2 ? 1 : 0;
    const int qEdge = alone == 1 ? 1 : 2;
    const _R3idVertex p = cut_edge(pEdge, a);
    const _R3idVertex q = cut_edge(qEdge, b);
    const auto world_of = [this](const _R3idVertex& local) { return world(local.position); };
    record(world_of(p), world_of(q));
    const _R3idVertex* order[6] = {};
    int count = 0;
    if (below[alone]) {
      const _R3idVertex* pieces[3][6] = {{&p, &c, &b, &q, &c, &p}, {&c, &q, &p, &a, &c, &p}, {&a, &q, &b, &b, &q, &p}};
      std::copy(pieces[alone], pieces[alone] + 6, order);
      count = 6;
    } else {
      const _R3idVertex* pieces[3][3] = {{&a, &q, &p}, {&b, &p, &q}, {&c, &p, &q}};
      std::copy(pieces[alone], pieces[alone] + 3, order);
      count = 3;
    }
    for (int i = 0; i < count; ++i) out.Add(*order[i]);
  }
};

void cut_lines(Cut& cut, CO3duTrianglePolys& set) {
  const CO3duVertexList& in = set.m_vertexList;
  const int n = in.GetSize();
  CO3duVertexList out;
  out.SetSize(0, n);
  if (set.m_type == O3DU_LINE_LIST) {
    for (int i = 0; i + 1 < n; i += 2) cut.line(in[i], in[i + 1], out);
  } else {
    for (int i = 0; i + 1 < n; ++i) cut.line(in[i], in[i + 1], out);
  }
  set.m_vertexList = out;
  set.m_type = O3DU_LINE_LIST;
}

void cut_triangles(Cut& cut, CO3duTrianglePolys& set) {
  const CO3duVertexList& in = set.m_vertexList;
  const int n = in.GetSize();
  CO3duVertexList out;
  out.SetSize(0, n);
  switch (set.m_type) {
    case O3DU_TRIANGLE_LIST:
      for (int i = 0; 3 * i + 2 < n; ++i) cut.triangle(in[3 * i + 2], in[3 * i + 1], in[3 * i], out);
      break;
    case O3DU_TRIANGLE_STRIP:
      for (int i = 0; i + 2 < n; ++i) {
        if (i % 2 == 0) {
          cut.triangle(in[i], in[i + 2], in[i + 1], out);
        } else {
          cut.triangle(in[i], in[i + 1], in[i + 2], out);
        }
      }
      break;
    case O3DU_TRIANGLE_FAN:
      for (int i = 0; i + 2 < n; ++i) cut.triangle(in[0], in[i + 1], in[i + 2], out);
      break;
    default: {
      const CO3duVertexIndexList& index = set.m_indexList;
      for (int t = 0; t < index.GetSize(); ++t) {
        const std::uint32_t* k = index[t].index;
        // Indices come with the set; one past the vertices names nothing.
        if (k[0] >= static_cast<std::uint32_t>(n) || k[1] >= static_cast<std::uint32_t>(n) ||
            k[2] >= static_cast<std::uint32_t>(n)) {
          continue;
        }
        cut.triangle(in[static_cast<int>(k[2])], in[static_cast<int>(k[1])], in[static_cast<int>(k[0])], out);
      }
    }
  }
  set.m_vertexList = out;
  set.m_type = O3DU_TRIANGLE_LIST;
}

}  // namespace

OfuPlane PlaneFromThreePoints(const OfuVector3& p0, const OfuVector3& p1, const OfuVector3& p2) {
  OfuVector3 a, b, n;
  SubtractOfuVector3(a, p2, p1);
  SubtractOfuVector3(b, p0, p1);
  CrossOfuVector3(n, a, b);
  NormalizeXYZ(n.x, n.y, n.z);
  return {n.x, n.y, n.z, -(n.x * p0.x + n.y * p0.y + n.z * p0.z)};
}

void CO3duMathPrimitive::CutPrimitiveToPlane(CO3duPrimitive& primitive, const OfuVector3 points[3],
                                             _OfuMaterial material, int textureNo, double textureWidth,
                                             double textureHeight) {
  Cut cut;
  cut.plane = PlaneFromThreePoints(points[0], points[1], points[2]);
  const OfuVector3 normal(cut.plane.a, cut.plane.b, cut.plane.c);
  if (std::fabs(std::sqrt(normal.x * normal.x + normal.y * normal.y + normal.z * normal.z) - 1.0) > 1e-9) return;
  bool invertible = false;
  cut.matrix = primitive.m_matrix;
  cut.inverse = inverse_of(cut.matrix, invertible);
  if (!invertible || !MakePlaneFrame(normal, points[0], cut.frame)) return;

  CO3duPolygonList& sets = primitive.m_polygonList;
  for (int i = 0; i < sets.GetSize(); ++i) {
    switch (sets[i].m_type) {
      case O3DU_LINE_LIST:
      case O3DU_LINE_STRIP: cut_lines(cut, sets[i]); break;
      case O3DU_TRIANGLE_LIST:
      case O3DU_TRIANGLE_STRIP:
      case O3DU_TRIANGLE_FAN:
      case O3DU_INDEXED_TRIANGLES: cut_triangles(cut, sets[i]); break;
      default: break;
    }
  }

  CO3duTrianglePolys cap;
  Make2DEdgeToPolygon(cut.starts, cut.ends, cut.boxMax, cut.boxMin, &cap, material, textureNo, textureWidth,
                      textureHeight);
  if (cap.m_vertexList.GetSize() == 0) return;
  bool framed = false;
  const OfuMatrix4x4 unframe = inverse_of(cut.frame, framed);
  // Normals are covectors: world to local is by the transpose of the
  // matrix's linear part. They point into the removed half.
  const double* m = cut.matrix.m;
  OfuVector3 inward(-(m[0] * normal.x + m[1] * normal.y + m[2] * normal.z),
                    -(m[4] * normal.x + m[5] * normal.y + m[6] * normal.z),
                    -(m[8] * normal.x + m[9] * normal.y + m[10] * normal.z));
  NormalizeXYZ(inward.x, inward.y, inward.z);
  for (int i = 0; i < cap.m_vertexList.GetSize(); ++i) {
    _R3idVertex& v = cap.m_vertexList[i];
    v.position = Cut::transformed(Cut::transformed(v.position, unframe), cut.inverse);
    v.normal = inward;
  }
  sets.Add(cap);
}
