// Buffer objects (OpenGL 1.5) are declared by glext.h with this.
#define GL_GLEXT_PROTOTYPES 1
#include "lib3d/gl/gl_device.h"

#include "lib3d/gl/gl_modelar.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

bool is_triangles(GLint mode) { return mode == GL_TRIANGLES || mode == GL_TRIANGLE_STRIP || mode == GL_TRIANGLE_FAN; }

}  // namespace

bool CO3duGLDevice::ValidTexture(int number) const {
  return number > 0 && m_textures != nullptr && number <= m_textures->GetSize();
}

// Either cause is enough: a diffuse alpha below 1, or, for a textured set, a bitmap of 32 bits a
// pixel.
bool CO3duGLDevice::IsTransparent(const CO3duGLEntity* entity, const CO3duGLTrianglePolygons& set) const {
  if (entity->Diffuse(set).a < 1.0f) return true;
  const int texture = entity->Look(set).textureNo;
  return (set.m_colorMode == 2 || set.m_colorMode == 3) && ValidTexture(texture) &&
         (*m_textures)[texture - 1].infoHeader.biBitCount == 32;
}

// Runs the modelar's hooks around the drawer, pass after pass while PreDraw asks for more. Returns
// 0 only when the drawer did, which DrawOpaque takes as a request to defer the entity; one that
// DrawStart turns down counts as drawn. PreDraw may change m_matrix in place, hence the copy put
// back at the end.
int CO3duGLDevice::DrawWithHooks(_OfuPosition* node, _OfuPosition*& cursor, EntityDrawer drawer, bool markShadow,
                                 CO3duGLBatches* batches) {
  CO3duGLModelar* modelar = m_pScene->m_pModelar;
  CO3duGLEntity* entity = CO3duGLStructure::EntityOf(node);
  if (modelar->DrawStart(cursor) == 0) return 1;
  const OfuMatrix4x4 saved = entity->m_matrix;
  int passes = 0;
  int drawn = 1;
  int more = 0;
  bool plain = false;
  do {
    _OfuPosition* self = node;
    more = modelar->PreDraw(self, entity->m_matrix, passes);
    // A batch holds vertices already turned to world space by the entity's own matrix, so it can
    // stand in for a single pass with that matrix unchanged, byte for byte. Without passes == 0,
    // the last of several passes, where more is 0 too, would look plain.
    plain = batches != nullptr && passes == 0 && more == 0 &&
            std::memcmp(saved.m, entity->m_matrix.m, sizeof saved.m) == 0;
    ++passes;
    if (plain && batches->Visit(entity)) break;
    if ((this->*drawer)(entity) == 0) {
      drawn = 0;
      break;
    }
  } while (more != 0);
  if (batches != nullptr && !plain) batches->Skip(entity);
  const bool moved = std::memcmp(saved.m, entity->m_matrix.m, sizeof saved.m) != 0;
  _OfuPosition* self = node;
  // DrawEnd stands first in the condition so that it is called whatever markShadow is.
  if (modelar->DrawEnd(self, passes) != 0 && markShadow && (passes > 1 || moved)) entity->m_shadowDirty = 1;
  entity->m_matrix = saved;
  return drawn;
}

// Sets up state that EndEntity takes down in reverse, so both need the same shading value and
// unchanged entity flags in between. Expects GL_MODELVIEW as the matrix mode, and the texture
// branch returns to it before the entity's matrix is pushed.
void CO3duGLDevice::BeginEntity(CO3duGLEntity* entity, bool shading) {
  // Between entities the polygon mode is GL_FILL on both sides.
  if (entity->m_polygonMode != GL_FILL) glPolygonMode(GL_FRONT_AND_BACK, static_cast<GLenum>(entity->m_polygonMode));
  if (entity->m_flag2D != 0) {
    m_pScene->BeginScreenSpace();
    if (shading) glDisable(GL_LIGHTING);
    if (m_pScene->m_clipPlaneId != 0) glDisable(static_cast<GLenum>(m_pScene->m_clipPlaneId));
  }
  // The texture matrix acts on textured sets only.
  if (shading && HasTexturedSet(entity)) {
    glMatrixMode(GL_TEXTURE);
    glPushMatrix();
    glLoadIdentity();
    glMultMatrixd(entity->TexMatrix().m);
    glMatrixMode(GL_MODELVIEW);
    m_textureMatrixPushed = true;
  }
  glPushMatrix();
  glMultMatrixd(entity->m_matrix.m);
}

