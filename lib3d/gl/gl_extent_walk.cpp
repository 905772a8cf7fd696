/*
 * Walks the vertices that count towards the model's size and hands each one, in world coordinates,
 * to a caller's visitor. Shapes are chosen by their draw mode, then their polygon sets by the
 * filter bits, and the vertices of what remains go through a matrix. The hook walk repeats that
 * vertex walk once per draw pass, with the matrix as the hook left it.
 */
#include "lib3d/gl/gl_extent_walk.h"

#include "lib3d/gl/gl_modelar.h"

bool ExtentCounts(const CO3duGLEntity* entity) {
  return entity != nullptr && (entity->m_drawMode & (O3DU_DRAW_HIDDEN | O3DU_DRAW_NO_EXTENT)) == 0;
}

bool ExtentSetCounts(const CO3duGLEntity& entity, const CO3duGLTrianglePolygons& set, int filter) {
  const int mode = set.m_glMode;
  if ((filter & O3DU_EXTENT_NO_POINTS) != 0 && mode == GL_POINTS) return false;
  if ((filter & O3DU_EXTENT_NO_LINES) != 0 && (mode == GL_LINES || mode == GL_LINE_LOOP)) return false;
  if ((filter & O3DU_EXTENT_NO_STRIPS_TRIANGLES) != 0 &&
      (mode == GL_LINE_STRIP || mode == GL_TRIANGLES || mode == GL_TRIANGLE_STRIP || mode == GL_TRIANGLE_FAN)) {
    return false;
  }
  // Judged set by set, so the opaque sets of a partly translucent shape are still measured; an
  // alpha of 1.0 counts as opaque, 0.99 does not.
  return (filter & O3DU_EXTENT_NO_TRANSLUCENT) == 0 || entity.Diffuse(set).a >= 1.0f;
}

void VisitEntityVertices(const CO3duGLEntity& entity, const OfuMatrix4x4& matrix, int filter,
                         const ExtentVisitor& visit) {
  for (int s = 0; s < entity.m_sets.GetSize(); ++s) {
    const CO3duGLTrianglePolygons& set = entity.m_sets[s];
    if (!ExtentSetCounts(entity, set, filter)) continue;
    for (int v = 0; v < set.m_vertexCount; ++v) {
      const float* p = entity.Positions(set) + 3 * v;
      // A copy, because TransformPoint writes its result back into the vector and the entity's own
      // floats must stay in item space.
      OfuVector3 world(p[0], p[1], p[2]);
      matrix.TransformPoint(world);
      visit(world);
    }
  }
}

void VisitModelWithHooks(CO3duGLModelar& modelar, CO3duGLStructure& structure, int filter,
                         const ExtentVisitor& visit) {
  _OfuPosition* cursor = structure.GetHead();
  while (cursor != nullptr) {
    _OfuPosition* node = cursor;
    cursor = node->next;
    if (modelar.DrawStart(cursor) == 0) continue;
    CO3duGLEntity* entity = CO3duGLStructure::EntityOf(node);
    if (!ExtentCounts(entity)) continue;
    // Measuring never moves a shape: the hooks' matrix is put back.
    const OfuMatrix4x4 saved = entity->m_matrix;
    int passes = 0;
    int more = 0;
    // The body runs before the test, so a hook that returns 0 at once still gets one measured
    // pass; a matrix changed in pass 0 carries over into pass 1.
    do {
      _OfuPosition* self = node;
      more = modelar.PreDraw(self, entity->m_matrix, passes);
      ++passes;
      VisitEntityVertices(*entity, entity->m_matrix, filter, visit);
    } while (more != 0);
    _OfuPosition* self = node;
    modelar.DrawEnd(self, passes);
    entity->m_matrix = saved;
  }
}

void ExtentBox::Add(const OfuVector3& p) {
  // The first point sets both corners: points at x 5 and 8 give 5 to 8, not a box stretched to the
  // starting values.
  if (empty) {
    maximum = p;
    minimum = p;
    empty = false;
    return;
  }
  if (p.x > maximum.x) maximum.x = p.x;
  if (p.y > maximum.y) maximum.y = p.y;
  if (p.z > maximum.z) maximum.z = p.z;
  if (p.x < minimum.x) minimum.x = p.x;
  if (p.y < minimum.y) minimum.y = p.y;
  if (p.z < minimum.z) minimum.z = p.z;
}
