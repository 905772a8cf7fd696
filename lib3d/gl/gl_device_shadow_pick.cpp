// Picking: the nearest pick marks every candidate with a stencil
// identifier and reads depth and stencil back at the pixel; the full pick
// collects candidates through the selection buffer and refines each by
// drawing it alone.
#include "lib3d/gl/gl_device.h"
#include "lib3d/gl/gl_modelar.h"

#include <GL/glu.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

double read_depth(int x, GLint row) {
  GLfloat depth = 1.0f;
  glReadPixels(x, row, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
  return depth;
}

GLuint read_stencil(int x, GLint row) {
  GLuint stencil = 0;
  glReadPixels(x, row, 1, 1, GL_STENCIL_INDEX, GL_UNSIGNED_INT, &stencil);
  return stencil;
}

// Only the picked pixel is ever read: nothing else need be rasterised.
void begin_pixel(int x, GLint row) {
  glScissor(x, row, 1, 1);
  glEnable(GL_SCISSOR_TEST);
}

// The state the next frame relies on.
void end_pick() {
  glDisable(GL_SCISSOR_TEST);
  glDisableClientState(GL_VERTEX_ARRAY);
  glEnable(GL_LIGHTING);
}

}  // namespace

struct CO3duGLDevice::PickState {
  bool selection = false;  // names in the selection buffer, else stencil marks
  COfuArray<_R3idSelect> candidates;
  _OfuPosition* node = nullptr;
  int pass = 0;
  int x = 0;
  GLint row = 0;  // the pixel's row from the bottom
  // Stencil marks run 1..m per batch; depth testing keeps the nearest
  // candidate's mark, and a batch that draws nothing nearer leaves the
  // winner of an earlier batch standing.
  int m = 255;
  int batch = 0;
  int identifier = 1;
  double bestDepth = 1.0;
  int bestIndex = -1;
  GLuint stencil = 0;

  void ReadPixel() {
    const double depth = read_depth(x, row);
    if (depth == bestDepth) return;
    bestDepth = depth;
    stencil = read_stencil(x, row);
    bestIndex = static_cast<int>(stencil) + batch * m - 1;
  }
};

int CO3duGLDevice::PickEntityPass(CO3duGLEntity* entity) {
  PickState& state = *m_pick;
  _R3idSelect candidate;
  candidate.position = state.node;
  candidate.pass = state.pass++;
  const int index = state.candidates.Add(candidate);
  if (state.selection) {
    glPushName(static_cast<GLuint>(index));
    DrawEntityVertices(entity);
    glPopName();
    return 1;
  }
  glStencilFunc(GL_ALWAYS, state.identifier, ~0u);
  DrawEntityVertices(entity);
  if (state.identifier == state.m) {
    state.ReadPixel();
    ++state.batch;
    state.identifier = 0;
  }
  ++state.identifier;
  return 1;
}

void CO3duGLDevice::DrawPickCandidates(CO3duGLStructure* structure, PickState& state) {
  m_pick = &state;
  _OfuPosition* cursor = structure->GetHead();
  while (cursor != nullptr) {
    _OfuPosition* node = cursor;
    cursor = node->next;
    CO3duGLEntity* entity = CO3duGLStructure::EntityOf(node);
    if (entity == nullptr || (entity->m_drawMode & O3DU_DRAW_PICKABLE) == 0) continue;
    state.node = node;
    state.pass = 0;
    DrawWithHooks(node, cursor, &CO3duGLDevice::PickEntityPass, false);
  }
  m_pick = nullptr;
}

