// Picking: the nearest pick marks every candidate with a stencil
// identifier and reads depth and stencil back at the pixel; the full pick
// collects candidates through the selection buffer and refines each by
// drawing it alone. A candidate whose bounds cannot reach the pixel is
// left out before it is drawn: drawn, it could not have been hit. With the
// library's own draw hooks, the pick index names the few shapes whose world
// boxes can reach the pixel, so that a pick does not visit every shape.
#define GL_GLEXT_PROTOTYPES 1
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
  glBindBuffer(GL_ARRAY_BUFFER, 0);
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
  // Projection times view, column order, and the viewport, as the scene
  // set them for the pick.
  double toClip[16] = {};
  GLint viewport[4] = {};

  void TakeView() {
    double projection[16], view[16];
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetDoublev(GL_MODELVIEW_MATRIX, view);
    multiply(projection, view, toClip);
    glGetIntegerv(GL_VIEWPORT, viewport);
  }

  static void multiply(const double* a, const double* b, double* out) {
    for (int c = 0; c < 4; ++c)
      for (int r = 0; r < 4; ++r) {
        double sum = 0;
        for (int k = 0; k < 4; ++k) sum += a[4 * k + r] * b[4 * c + k];
        out[4 * c + r] = sum;
      }
  }

  // False only when the entity, drawn with its matrix, surely misses the
  // pixel: its bounds project beside the pixel (with room for its widest
  // line or point) or wholly before the near or beyond the far plane.
  // Shapes in screen space and bounds reaching behind the eye are drawn.
  bool MayCover(const CO3duGLEntity& entity, float width) const {
    if (entity.m_flag2D != 0) return true;
    if (entity.m_boundsEmpty) return false;
    double m[16];
    multiply(toClip, entity.m_matrix.m, m);
    double lo[3] = {1e300, 1e300, 1e300}, hi[3] = {-1e300, -1e300, -1e300};
    for (int corner = 0; corner < 8; ++corner) {
      const double p[3] = {(corner & 1) ? entity.m_boundsMax[0] : entity.m_boundsMin[0],
                           (corner & 2) ? entity.m_boundsMax[1] : entity.m_boundsMin[1],
                           (corner & 4) ? entity.m_boundsMax[2] : entity.m_boundsMin[2]};
      double clip[4];
      for (int r = 0; r < 4; ++r) clip[r] = m[r] * p[0] + m[4 + r] * p[1] + m[8 + r] * p[2] + m[12 + r];
      if (!(clip[3] > 1e-9)) return true;
      for (int k = 0; k < 3; ++k) {
        const double v = clip[k] / clip[3];
        lo[k] = v < lo[k] ? v : lo[k];
        hi[k] = v > hi[k] ? v : hi[k];
      }
    }
    if (lo[2] > 1.0 || hi[2] < -1.0) return false;
    const double margin = width / 2 + 1;
    const double x0 = viewport[0] + (lo[0] + 1) * viewport[2] / 2, x1 = viewport[0] + (hi[0] + 1) * viewport[2] / 2;
    const double y0 = viewport[1] + (lo[1] + 1) * viewport[3] / 2, y1 = viewport[1] + (hi[1] + 1) * viewport[3] / 2;
    return x1 + margin >= x && x0 - margin <= x + 1 && y1 + margin >= row && y0 - margin <= row + 1;
  }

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
  if (!state.MayCover(*entity, EntityBounds(entity))) {
    ++state.pass;
    return 1;
  }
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

void CO3duGLDevice::DrawPickCandidate(_OfuPosition* node, _OfuPosition*& cursor) {
  m_pick->node = node;
  m_pick->pass = 0;
  DrawWithHooks(node, cursor, &CO3duGLDevice::PickEntityPass, false);
}

void CO3duGLDevice::DrawPickCandidates(CO3duGLStructure* structure, PickState& state) {
  m_pick = &state;
  if (m_pScene->m_pModelar->DrawsShapesAsStored()) {
    RefreshPickIndex(structure);
    CO3duGLPixelReach reach(state.toClip, state.viewport, state.x, state.row);
    for (const CO3duGLPickIndex::Entry& entry : structure->m_pickIndex.Entries()) {
      if (!reach.MayReach(entry)) continue;
      _OfuPosition* cursor = entry.node->next;
      DrawPickCandidate(entry.node, cursor);
    }
  } else {
    _OfuPosition* cursor = structure->GetHead();
    while (cursor != nullptr) {
      _OfuPosition* node = cursor;
      cursor = node->next;
      CO3duGLEntity* entity = CO3duGLStructure::EntityOf(node);
      if (entity != nullptr && (entity->m_drawMode & O3DU_DRAW_PICKABLE) != 0) DrawPickCandidate(node, cursor);
    }
  }
  m_pick = nullptr;
}

CO3duGLPickIndex::Entry CO3duGLDevice::PickEntry(_OfuPosition* node) {
  using Reach = CO3duGLPickIndex::Reach;
  CO3duGLPickIndex::Entry entry{{0, 0, 0}, {0, 0, 0}, 1.0f, Reach::kNever, node};
  CO3duGLEntity* entity = CO3duGLStructure::EntityOf(node);
  if (entity == nullptr || (entity->m_drawMode & O3DU_DRAW_PICKABLE) == 0) return entry;
  entry.width = EntityBounds(entity);
  if (entity->m_flag2D != 0) {
    entry.reach = Reach::kAlways;
  } else if (!entity->m_boundsEmpty) {
    entry.reach = CO3duGLPickIndex::WorldBox(entity->m_boundsMin, entity->m_boundsMax, entity->m_matrix.m, entry);
  }
  return entry;
}

void CO3duGLDevice::RefreshPickIndex(CO3duGLStructure* structure) {
  CO3duGLPickIndex& index = structure->m_pickIndex;
  if (index.Stale()) {
    index.Restart();
    for (_OfuPosition* node = structure->GetHead(); node != nullptr; node = node->next) {
      const std::int32_t slot = index.Add(PickEntry(node));
      if (CO3duGLEntity* entity = CO3duGLStructure::EntityOf(node)) entity->m_pickSlot = slot;
    }
    return;
  }
  for (_OfuPosition* node : index.TakeChanged()) {
    const CO3duGLEntity* entity = CO3duGLStructure::EntityOf(node);
    if (entity != nullptr) index.At(entity->m_pickSlot) = PickEntry(node);
  }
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
  state.TakeView();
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
  PickState state;
  state.selection = true;
  state.x = x;
  state.row = m_pScene->m_viewport[3] - y;
  state.TakeView();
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