// The entity's matrix is popped before EndScreenSpace because it was pushed after
// BeginScreenSpace.
void CO3duGLDevice::EndEntity(CO3duGLEntity* entity, bool shading) {
  if (shading && m_textureMatrixPushed) {
    glMatrixMode(GL_TEXTURE);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    m_textureMatrixPushed = false;
  }
  glPopMatrix();
  if (entity->m_flag2D != 0) {
    if (m_pScene->m_clipPlaneId != 0) glEnable(static_cast<GLenum>(m_pScene->m_clipPlaneId));
    if (shading) glEnable(GL_LIGHTING);
    m_pScene->EndScreenSpace();
  }
  if (entity->m_polygonMode != GL_FILL) glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
}

// material holds the diffuse, ambient and specular colours in this order. The last one sent is
// remembered, so code that changes the GL material in another way has to clear m_materialKnown, or
// the next equal material would be wrongly left out.
void CO3duGLDevice::ApplyMaterial(const OfuColorValue* material, float power) {
  // Sets drawn one after another mostly share one material.
  if (m_materialKnown && std::memcmp(&m_material, material, sizeof m_material) == 0 && m_materialPower == power)
    return;
  glMaterialfv(m_materialFace, GL_AMBIENT, &material[1].r);
  glMaterialf(m_materialFace, GL_SHININESS, power);
  glMaterialfv(m_materialFace, GL_SPECULAR, &material[2].r);
  glMaterialfv(m_materialFace, GL_DIFFUSE, &material[0].r);
  std::memcpy(&m_material, material, sizeof m_material);
  m_materialPower = power;
  m_materialKnown = true;
}

void CO3duGLDevice::BeginVertexColours(std::int64_t offset) {
  glEnableClientState(GL_COLOR_ARRAY);
  // The tracked parameter is chosen before tracking is enabled: by default GL tracks ambient and
  // diffuse, and enabling first would overwrite the ambient colour with the current one.
  glColorMaterial(m_materialFace, GL_DIFFUSE);
  glEnable(GL_COLOR_MATERIAL);
  glColorPointer(4, GL_FLOAT, 0, BufferOffset(offset));
}

void CO3duGLDevice::EndVertexColours() {
  glDisable(GL_COLOR_MATERIAL);
  glDisableClientState(GL_COLOR_ARRAY);
  m_materialKnown = false;  // the vertex colours drove the diffuse colour
}

void CO3duGLDevice::SetLineWidth(float width) {
  if (width == m_lineWidth) return;
  glLineWidth(width);
  glPointSize(width);
  m_lineWidth = width;
}

void CO3duGLDevice::BindTexture(const CO3duGLEntity* entity, const CO3duGLTrianglePolygons& set) {
  const int texture = entity->Look(set).textureNo;
  if ((set.m_colorMode != 2 && set.m_colorMode != 3) || !ValidTexture(texture)) return;
  // Set before the early return below, so that UnbindTexture turns texturing off in that case too.
  m_textureOn = true;
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // Mode 2 reads texture coordinates from the bound buffer; mode 3 has GL generate them as a
  // sphere map from the normals.
  if (set.m_colorMode == 2) {
    const std::int64_t at = entity->OwnDrawing()->texCoordsAt;
    if (at < 0) return;
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(2, GL_FLOAT, 0, BufferOffset(at));
  } else {
    glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    glEnable(GL_TEXTURE_GEN_S);
    glEnable(GL_TEXTURE_GEN_T);
  }
}

void CO3duGLDevice::UnbindTexture() {
  if (!m_textureOn) return;
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_TEXTURE_GEN_S);
  glDisable(GL_TEXTURE_GEN_T);
  m_textureOn = false;
}

void CO3duGLDevice::DrawOpaque(CO3duGLStructure* structure) {
  ReleaseRetired(structure);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_NORMAL_ARRAY);
  CO3duGLBatches& batches = structure->m_batches;
  batches.BeginFrame();
  m_pacer.emplace();
  _OfuPosition* cursor = structure->GetHead();
  while (cursor != nullptr) {
    _OfuPosition* node = cursor;
    cursor = node->next;
    CO3duGLEntity* entity = CO3duGLStructure::EntityOf(node);
    if (entity == nullptr) continue;
    if ((entity->m_drawMode & O3DU_DRAW_HIDDEN) != 0) {
      batches.Skip(entity);
      continue;
    }
    if (DrawWithHooks(node, cursor, &CO3duGLDevice::DrawEntityOpaque, true, &batches) == 0) {
      // At least one run is transparent: the deferred pass draws the whole entity, its opaque runs
      // included. The two lists are filled together, so index i names an entity in one and its
      // node in the other.
      m_deferredEntities.Add(entity);
      m_deferredNodes.Add(node);
    }
  }
  m_pacer.reset();
  // Batches wait for the end of the walk, when it is known which entities were visited or skipped.
  DrawBatches(structure);
  EndArrays();
}

// With a buffer left bound, later array pointers would be taken as offsets into it rather than as
// addresses.
void CO3duGLDevice::EndArrays() {
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  glDisableClientState(GL_VERTEX_ARRAY);
  glDisableClientState(GL_NORMAL_ARRAY);
}

