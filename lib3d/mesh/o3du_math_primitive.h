#pragma once
// Ready-made geometry (icosahedron, latitude-longitude sphere, grid, line)
// and the cut of a primitive by a plane, closed by a cap on the plane.

#include "lib3d/core/o3du_primitive.h"
#include "lib3d/core/ofu_records.h"
#include "lib3d/export.h"

// Diffuse = base · kd, ambient = base · ka (alpha kept), specular
// (ks, ks, ks, 1), emissive white, power p.
_OfuMaterial MakeMaterial(const OfuColorValue& base, double ka, double kd, double ks, double p);

// The plane through p0, p1, p2 with normal (p2 − p1) × (p0 − p1): seen from
// the side it points to, the points run counter-clockwise.
OfuPlane PlaneFromThreePoints(const OfuVector3& p0, const OfuVector3& p1, const OfuVector3& p2);

class KOBU3D_API CO3duMathPrimitive {
 public:
  CO3duMathPrimitive() = default;
  CO3duMathPrimitive(const CO3duMathPrimitive&) = default;
  CO3duMathPrimitive& operator=(const CO3duMathPrimitive&) = default;
  virtual ~CO3duMathPrimitive();

  // Appends two fans and a strip: the twenty faces of an icosahedron with
  // the given circumradius about the centre.
  static void Make20Mentai(CO3duPrimitive& primitive, double radius, OfuVector3 center, _OfuMaterial material);
  // Fills the set with one triangle strip over nLon strips of nLat bands
  // (sweep in degrees, 0 for 360), each placed by the matrix when given.
  // Fewer than 4 strips or 2 bands, or more vertices than a list holds,
  // leave the set untouched.
  static void MakeKeiisenKyu(CO3duTrianglePolys& set, int nLat, int nLon, double radius, double sweep,
                             const OfuMatrix4x4* matrix);
  // Appends n + 1 lines along x and n + 1 along y in the plane z = 0;
  // returns the new set's index, or -1 (nothing added) when n < 1.
  static int MakeGrid(OfuVector2 low, OfuVector2 high, int n, CO3duPrimitive& primitive);
  static int MakeLine(OfuVector3 start, OfuVector3 end, CO3duPrimitive& primitive);

  // Keeps the part of every line and triangle set on the side the plane's
  // normal points to (see PlaneFromThreePoints) and closes the cut with a
  // cap in the plane whose normals point into the removed half. Points
  // that span no plane, or a primitive matrix without inverse, leave the
  // primitive unchanged.
  static void CutPrimitiveToPlane(CO3duPrimitive& primitive, const OfuVector3 points[3], _OfuMaterial material,
                                  int textureNo, double textureWidth, double textureHeight);
  // Closes the loop through the first recorded segment with a polygon of
  // indexed triangles facing −z of the plane frame; leaves cap empty when
  // there is no loop with area.
  static void Make2DEdgeToPolygon(const CO3duPoint3List& starts, const CO3duPoint3List& ends, const OfuVector2& boxMax,
                                  const OfuVector2& boxMin, CO3duTrianglePolys* cap, const _OfuMaterial& material,
                                  int textureNo, double textureWidth, double textureHeight);
};