int CO3duGLDevice::PickNearest(CO3duGLStructure* structure, int x, int y, _R3idSelect* hit) {
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
  glEnableClientState(GL_VERTEX_ARRAY);
  glDisable(GL_POINT_SMOOTH);
  glDisable(GL_LINE_SMOOTH);
  glDisable(GL_POLYGON_SMOOTH);
  glDisable(GL_LIGHTING);
  glEnable(GL_STENCIL_TEST);
  glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);

  PickState state;
  GLint bits = 0;
  glGetIntegerv(GL_STENCIL_BITS, &bits);
  if (bits >= 1 && bits <= 16) state.m = (1 << bits) - 1;
  state.x = x;
  state.row = m_pScene->m_viewport[3] - y;
  begin_pixel(x, state.row);
  DrawPickCandidates(structure, state);
  glDisable(GL_STENCIL_TEST);
  state.ReadPixel();
  end_pick();
  if (state.stencil == 0 || state.bestIndex < 0 || state.bestIndex >= state.candidates.GetSize()) return 0;
  *hit = state.candidates[state.bestIndex];
  hit->depth = state.bestDepth;
  return 1;
}

int CO3duGLDevice::PickAll(CO3duGLStructure* structure, int x, int y, COfuArray<_R3idSelect>& hits) {
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
  glEnableClientState(GL_VERTEX_ARRAY);
  const int size = std::max(4 * structure->GetCount() + 16, 512);
  std::vector<GLuint> buffer(static_cast<std::size_t>(size));
  glSelectBuffer(size, buffer.data());
  glRenderMode(GL_SELECT);
  glInitNames();

  const GLint row = m_pScene->m_viewport[3] - y;
  GLint viewport[4] = {m_pScene->m_viewport[0], m_pScene->m_viewport[1], m_pScene->m_viewport[2],
                       m_pScene->m_viewport[3]};
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  gluPickMatrix(x, row, 1.0, 1.0, viewport);
  m_pScene->ApplyProjection();
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  m_pScene->ApplyView();
  glDisable(GL_LIGHTING);
  hits.RemoveAll();

  PickState state;
  state.selection = true;
  DrawPickCandidates(structure, state);
  const int reported = glRenderMode(GL_RENDER);
  COfuArray<_R3idSelect> touched;
  // Each record: name count, minimum depth, maximum depth, the one name.
  for (int r = 0; r < reported && 4 * r + 3 < size; ++r) {
    const GLuint* record = buffer.data() + 4 * r;
    const GLuint name = record[3];
    if (record[0] != 1 || name >= static_cast<GLuint>(state.candidates.GetSize())) continue;
    _R3idSelect hit = state.candidates[static_cast<int>(name)];
    hit.depth = std::min(record[1], record[2]) / 4294967296.0;
    touched.Add(hit);
  }

  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
  glClearDepth(1.0);
  begin_pixel(x, row);
  // Hits that only touched the pick region, not the pixel, drop out here.
  CO3duGLModelar* modelar = m_pScene->m_pModelar;
  for (int i = 0; i < touched.GetSize(); ++i) {
    _R3idSelect hit = touched[i];
    CO3duGLEntity* entity = CO3duGLStructure::EntityOf(hit.position);
    glClear(GL_DEPTH_BUFFER_BIT);
    _OfuPosition* node = hit.position;
    modelar->DrawStart(node);
    const OfuMatrix4x4 saved = entity->m_matrix;
    // The pass the candidate was drawn in, so a multi-pass shape is refined
    // where it was hit.
    node = hit.position;
    modelar->PreDraw(node, entity->m_matrix, hit.pass);
    DrawEntityVertices(entity);
    node = hit.position;
    modelar->DrawEnd(node, 1);
    entity->m_matrix = saved;
    const double depth = read_depth(x, row);
    if (depth == 1.0) continue;
    hit.depth = depth;
    hits.Add(hit);
  }
  end_pick();
  SortHits(hits);
  return reported;
}

void CO3duGLDevice::SortHits(COfuArray<_R3idSelect>& hits) {
  const int count = hits.GetSize();
  int gap = count;
  bool swapped = true;
  while (gap > 1 || swapped) {
    gap = std::max(gap * 10 / 13, 1);
    swapped = false;
    for (int i = 0; i + gap < count; ++i) {
      if (hits[i].depth > hits[i + gap].depth) {
        std::swap(hits[i], hits[i + gap]);
        swapped = true;
      }
    }
  }
}
