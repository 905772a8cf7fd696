#pragma once
// Extrusions (two faces with the same number of corners joined by
// four-cornered walls) become a wall strip per loop and the end caps, or
// the outline of the vertical edges and of the two loops. The filled form
// turns the faces' corners counter-clockwise about the extrusion's axis in
// the geometry itself. Unlike the polygon converters these set the list
// they are given (its old entries are dropped) before appending caps.

#include "lib3d/core/o3du_primitive.h"
#include "lib3d/export.h"
#include "lib3d/shape/ofu_geometry.h"

class KOBU3D_API CO3duExtrudedToPrimitive {
 public:
  CO3duExtrudedToPrimitive() = default;
  CO3duExtrudedToPrimitive(const CO3duExtrudedToPrimitive&) = default;
  CO3duExtrudedToPrimitive& operator=(const CO3duExtrudedToPrimitive&) = default;
  virtual ~CO3duExtrudedToPrimitive() = default;

  static void ConvertExtruded(COfuExtruded* extruded, CO3duPolygonList& list, int merge, int solid);

 protected:
  static void ConvertSolidExtruded(COfuExtruded* extruded, CO3duPolygonList& list, int merge);
  static void ConvertWireExtruded(COfuExtruded* extruded, CO3duPolygonList& list, int merge);
};

class KOBU3D_API CO3duHoleExtrudedToPrimitive {
 public:
  CO3duHoleExtrudedToPrimitive() = default;
  CO3duHoleExtrudedToPrimitive(const CO3duHoleExtrudedToPrimitive&) = default;
  CO3duHoleExtrudedToPrimitive& operator=(const CO3duHoleExtrudedToPrimitive&) = default;
  virtual ~CO3duHoleExtrudedToPrimitive() = default;

  static void ConvertHoleExtruded(COfuHoleExtruded* extruded, CO3duPolygonList& list, int merge, int solid);

 protected:
  static void ConvertSolidHoleExtruded(COfuHoleExtruded* extruded, CO3duPolygonList& list, int merge);
  static void ConvertWireHoleExtruded(COfuHoleExtruded* extruded, CO3duPolygonList& list, int merge);
};
