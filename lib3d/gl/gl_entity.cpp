#include "lib3d/gl/gl_entity.h"

void CO3duGLTrianglePolygons::Destroy() {
  m_positions.RemoveAll();
  m_indices.RemoveAll();
  m_vertexCount = 0;
  m_primitiveCount = 0;
  m_glMode = GL_TRIANGLE_STRIP;
}

CO3duGLEntity::~CO3duGLEntity() {
  ClearGeometry();
  m_props.Clear();
  m_intProps.RemoveAll();
  m_int64Props.RemoveAll();
}

void CO3duGLEntity::ClearGeometry() {
  m_sets.RemoveAll();
  m_silhouetteStrips.RemoveAll();
  m_prismStrips.RemoveAll();
  VertexDataChanged();
}
