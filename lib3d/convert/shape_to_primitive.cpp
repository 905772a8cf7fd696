/*
 * Walks a shape's linked list of geometries and gathers their polygon sets in a primitive.
 * ConvertShape hands each geometry to ConvertGeometry, which picks a wrapper by type code, and the
 * wrapper calls the converter of that class. The merge and solid flags pass through unchanged.
 */
#include "lib3d/convert/shape_to_primitive.h"

#include "lib3d/convert/extruded_to_primitive.h"
#include "lib3d/convert/finite_column_to_primitive.h"
#include "lib3d/convert/hole_polygon_to_primitive.h"
#include "lib3d/convert/polygon_to_primitive.h"

// Nothing is cleared first, so a second call on the same primitive adds its sets after those of
// the first.
void CO3duShapeToPrimitive::ConvertShape(const COfuShape& shape, CO3duPrimitive& primitive, int merge, int solid) {
  // Each converter starts from an empty list: the extrusion converters set
  // the list's size rather than append.
  CO3duPolygonList scratch;
  for (const COfuShapeNode* node = shape.GetHead(); node != nullptr; node = node->next) {
    if (node->geometry == nullptr) continue;
    scratch.RemoveAll();
    ConvertGeometry(node->geometry, scratch, merge, solid);
    // The sets are copied element by element, so emptying scratch on the next pass does not touch
    // what the primitive holds.
    primitive.m_polygonList += scratch;
  }
}

void CO3duShapeToPrimitive::ConvertGeometry(const COfuGeometry* geometry, CO3duPolygonList& list, int merge,
                                            int solid) {
  if (geometry == nullptr) return;
  // The shape is handed in const, but the solid extrusions reorient the
  // corners of their faces in place, as callers of this library expect.
  auto* g = const_cast<COfuGeometry*>(geometry);
  // The type code alone chooses the cast, and static_cast checks nothing at run time, so m_type
  // must match the object's real class. A new geometry type needs its own case here.
  switch (g->m_type) {
    case OFU_POLYGON:
      ConvertPolygon(static_cast<COfuPolygon*>(g), list, merge, solid);
      break;
    case OFU_HOLE_POLYGON:
      ConvertHolePolygon(static_cast<COfuHolePolygon*>(g), list, merge, solid);
      break;
    case OFU_EXTRUDED:
      ConvertExtruded(static_cast<COfuExtruded*>(g), list, merge, solid);
      break;
    case OFU_HOLE_EXTRUDED:
      ConvertHoleExtruded(static_cast<COfuHoleExtruded*>(g), list, merge, solid);
      break;
    case OFU_FINITE_COLUMN:
      ConvertFiniteColumn(static_cast<COfuFiniteColumn*>(g), list, merge, solid);
      break;
    default:
      break;
  }
}

void CO3duShapeToPrimitive::ConvertPolygon(COfuPolygon* polygon, CO3duPolygonList& list, int merge, int solid) {
  // The 0 is the reverse flag; only exactly 1 would flip the normals and the triangle corners.
  CO3duPolygonToPrimitive::ConvertPolygon(polygon, list, 0, merge, solid);
}

void CO3duShapeToPrimitive::ConvertHolePolygon(COfuHolePolygon* polygon, CO3duPolygonList& list, int merge,
                                               int solid) {
  CO3duHolePolygonToPrimitive::ConvertHolePolygon(polygon, list, 0, merge, solid);
}

// The extrusion and column converters take no reverse flag, so these wrappers just forward their
// arguments.
void CO3duShapeToPrimitive::ConvertExtruded(COfuExtruded* extruded, CO3duPolygonList& list, int merge, int solid) {
  CO3duExtrudedToPrimitive::ConvertExtruded(extruded, list, merge, solid);
}

void CO3duShapeToPrimitive::ConvertHoleExtruded(COfuHoleExtruded* extruded, CO3duPolygonList& list, int merge,
                                                int solid) {
  CO3duHoleExtrudedToPrimitive::ConvertHoleExtruded(extruded, list, merge, solid);
}

void CO3duShapeToPrimitive::ConvertFiniteColumn(COfuFiniteColumn* column, CO3duPolygonList& list, int merge,
                                                int solid) {
  CO3duFiniteColumnToPrimitive::ConvertFiniteColumn(column, list, merge, solid);
}
