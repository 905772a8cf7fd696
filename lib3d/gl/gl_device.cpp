#include "lib3d/gl/gl_device.h"

#include "lib3d/gl/gl_modelar.h"

#include <cstring>

namespace {

bool is_triangles(GLint mode) { return mode == GL_TRIANGLES || mode == GL_TRIANGLE_STRIP || mode == GL_TRIANGLE_FAN; }

// Whether the set's arrays hold what drawing it reads.
bool drawable(const CO3duGLTrianglePolygons& set) {
  const int n = set.m_vertexCount;
  if (n <= 0 || set.m_positions.GetSize() < 3 * n) return false;
  return set.m_indexed == 0 || set.m_indicesInRange != 0;
}

bool has_normals(const CO3duGLTrianglePolygons& set) { return set.m_normals.GetSize() >= 3 * set.m_vertexCount; }

void draw_arrays(const CO3duGLTrianglePolygons& set) {
  if (set.m_indexed != 0) {
    glDrawElements(static_cast<GLenum>(set.m_glMode), set.m_indices.GetSize(), GL_UNSIGNED_INT,
                   set.m_indices.GetData());
  } else {
    glDrawArrays(static_cast<GLenum>(set.m_glMode), 0, set.m_vertexCount);
  }
}

// Positions and normals from the set's arrays (the normal array stays
// enabled for the next set).
void draw_lit_arrays(const CO3duGLTrianglePolygons& set) {
  glVertexPointer(3, GL_FLOAT, 0, set.m_positions.GetData());
  if (has_normals(set)) {
    glNormalPointer(GL_FLOAT, 0, set.m_normals.GetData());
  } else {
    glDisableClientState(GL_NORMAL_ARRAY);
  }
  glLineWidth(set.m_lineWidth);
  glPointSize(set.m_lineWidth);
  draw_arrays(set);
  glEnableClientState(GL_NORMAL_ARRAY);
}

}  // namespace

bool CO3duGLDevice::ValidTexture(int number) const {
  return number > 0 && m_textures != nullptr && number <= m_textures->GetSize();
}

bool CO3duGLDevice::IsTransparent(const CO3duGLTrianglePolygons& set) const {
  if (set.m_diffuse.a < 1.0f) return true;
  return (set.m_colorMode == 2 || set.m_colorMode == 3) && ValidTexture(set.m_textureNo) &&
         (*m_textures)[set.m_textureNo - 1].infoHeader.biBitCount == 32;
}

int CO3duGLDevice::DrawWithHooks(_OfuPosition* node, _OfuPosition*& cursor, EntityDrawer drawer, bool markShadow) {
  CO3duGLModelar* modelar = m_pScene->m_pModelar;
  CO3duGLEntity* entity = CO3duGLStructure::EntityOf(node);
  if (modelar->DrawStart(cursor) == 0) return 1;
  const OfuMatrix4x4 saved = entity->m_matrix;
  int passes = 0;
  int drawn = 1;
  int more = 0;
  do {
    _OfuPosition* self = node;
    more = modelar->PreDraw(self, entity->m_matrix, passes);
    ++passes;
    if ((this->*drawer)(entity) == 0) {
      drawn = 0;
      break;
    }
  } while (more != 0);
  const bool moved = std::memcmp(saved.m, entity->m_matrix.m, sizeof saved.m) != 0;
  _OfuPosition* self = node;
  if (modelar->DrawEnd(self, passes) != 0 && markShadow && (passes > 1 || moved)) entity->m_shadowDirty = 1;
  entity->m_matrix = saved;
  return drawn;
}

void CO3duGLDevice::BeginEntity(CO3duGLEntity* entity, bool shading) {
  glPolygonMode(GL_FRONT_AND_BACK, static_cast<GLenum>(entity->m_polygonMode));
  if (entity->m_flag2D != 0) {
    m_pScene->BeginScreenSpace();
    if (shading) glDisable(GL_LIGHTING);
    if (m_pScene->m_clipPlaneId != 0) glDisable(static_cast<GLenum>(m_pScene->m_clipPlaneId));
  }
  if (shading) {
    glMatrixMode(GL_TEXTURE);
    glPushMatrix();
    glLoadIdentity();
    glMultMatrixd(entity->m_texMatrix.m);
    glMatrixMode(GL_MODELVIEW);
  }
  glPushMatrix();
  glMultMatrixd(entity->m_matrix.m);
}

