// The model container's shape operations, which it builds on the shape
// converters and its own AddPrimitive and ChangePrimitive.
#include "lib3d/convert/shape_to_primitive.h"
#include "lib3d/model/o3du_modelar.h"

void CO3duModelar::ShapeToPrimitive(const COfuShape& shape, CO3duPrimitive& primitive, int merge, int solid) {
  CO3duShapeToPrimitive::ConvertShape(shape, primitive, merge, solid);
}

_OfuPosition* CO3duModelar::AddShape(const COfuShape& shape, int merge, int solid) {
  CO3duPrimitive primitive;
  ShapeToPrimitive(shape, primitive, merge, solid);
  return AddPrimitive(primitive);
}

_OfuPosition* CO3duModelar::ChangeShape(_OfuPosition* position, const COfuShape& shape, int merge, int solid) {
  CO3duPrimitive primitive;
  ShapeToPrimitive(shape, primitive, merge, solid);
  // Every part: the fresh primitive's matrix and draw mode replace the old.
  return ChangePrimitive(position, primitive, O3DU_PART_ALL);
}
