#pragma once
// A flat polygon with holes becomes one set of indexed triangles covering
// the outline minus the holes, or one closed line per loop.

#include "lib3d/core/o3du_primitive.h"
#include "lib3d/export.h"
#include "lib3d/shape/ofu_geometry.h"

// The flags are those of CO3duPolygonToPrimitive; merge plays no part here.
class KOBU3D_API CO3duHolePolygonToPrimitive {
 public:
  CO3duHolePolygonToPrimitive() = default;
  CO3duHolePolygonToPrimitive(const CO3duHolePolygonToPrimitive&) = default;
  CO3duHolePolygonToPrimitive& operator=(const CO3duHolePolygonToPrimitive&) = default;
  virtual ~CO3duHolePolygonToPrimitive() = default;

  static void ConvertHolePolygon(COfuHolePolygon* polygon, CO3duPolygonList& list, int reverse, int merge,
                                 int solid);

 protected:
  // Appends the filled polygon, or nothing when it cannot be triangulated.
  static void ConvertSolidHolePolygon(COfuHolePolygon* polygon, CO3duPolygonList& list, int reverse, int merge);
  // Appends a line strip for the outline and one for each hole, all with the
  // outline's normal; a loop without corners gives nothing.
  static void ConvertWireHolePolygon(COfuHolePolygon* polygon, CO3duPolygonList& list, int reverse, int merge);
};