int CO3duGLDevice::DrawEntityOpaque(CO3duGLEntity* entity) {
  BeginEntity(entity, true);
  int all = 1;
  if (BindEntityBuffer(entity)) {
    const std::vector<std::int32_t>& runs = Runs(entity);
    int first = 0;
    for (const std::int32_t count : runs) {
      const CO3duGLTrianglePolygons& set = entity->m_sets[first];
      // Lighting is off for 2D shapes, so the material has no effect and the current colour, here
      // the ambient one, shows.
      if (entity->m_flag2D != 0) glColor4fv(&entity->Look(set).material[1].r);
      // The product becomes 0 with one transparent run, yet the others are still drawn: results 1,
      // 0, 1 give 0 after both opaque runs went out.
      all *= DrawRunPlain(entity, first, count);
      first += count;
    }
  }
  EndEntity(entity, true);
  return all;
}

// The first set speaks for the whole run in look and mode. Transparency is asked before Drawable,
// so a transparent set defers its entity even when it is not drawable.
int CO3duGLDevice::DrawRunPlain(const CO3duGLEntity* entity, int first, int count) {
  const CO3duGLTrianglePolygons& set = entity->m_sets[first];
  if (IsTransparent(entity, set)) return 0;
  if (!Drawable(set)) return 1;
  const std::int64_t colorsAt = entity->OwnDrawing()->colorsAt;
  const bool coloured = set.m_colorMode == 1 && colorsAt >= 0;
  BindTexture(entity, set);
  // The material comes first because the vertex colours then take over its diffuse part.
  ApplyMaterial(entity, set);
  if (coloured) BeginVertexColours(colorsAt);
  DrawRunLit(entity, first, count);
  if (coloured) EndVertexColours();
  UnbindTexture();
  return 1;
}

void CO3duGLDevice::DrawRunLit(const CO3duGLEntity* entity, int first, int count) {
  SetLineWidth(entity->m_sets[first].m_lineWidth);
  DrawRunCall(entity, first, count);
}

void CO3duGLDevice::DrawDeferred() {
  glDepthMask(GL_FALSE);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_NORMAL_ARRAY);
  // First without depth writes, so that transparent sets blend over each
  // other; then again with depth writes alone, so that the depth buffer
  // holds them. Colour stays off in the second loop: blending a set twice
  // would square its transparency.
  m_pacer.emplace();
  for (int loop = 0; loop < 2; ++loop) {
    if (loop == 1) {
      glDepthMask(GL_TRUE);
      glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    }
    // Each loop starts its count afresh; otherwise a first entity like the last one of the loop
    // before would be taken for a repeat and miss its depth write.
    m_lastDeferred = nullptr;
    // In the depth loop a repeat at the same place writes the same depth, so a cap of 1 lets only
    // the first of a row through.
    m_deferredRepeatCap = loop == 0 ? BlendRepeatsThatChangeAPixel() : 1;
    for (int i = 0; i < m_deferredEntities.GetSize(); ++i) {
      CO3duGLEntity* entity = m_deferredEntities[i];
      if ((entity->m_drawMode & O3DU_DRAW_HIDDEN) != 0) continue;
      _OfuPosition* cursor = m_deferredNodes[i];
      DrawWithHooks(m_deferredNodes[i], cursor, &CO3duGLDevice::DrawEntityDeferred, loop == 0);
    }
  }
  m_pacer.reset();
  EndArrays();
  m_deferredEntities.RemoveAll();
  m_deferredNodes.RemoveAll();
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
}

int CO3duGLDevice::BlendRepeatsThatChangeAPixel() {
  // Blending the same fragment over a channel of n bits maps its value by
  // a function that never decreases as the value grows, the same each
  // time: from any value, 2^n - 1 repeats reach a value the function
  // keeps. Beyond 12 bits (float buffers) nothing is left out.
  GLint bits = 0;
  for (const GLenum channel : {GL_RED_BITS, GL_GREEN_BITS, GL_BLUE_BITS, GL_ALPHA_BITS}) {
    GLint own = 0;
    glGetIntegerv(channel, &own);
    bits = std::max(bits, own);
  }
  // The deepest channel decides: 8 bits give 256, and channels of 5, 6, 5 and 0 bits give 64.
  return bits > 0 && bits <= 12 ? 1 << bits : std::numeric_limits<int>::max();
}

// Counts alike entities that follow one another directly; a different one starts a new row. The
// first of a row is drawn and sets the count to 0; with a cap of 256, repeats 1 to 255 are drawn
// and those from the 256th on are left out.
bool CO3duGLDevice::RepeatChangesNoPixel(const CO3duGLEntity* entity) {
  if (m_lastDeferred != nullptr && entity->DrawsAlike(*m_lastDeferred)) return ++m_deferredRepeats >= m_deferredRepeatCap;
  m_lastDeferred = entity;
  m_deferredRepeats = 0;
  return false;
}

