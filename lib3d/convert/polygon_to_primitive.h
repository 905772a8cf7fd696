#pragma once
// A flat polygon in 3D becomes indexed triangles, clipped as ears in the
// polygon's own plane, or a closed line through its corners.

#include "lib3d/core/o3du_primitive.h"
#include "lib3d/export.h"
#include "lib3d/shape/ofu_geometry.h"

// The three flags shared by the converters. reverse: exactly 1 turns the
// polygon over (normals negated, triangle corners reversed). merge: non-zero
// merges corners that lie close together before triangulating. solid:
// non-zero gives filled triangles, 0 outlines.
class KOBU3D_API CO3duPolygonToPrimitive {
 public:
  CO3duPolygonToPrimitive() = default;
  CO3duPolygonToPrimitive(const CO3duPolygonToPrimitive&) = default;
  CO3duPolygonToPrimitive& operator=(const CO3duPolygonToPrimitive&) = default;
  virtual ~CO3duPolygonToPrimitive() = default;

  static void ConvertPolygon(COfuPolygon* polygon, CO3duPolygonList& list, int reverse, int merge, int solid);
  // Appends the filled polygon when it yields any vertex.
  static void ConvertSolidPolygon(COfuPolygon* polygon, CO3duPolygonList& list, int reverse, int merge);
  // Fills the set with the triangulated polygon. The set's type becomes 6;
  // a polygon that gives no triangle changes nothing else. Corners dropped
  // by merging stay as vertices that no triangle uses.
  static void ConvertSolidPolygont(COfuPolygon* polygon, CO3duTrianglePolys& set, int reverse, int merge);
  // Appends one line strip through the corners and back to the first; a
  // polygon without corners appends nothing.
  static void ConvertWirePolygon(COfuPolygon* polygon, CO3duPolygonList& list, int reverse, int merge);
};
