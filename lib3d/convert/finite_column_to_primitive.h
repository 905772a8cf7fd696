#pragma once
// A finite column (a cross-section swept along an axis between a bottom and
// a top plane) becomes a wall strip and two end caps, or the outline of its
// edges and loops. The column itself is not changed. Like the extrusion
// converters these set the list they are given.

#include "lib3d/core/o3du_primitive.h"
#include "lib3d/export.h"
#include "lib3d/shape/ofu_geometry.h"

class KOBU3D_API CO3duFiniteColumnToPrimitive {
 public:
  CO3duFiniteColumnToPrimitive() = default;
  CO3duFiniteColumnToPrimitive(const CO3duFiniteColumnToPrimitive&) = default;
  CO3duFiniteColumnToPrimitive& operator=(const CO3duFiniteColumnToPrimitive&) = default;
  virtual ~CO3duFiniteColumnToPrimitive() = default;

  static void ConvertFiniteColumn(COfuFiniteColumn* column, CO3duPolygonList& list, int merge, int solid);

 protected:
  static void ConvertSolidFiniteColumn(COfuFiniteColumn* column, CO3duPolygonList& list, int merge);
  static void ConvertWireFiniteColumn(COfuFiniteColumn* column, CO3duPolygonList& list, int merge);
};