int CO3duGLDevice::DrawEntityDeferred(CO3duGLEntity* entity) {
  // Many translucent shapes at one place (a file of one item line over and
  // over) would each fill the view again to no effect.
  if (RepeatChangesNoPixel(entity)) return 1;
  BeginEntity(entity, true);
  if (BindEntityBuffer(entity)) {
    int first = 0;
    for (const std::int32_t count : Runs(entity)) {
      const CO3duGLTrianglePolygons& set = entity->m_sets[first];
      if (entity->m_flag2D != 0) glColor4fv(&entity->Look(set).material[1].r);
      if (Drawable(set)) {
        // Vertex colours replace the ambient colour here, vertex by vertex, which the colour
        // array, tied to diffuse, does not do; the sets of such a run are therefore sent one by
        // one.
        if (set.m_colorMode == 1) {
          for (int k = 0; k < count; ++k) DrawSetImmediate(entity, entity->m_sets[first + k]);
        } else {
          BindTexture(entity, set);
          ApplyMaterial(entity, set);
          DrawRunLit(entity, first, count);
          UnbindTexture();
        }
      }
      first += count;
    }
  }
  EndEntity(entity, true);
  return 1;
}

void CO3duGLDevice::DrawSetImmediate(const CO3duGLEntity* entity, const CO3duGLTrianglePolygons& set) {
  // The colour mask is the deferred pass's: off in its depth-only loop.
  ApplyMaterial(entity, set);
  const float* positions = entity->Positions(set);
  auto vertex = [&](std::uint32_t k) {
    glMaterialfv(m_materialFace, GL_AMBIENT, entity->Colour(set, static_cast<int>(k)));
    glNormal3fv(entity->Normal(set, static_cast<int>(k)));
    glVertex3fv(positions + 3 * k);
  };
  if (m_pacer) m_pacer->Drawn(set.m_indexed != 0 ? entity->IndexCount(set) : set.m_vertexCount);
  if (set.m_indexed != 0) {
    // A remainder is dropped: 8 indices make 2 triangles.
    const int triples = entity->IndexCount(set) / 3;
    const std::uint32_t* indices = entity->Indices(set);
    for (int t = 0; t < triples; ++t) {
      glBegin(GL_TRIANGLES);
      for (int k = 0; k < 3; ++k) vertex(indices[3 * t + k]);
      glEnd();
    }
  } else {
    glBegin(static_cast<GLenum>(set.m_glMode));
    for (int i = 0; i < set.m_vertexCount; ++i) vertex(static_cast<std::uint32_t>(i));
    glEnd();
  }
  m_materialKnown = false;  // the vertex colours drove the ambient colour
  UnbindTexture();
}

void CO3duGLDevice::DrawSections(CO3duGLStructure* structure) {
  glDepthMask(GL_TRUE);
  // With lighting off, the glColor below shows as one flat colour on every section.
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
  EndArrays();
}

int CO3duGLDevice::DrawEntitySection(CO3duGLEntity* entity) {
  if (entity->m_polygonMode != GL_FILL) glPolygonMode(GL_FRONT_AND_BACK, static_cast<GLenum>(entity->m_polygonMode));
  if (entity->m_flag2D == 0 && BindEntityBuffer(entity)) {
    glPushMatrix();
    glMultMatrixd(entity->m_matrix.m);
    int first = 0;
    for (const std::int32_t count : Runs(entity)) {
      // Runs of points and lines are passed over but still counted in first, which has to stay in
      // step with the sets.
      if (is_triangles(entity->m_sets[first].m_glMode)) DrawRunVertices(entity, first, count);
      first += count;
    }
    glPopMatrix();
  }
  if (entity->m_polygonMode != GL_FILL) glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  return 1;
}

// Draws the geometry alone, without material or texture. Drawable is tested here because the
// callers do not.
void CO3duGLDevice::DrawRunVertices(const CO3duGLEntity* entity, int first, int count) {
  const CO3duGLTrianglePolygons& set = entity->m_sets[first];
  if (!Drawable(set)) return;
  SetLineWidth(set.m_lineWidth);
  DrawRunCall(entity, first, count);
}

// With shading false, lighting and the texture matrix stay as the caller set them; transparent
// runs are drawn like the rest.
void CO3duGLDevice::DrawEntityVertices(CO3duGLEntity* entity) {
  BeginEntity(entity, false);
  if (BindEntityBuffer(entity)) {
    int first = 0;
    for (const std::int32_t count : Runs(entity)) {
      DrawRunVertices(entity, first, count);
      first += count;
    }
  }
  EndEntity(entity, false);
}