void CO3duGLDevice::EndEntity(CO3duGLEntity* entity, bool shading) {
  if (shading) {
    glMatrixMode(GL_TEXTURE);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
  }
  glPopMatrix();
  if (entity->m_flag2D != 0) {
    if (m_pScene->m_clipPlaneId != 0) glEnable(static_cast<GLenum>(m_pScene->m_clipPlaneId));
    if (shading) glEnable(GL_LIGHTING);
    m_pScene->EndScreenSpace();
  }
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
}

void CO3duGLDevice::ApplyMaterial(const CO3duGLTrianglePolygons& set) {
  glMaterialfv(m_materialFace, GL_AMBIENT, &set.m_ambient.r);
  glMaterialf(m_materialFace, GL_SHININESS, set.m_power);
  glMaterialfv(m_materialFace, GL_SPECULAR, &set.m_specular.r);
  glMaterialfv(m_materialFace, GL_DIFFUSE, &set.m_diffuse.r);
}

void CO3duGLDevice::BindTexture(const CO3duGLTrianglePolygons& set) {
  if ((set.m_colorMode != 2 && set.m_colorMode != 3) || !ValidTexture(set.m_textureNo)) return;
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(set.m_textureNo));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  if (set.m_colorMode == 2) {
    if (set.m_texCoords.GetSize() < 2 * set.m_vertexCount) return;
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(2, GL_FLOAT, 0, set.m_texCoords.GetData());
  } else {
    glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    glEnable(GL_TEXTURE_GEN_S);
    glEnable(GL_TEXTURE_GEN_T);
  }
}

void CO3duGLDevice::UnbindTexture() {
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_TEXTURE_GEN_S);
  glDisable(GL_TEXTURE_GEN_T);
}

void CO3duGLDevice::DrawOpaque(CO3duGLStructure* structure) {
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_NORMAL_ARRAY);
  _OfuPosition* cursor = structure->GetHead();
  while (cursor != nullptr) {
    _OfuPosition* node = cursor;
    cursor = node->next;
    CO3duGLEntity* entity = CO3duGLStructure::EntityOf(node);
    if (entity == nullptr || (entity->m_drawMode & O3DU_DRAW_HIDDEN) != 0) continue;
    if (DrawWithHooks(node, cursor, &CO3duGLDevice::DrawEntityOpaque, true) == 0) {
      m_deferredEntities.Add(entity);
      m_deferredNodes.Add(node);
    }
  }
  glDisableClientState(GL_VERTEX_ARRAY);
  glDisableClientState(GL_NORMAL_ARRAY);
}

int CO3duGLDevice::DrawEntityOpaque(CO3duGLEntity* entity) {
  BeginEntity(entity, true);
  int all = 1;
  for (int i = 0; i < entity->m_sets.GetSize(); ++i) {
    const CO3duGLTrianglePolygons& set = entity->m_sets[i];
    if (entity->m_flag2D != 0) glColor4fv(&set.m_ambient.r);
    all *= DrawSetPlain(set, set.m_colorMode == 1);
  }
  EndEntity(entity, true);
  return all;
}

int CO3duGLDevice::DrawSetPlain(const CO3duGLTrianglePolygons& set, bool coloured) {
  if (IsTransparent(set)) return 0;
  if (!drawable(set)) return 1;
  coloured = coloured && set.m_colors.GetSize() >= 4 * set.m_vertexCount;
  BindTexture(set);
  ApplyMaterial(set);
  if (coloured) {
    glEnableClientState(GL_COLOR_ARRAY);
    glColorMaterial(m_materialFace, GL_DIFFUSE);
    glEnable(GL_COLOR_MATERIAL);
    glColorPointer(4, GL_FLOAT, 0, set.m_colors.GetData());
  }
  draw_lit_arrays(set);
  if (coloured) {
    glDisable(GL_COLOR_MATERIAL);
    glDisableClientState(GL_COLOR_ARRAY);
  }
  UnbindTexture();
  return 1;
}

void CO3duGLDevice::DrawDeferred() {
  glDepthMask(GL_FALSE);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_NORMAL_ARRAY);
  // First without depth writes, so that transparent sets blend over each
  // other; then again with depth writes alone, so that the depth buffer
  // holds them. Colour stays off in the second loop: blending a set twice
  // would square its transparency.
  for (int loop = 0; loop < 2; ++loop) {
    if (loop == 1) {
      glDepthMask(GL_TRUE);
      glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    }
    for (int i = 0; i < m_deferredEntities.GetSize(); ++i) {
      CO3duGLEntity* entity = m_deferredEntities[i];
      if ((entity->m_drawMode & O3DU_DRAW_HIDDEN) != 0) continue;
      _OfuPosition* cursor = m_deferredNodes[i];
      DrawWithHooks(m_deferredNodes[i], cursor, &CO3duGLDevice::DrawEntityDeferred, loop == 0);
    }
  }
  glDisableClientState(GL_VERTEX_ARRAY);
  glDisableClientState(GL_NORMAL_ARRAY);
  m_deferredEntities.RemoveAll();
  m_deferredNodes.RemoveAll();
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
}

