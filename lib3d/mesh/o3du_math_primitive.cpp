// Generated geometry of CO3duMathPrimitive.
#include "lib3d/mesh/o3du_math_primitive.h"

#include "lib3d/math/matrix_builders.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace {

constexpr double kPhi = 1.618033988749895;
constexpr double kH = 0.5;
// Half of kPhi; with kH it gives icosahedron corners whose edges have length 1.
constexpr double kQ = 0.8090169943749475;

// Scales the colour channels only; alpha passes through and nothing is clamped.
OfuColorValue scaled(const OfuColorValue& c, double k) {
  return {static_cast<float>(c.r * k), static_cast<float>(c.g * k), static_cast<float>(c.b * k), c.a};
}

// Appends a default set of the given type and material with count zeroed
// vertices; returns its index.
int append_set(CO3duPrimitive& primitive, int type, const _OfuMaterial& material, int count) {
  CO3duTrianglePolys set;
  set.m_type = type;
  set.m_material = material;
  set.m_vertexList.SetSize(count, -1);
  return primitive.m_polygonList.Add(set);
}

}  // namespace

CO3duMathPrimitive::~CO3duMathPrimitive() = default;

// The factors ka and kd scale the base colour into ambient and diffuse, while ks gives a grey
// specular independent of the base. A base channel of 0.8 with kd 0.8 gives a diffuse of 0.64.
_OfuMaterial MakeMaterial(const OfuColorValue& base, double ka, double kd, double ks, double p) {
  _OfuMaterial m;
  m.diffuse = scaled(base, kd);
  m.ambient = scaled(base, ka);
  m.specular = {static_cast<float>(ks), static_cast<float>(ks), static_cast<float>(ks), 1.0f};
  m.emissive = {1.0f, 1.0f, 1.0f, 1.0f};
  m.power = static_cast<float>(p);
  return m;
}

// Appends an icosahedron as three sets: two fans of five triangles round opposite corners and a
// strip of ten between them, 20 in all.
void CO3duMathPrimitive::Make20Mentai(CO3duPrimitive& primitive, double radius, OfuVector3 center,
                                      _OfuMaterial material) {
  // Each row is a fan: its hub, the five corners round it, and the first of these again to close
  // the ring.
  static const double kFans[2][7][3] = {
      {{-kH, 0, -kQ}, {-kQ, -kH, 0}, {-kQ, kH, 0}, {0, kQ, -kH}, {kH, 0, -kQ}, {0, -kQ, -kH}, {-kQ, -kH, 0}},
      {{kH, 0, kQ}, {0, -kQ, kH}, {kQ, -kH, 0}, {kQ, kH, 0}, {0, kQ, kH}, {-kH, 0, kQ}, {0, -kQ, kH}},
  };
  // The table's corners lie sqrt(kQ² + kH²), about 0.951, from the origin; dividing by that puts
  // them at the given radius. Radius 1 gives a scale of about 1.051.
  const double scale = radius / std::sqrt(kPhi * kPhi / 4.0 + 0.25);
  OfuMatrix4x4 place = OfuTranslation(center.x, center.y, center.z);
  // Only the diagonal is replaced, so the translation stays unscaled and the centre lands where
  // asked.
  place.m[0] = place.m[5] = place.m[10] = scale;

  const int first = append_set(primitive, O3DU_TRIANGLE_FAN, material, 7);
  append_set(primitive, O3DU_TRIANGLE_FAN, material, 7);
  const int strip = append_set(primitive, O3DU_TRIANGLE_STRIP, material, 12);
  if (primitive.m_polygonList.GetSize() != strip + 1) return;
  for (int f = 0; f < 2; ++f) {
    CO3duVertexList& vertices = primitive.m_polygonList[first + f].m_vertexList;
    for (int i = 0; i < 7; ++i) {
      const OfuVector3 corner(kFans[f][i][0], kFans[f][i][1], kFans[f][i][2]);
      // The normal is the table's own corner, pointing away from the centre, so neither radius nor
      // centre affects it.
      vertices[i].normal = corner;
      vertices[i].position = OfuTransformed(corner, place);
    }
  }
  const CO3duVertexList& top = primitive.m_polygonList[first].m_vertexList;
  const CO3duVertexList& bottom = primitive.m_polygonList[first + 1].m_vertexList;
  CO3duVertexList& band = primitive.m_polygonList[strip].m_vertexList;
  for (int k = 0; k < 5; ++k) {
    // The two rings run in opposite senses round their common axis, so the bottom one is read
    // backwards: k = 0 pairs top[1] with bottom[5], k = 4 pairs top[5] with bottom[1].
    band[2 * k] = top[k + 1];
    band[2 * k + 1] = bottom[5 - k];
  }
  // Repeating the first pair closes the band with its last two triangles.
  band[10] = band[0];
  band[11] = band[1];
}

