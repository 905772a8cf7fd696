/*
 * Builds the sides of a prism from two closed loops in which corner i of the bottom belongs to
 * corner i of the top. ClosedLoop closes a loop, and n stays the count of open corners.
 * FillWallStrip writes the filled sides into one set, while FillWallOutline rebuilds a whole list
 * of line sets. Both take their corners from side_vertices, so the two forms agree on vertex
 * order.
 */
#include "lib3d/convert/extrusion_walls.h"

#include "lib3d/convert/plane_texture.h"
#include "lib3d/convert/set_builders.h"
#include "lib3d/math/ofu_vector_math.h"

#include <array>

namespace o3du {

namespace {

// The four corners of side i in the order the set stores them.
std::array<OfuVector3, 4> side_vertices(const COfuArray<OfuVector3>& b, const COfuArray<OfuVector3>& t, int i,
                                        WallKind kind) {
  // With loops counter-clockwise about the bottom-to-top axis this order faces outwards: B0
  // (0,0,0), B1 (1,0,0) and T0 (0,0,1) give a first triangle T0, B0, T1 with normal (0,-1,0),
  // while the solid lies towards +y. Swapping bottom and top turns the side round for a hole.
  if (kind == WallKind::kOuter) return {t[i], b[i], t[i + 1], b[i + 1]};
  return {b[i], t[i], b[i + 1], t[i + 1]};
}

OfuVector3 unit_cross(const OfuVector3& from, const OfuVector3& a, const OfuVector3& via, const OfuVector3& b) {
  // (a - from) × (b - via)
  OfuVector3 u, v, out;
  SubtractOfuVector3(u, a, from);
  SubtractOfuVector3(v, b, via);
  UnitCrossOfuVector3(u, v, out);
  return out;
}

}  // namespace

void FillWallStrip(CO3duTrianglePolys& set, const COfuArray<OfuVector3>& bottom, const COfuArray<OfuVector3>& top,
                   int n, WallKind kind, const COfuGeometry& geometry, const WallTexture& texture) {
  set.m_vertexList.SetSize(4 * n, -1);
  if (set.m_vertexList.GetSize() != 4 * n) return;
  SetSetMaterial(set, geometry);
  const bool textured = geometry.m_textureNo != 0;
  const OfuVector3& dir = texture.direction;
  const bool directed = dir.x != 0.0 || dir.y != 0.0 || dir.z != 0.0;
  for (int i = 0; i < n; ++i) {
    const std::array<OfuVector3, 4> v = side_vertices(bottom, top, i, kind);
    // Newell order round the face: the strip's 0, 1, 3, 2.
    const OfuVector3 ring[4] = {v[0], v[1], v[3], v[2]};
    OfuVector3 normal;
    // A side that yields no normal, such as one collapsed to a point, still needs a defined one
    // for its vertices and its texture frame.
    if (CalcPointsNormal(4, ring, normal) == 0) normal = OfuVector3(0, 0, 1);
    OfuMatrix4x4 frame;
    if (textured) {
      const OfuVector3& origin = texture.origin == WallTextureOrigin::kFirstBottomCorner ? bottom[0]
                                 : texture.origin == WallTextureOrigin::kSideBottomCorner ? bottom[i]
                                                                                          : v[0];
      if (directed) {
        MakePlaneFrameWithX(normal, origin, dir, frame);
      } else {
        MakePlaneFrame(normal, origin, frame);
      }
    }
    for (int j = 0; j < 4; ++j) {
      // Sides share no vertices, so each keeps its flat normal. The strip can run on because a
      // side's last two positions equal the next side's first two: the joining triangles have no
      // area, and four vertices per side keep the winding parity.
      _R3idVertex& vertex = set.m_vertexList[4 * i + j];
      vertex.position = v[j];
      vertex.normal = normal;
      if (textured) SetPlaneTextureCoordinates(vertex, frame, geometry.m_textureWidth, geometry.m_textureHeight);
    }
  }
}

void FillWallOutline(CO3duPolygonList& list, const COfuArray<OfuVector3>& b, const COfuArray<OfuVector3>& t, int n,
                     WallKind kind, const OfuVector3& bottomNormal, const OfuVector3& topNormal,
                     const _OfuMaterial& material) {
  list.RemoveAll();
  list.SetSize(n + 2, -1);
  if (list.GetSize() != n + 2) return;
  for (int i = 0; i < n; ++i) {
    CO3duTrianglePolys& set = list[i];
    set.m_type = O3DU_LINE_LIST;
    set.m_material = material;
    set.m_vertexList.SetSize(4, -1);
    if (set.m_vertexList.GetSize() != 4) return;
    // Vertices 0-1 and 2-3 are the two vertical edges, so an edge between neighbouring sides is
    // drawn twice, once with each side's normals.
    const std::array<OfuVector3, 4> v = side_vertices(b, t, i, kind);
    std::array<OfuVector3, 4> normals;
    if (kind == WallKind::kOuter) {
      // Each corner's normal comes from the two side edges that meet there: on a flat side all
      // four agree, on a twisted one they can differ.
      normals = {unit_cross(t[i], b[i], t[i], t[i + 1]), unit_cross(b[i], b[i + 1], b[i], t[i]),
                 unit_cross(t[i], t[i + 1], b[i + 1], t[i + 1]), unit_cross(t[i + 1], b[i + 1], b[i], b[i + 1])};
    } else {
      normals = {unit_cross(b[i], t[i], b[i], b[i + 1]), unit_cross(t[i], t[i + 1], t[i], b[i]),
                 unit_cross(b[i], b[i + 1], t[i + 1], b[i + 1]), unit_cross(b[i + 1], t[i + 1], t[i], t[i + 1])};
    }
    for (int j = 0; j < 4; ++j) {
      set.m_vertexList[j].position = v[j];
      set.m_vertexList[j].normal = normals[j];
    }
  }
  const auto fill_loop = [&](CO3duTrianglePolys& set, const COfuArray<OfuVector3>& loop, const OfuVector3& normal) {
    set.m_type = O3DU_LINE_STRIP;
    set.m_material = material;
    set.m_vertexList.SetSize(n + 1, -1);
    if (set.m_vertexList.GetSize() != n + 1) return;
    // Reads loop[n], so the loop must already repeat its first point.
    for (int i = 0; i <= n; ++i) {
      set.m_vertexList[i].position = loop[i];
      set.m_vertexList[i].normal = normal;
    }
  };
  fill_loop(list[n], b, bottomNormal);
  fill_loop(list[n + 1], t, topNormal);
}

COfuArray<OfuVector3> ClosedLoop(const COfuArray<OfuVector3>& points) {
  COfuArray<OfuVector3> closed(points);
  if (points.GetSize() > 0) closed.Add(points[0]);
  return closed;
}

void OrientLoops(COfuArray<OfuVector3>& bottom, COfuArray<OfuVector3>& top, const OfuVector3& axis) {
  // OrientPolygon overwrites the normal it is given.
  OfuVector3 forBottom = axis, forTop = axis;
  OrientPolygon(bottom, forBottom);
  OrientPolygon(top, forTop);
}

OfuVector3 OrientLoops(COfuArray<OfuVector3>& bottom, COfuArray<OfuVector3>& top) {
  OfuVector3 c1, c2, axis;
  CalcCentroid(c1, bottom);
  CalcCentroid(c2, top);
  // A bottom centred on (0,0,0) and a top centred on (0,0,5) give the axis (0,0,1).
  SubtractOfuVector3(axis, c2, c1);
  NormalizeXYZ(axis.x, axis.y, axis.z);
  OrientLoops(bottom, top, axis);
  return axis;
}

void LoopNormals(const COfuArray<OfuVector3>& bottom, const COfuArray<OfuVector3>& top, OfuVector3& bottomNormal,
                 OfuVector3& topNormal) {
  // Loops that run the same way round have normals pointing the same way, so one is negated to
  // make the two ends face apart.
  CalcArrayNormal(bottom, bottom.GetSize(), bottomNormal);
  bottomNormal = Negated(bottomNormal);
  CalcArrayNormal(top, top.GetSize(), topNormal);
}

}  // namespace o3du