int CO3duGLDevice::DrawEntityDeferred(CO3duGLEntity* entity) {
  BeginEntity(entity, true);
  for (int i = 0; i < entity->m_sets.GetSize(); ++i) {
    const CO3duGLTrianglePolygons& set = entity->m_sets[i];
    if (entity->m_flag2D != 0) glColor4fv(&set.m_ambient.r);
    if (!drawable(set)) continue;
    if (set.m_colorMode == 1 && set.m_colors.GetSize() >= 4 * set.m_vertexCount && has_normals(set)) {
      DrawSetImmediate(set);
    } else {
      DrawSetArrays(set);
    }
  }
  EndEntity(entity, true);
  return 1;
}

void CO3duGLDevice::DrawSetArrays(const CO3duGLTrianglePolygons& set) {
  BindTexture(set);
  ApplyMaterial(set);
  draw_lit_arrays(set);
  UnbindTexture();
}

void CO3duGLDevice::DrawSetImmediate(const CO3duGLTrianglePolygons& set) {
  // The colour mask is the deferred pass's: off in its depth-only loop.
  ApplyMaterial(set);
  const float* colors = set.m_colors.GetData();
  const float* normals = set.m_normals.GetData();
  const float* positions = set.m_positions.GetData();
  auto vertex = [&](std::uint32_t k) {
    glMaterialfv(m_materialFace, GL_AMBIENT, colors + 4 * k);
    glNormal3fv(normals + 3 * k);
    glVertex3fv(positions + 3 * k);
  };
  if (set.m_indexed != 0) {
    const int triples = set.m_indices.GetSize() / 3;
    for (int t = 0; t < triples; ++t) {
      glBegin(GL_TRIANGLES);
      for (int k = 0; k < 3; ++k) vertex(set.m_indices[3 * t + k]);
      glEnd();
    }
  } else {
    glBegin(static_cast<GLenum>(set.m_glMode));
    for (int i = 0; i < set.m_vertexCount; ++i) vertex(static_cast<std::uint32_t>(i));
    glEnd();
  }
  UnbindTexture();
}

void CO3duGLDevice::DrawSections(CO3duGLStructure* structure) {
  glDepthMask(GL_TRUE);
  glDisable(GL_LIGHTING);
  glEnableClientState(GL_VERTEX_ARRAY);
  glColor4fv(m_pScene->m_sectionColor);
  _OfuPosition* cursor = structure->GetHead();
  while (cursor != nullptr) {
    _OfuPosition* node = cursor;
    cursor = node->next;
    CO3duGLEntity* entity = CO3duGLStructure::EntityOf(node);
    if (entity == nullptr || (entity->m_drawMode & (O3DU_DRAW_HIDDEN | O3DU_DRAW_NO_SECTION)) != 0) continue;
    DrawWithHooks(node, cursor, &CO3duGLDevice::DrawEntitySection, false);
  }
  glEnable(GL_LIGHTING);
  glDisableClientState(GL_VERTEX_ARRAY);
}

int CO3duGLDevice::DrawEntitySection(CO3duGLEntity* entity) {
  glPolygonMode(GL_FRONT_AND_BACK, static_cast<GLenum>(entity->m_polygonMode));
  if (entity->m_flag2D == 0) {
    glPushMatrix();
    glMultMatrixd(entity->m_matrix.m);
    for (int i = 0; i < entity->m_sets.GetSize(); ++i) {
      if (is_triangles(entity->m_sets[i].m_glMode)) DrawSetVertices(entity->m_sets[i]);
    }
    glPopMatrix();
  }
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  return 1;
}

void CO3duGLDevice::DrawSetVertices(const CO3duGLTrianglePolygons& set) {
  if (!drawable(set)) return;
  glVertexPointer(3, GL_FLOAT, 0, set.m_positions.GetData());
  glLineWidth(set.m_lineWidth);
  glPointSize(set.m_lineWidth);
  draw_arrays(set);
}

void CO3duGLDevice::DrawEntityVertices(CO3duGLEntity* entity) {
  BeginEntity(entity, false);
  for (int i = 0; i < entity->m_sets.GetSize(); ++i) DrawSetVertices(entity->m_sets[i]);
  EndEntity(entity, false);
}
