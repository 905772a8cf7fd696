#pragma once
// An item's shape made from its build's records but not yet in the model:
// items built on several threads each make theirs, and the model's own
// thread adds them in model order (CBusMDL::MakeItemShape, PlaceItemShape).

#include <memory>

#include "lib3d/gl/gl_entity.h"

struct ItemShape {
  std::unique_ptr<CO3duGLEntity> entity;  // null: no shape
  int face_count = 0;
  double first_transparency = 0;
};