// Builds a sphere as one strip of nLon slices, each running from pole to pole in 2 * nLat
// vertices. Slices alternate in direction, so each starts at the pole where the previous one
// ended, and the repeated pole joins them through triangles of no area. Too few divisions or too
// large a size leave the set untouched.
void CO3duMathPrimitive::MakeKeiisenKyu(CO3duTrianglePolys& set, int nLat, int nLon, double radius, double sweep,
                                        const OfuMatrix4x4* matrix) {
  if (nLon < 4 || nLat < 2) return;
  // Computed in 64 bits, since the product could overflow an int before the size check sees it.
  const long long count = 2LL * nLat * nLon;
  if (count > std::numeric_limits<int>::max() / static_cast<long long>(sizeof(_R3idVertex))) return;
  const int total = static_cast<int>(count);
  set.m_vertexList.SetSize(total, -1);
  if (set.m_vertexList.GetSize() != total) return;
  set.m_type = O3DU_TRIANGLE_STRIP;

  const double toRadians = std::numbers::pi / 180.0;
  // A sweep of 0 means the full circle; otherwise it is the angle covered in degrees, so 180 with
  // nLon 6 gives slices of 30.
  const double lonStep = (sweep == 0.0 ? 360.0 : sweep) / nLon;
  const double latStep = 180.0 / nLat;
  const int perStrip = 2 * nLat;
  double meridian = 0.0;
  for (int i = 0; i < nLon; ++i, meridian += lonStep) {
    // 1 runs from the +z pole to the -z pole, -1 back again. The two sides of the slice swap along
    // with the direction, which keeps the triangles' winding the same.
    const int g = i % 2 == 0 ? 1 : -1;
    for (int j = 0; j < perStrip; ++j) {
      int k = 0;
      double lon = meridian, u = 0.0, v = 0.0;
      if (j == 0) {
        u = (i + 0.5) / nLon;
        v = g == 1 ? 1.0 : 0.0;
      } else if (j % 2 == 1) {
        // Here k counts latitude steps from the starting pole. With nLat 4, j = 3 gives k = 2,
        // which is 90 degrees, and v = 4 / 8 = 0.5 at the equator.
        k = (j + 1) / 2;
        lon = g == 1 ? meridian : meridian + lonStep;
        u = g == 1 ? static_cast<double>(i) / nLon : static_cast<double>(i + 1) / nLon;
        v = g == 1 ? static_cast<double>(perStrip - j - 1) / perStrip : static_cast<double>(j + 1) / perStrip;
      } else {
        k = j / 2;
        lon = g == 1 ? meridian + lonStep : meridian;
        u = g == 1 ? static_cast<double>(i + 1) / nLon : static_cast<double>(i) / nLon;
        v = g == 1 ? static_cast<double>(perStrip - j) / perStrip : static_cast<double>(j) / perStrip;
      }
      // The last vertex is the far pole, which belongs to both meridians, so it takes the middle
      // of the slice as the first one does.
      if (j == perStrip - 1) u = (i + 0.5) / nLon;
      const OfuVector3 point =
          OfuTransformed(OfuVector3(0.0, 0.0, g * radius),
                         OfuChain({OfuRotationX(g * k * latStep * toRadians), OfuRotationZ(lon * toRadians)}));
      _R3idVertex& vertex = set.m_vertexList[i * perStrip + j];
      vertex.normal = point;
      vertex.texture = OfuVector2(u, v);
      vertex.position = matrix != nullptr ? OfuTransformed(point, *matrix) : point;
    }
  }
}

// Draws n by n cells as n + 1 lines each way, two vertices per line: n = 5 gives 24 vertices.
// Returns the new set's index, or -1 for a bad n or a failed resize.
int CO3duMathPrimitive::MakeGrid(OfuVector2 low, OfuVector2 high, int n, CO3duPrimitive& primitive) {
  // The upper bound keeps 4 * (n + 1) within an int.
  if (n < 1 || n > std::numeric_limits<int>::max() / 4 - 1) return -1;
  CO3duTrianglePolys set;
  set.m_type = O3DU_LINE_LIST;
  set.m_material = MakeMaterial({0.8f, 0.8f, 0.8f, 1.0f}, 1.0, 0.8, 0.2, 70.0);
  set.m_vertexList.SetSize(4 * (n + 1), -1);
  if (set.m_vertexList.GetSize() != 4 * (n + 1)) return -1;
  const double dx = (high.x - low.x) / n, dy = (high.y - low.y) / n;
  // Runs to n inclusive, so that the last lines close the grid at high.
  for (int i = 0; i <= n; ++i) {
    set.m_vertexList[4 * i].position = OfuVector3(low.x, low.y + i * dy, 0.0);
    set.m_vertexList[4 * i + 1].position = OfuVector3(high.x, low.y + i * dy, 0.0);
    set.m_vertexList[4 * i + 2].position = OfuVector3(low.x + i * dx, low.y, 0.0);
    set.m_vertexList[4 * i + 3].position = OfuVector3(low.x + i * dx, high.y, 0.0);
  }
  return primitive.m_polygonList.Add(set);
}

int CO3duMathPrimitive::MakeLine(OfuVector3 start, OfuVector3 end, CO3duPrimitive& primitive) {
  CO3duTrianglePolys set;
  set.m_type = O3DU_LINE_LIST;
  set.m_material = MakeMaterial({1.0f, 1.0f, 1.0f, 1.0f}, 1.0, 0.8, 0.2, 70.0);
  set.m_vertexList.SetSize(2, -1);
  set.m_vertexList[0].position = start;
  set.m_vertexList[1].position = end;
  return primitive.m_polygonList.Add(set);
}
