#pragma once
// The measuring walks of the OpenGL container: every counted vertex of the
// shapes that take part in the model's extents, in world coordinates.

#include "lib3d/gl/gl_entity.h"
#include "lib3d/gl/gl_structure.h"

#include <functional>

class CO3duGLModelar;

// Filter bits: which polygon sets are left out of the extents.
enum : int {
  O3DU_EXTENT_NO_POINTS = 0x1,
  O3DU_EXTENT_NO_LINES = 0x2,
  O3DU_EXTENT_NO_STRIPS_TRIANGLES = 0x4,
  O3DU_EXTENT_NO_TRANSLUCENT = 0x8,
};

using ExtentVisitor = std::function<void(const OfuVector3& world)>;

// Whether the entity's shape is measured at all.
bool ExtentCounts(const CO3duGLEntity* entity);
// Whether one of its sets is measured under the filter bits.
bool ExtentSetCounts(const CO3duGLEntity& entity, const CO3duGLTrianglePolygons& set, int filter);
// Each counted vertex of the entity's counted sets through matrix.
void VisitEntityVertices(const CO3duGLEntity& entity, const OfuMatrix4x4& matrix, int filter,
                         const ExtentVisitor& visit);
// The whole list, once per draw-hook pass of every counted shape.
void VisitModelWithHooks(CO3duGLModelar& modelar, CO3duGLStructure& structure, int filter,
                         const ExtentVisitor& visit);

// A running per-axis box.
struct ExtentBox {
  bool empty = true;
  OfuVector3 maximum;
  OfuVector3 minimum;
  void Add(const OfuVector3& p);
};
