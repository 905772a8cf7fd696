#pragma once
// The entry point that turns a shape into a primitive: each geometry goes
// to the converter of its type code, in list order. 2D polygons and
// unknown types are skipped. The dispatcher never turns polygons over
// (reverse 0). The solid extrusion converters reorder the corners of the
// geometry's faces in place, so converting a shape may change it.

#include "lib3d/core/o3du_primitive.h"
#include "lib3d/export.h"
#include "lib3d/shape/ofu_geometry.h"
#include "lib3d/shape/ofu_shape.h"

class KOBU3D_API CO3duShapeToPrimitive {
 public:
  CO3duShapeToPrimitive() = default;
  CO3duShapeToPrimitive(const CO3duShapeToPrimitive&) = default;
  CO3duShapeToPrimitive& operator=(const CO3duShapeToPrimitive&) = default;
  virtual ~CO3duShapeToPrimitive() = default;

  // Appends the polygon sets of every geometry to the primitive's polygon
  // list; nothing else of the primitive is touched.
  static void ConvertShape(const COfuShape& shape, CO3duPrimitive& primitive, int merge, int solid);
  // A null geometry does nothing.
  static void ConvertGeometry(const COfuGeometry* geometry, CO3duPolygonList& list, int merge, int solid);

 protected:
  static void ConvertPolygon(COfuPolygon* polygon, CO3duPolygonList& list, int merge, int solid);
  static void ConvertHolePolygon(COfuHolePolygon* polygon, CO3duPolygonList& list, int merge, int solid);
  static void ConvertExtruded(COfuExtruded* extruded, CO3duPolygonList& list, int merge, int solid);
  static void ConvertHoleExtruded(COfuHoleExtruded* extruded, CO3duPolygonList& list, int merge, int solid);
  static void ConvertFiniteColumn(COfuFiniteColumn* column, CO3duPolygonList& list, int merge, int solid);
};
