// Changing a shape in place: draw mode, pick and shadow behaviour,
// visibility, matrix and removal.
#include "scene/bridge/cbusmdl.h"

#include <algorithm>

namespace {

// The pick override of a shape; a shape without one follows its visibility.
int pick_override_of(CO3duGLModelar& model, _OfuPosition* position) {
  int value = 0;
  return model.GetProp1(position, kShapePickOverrideKey, value) != 0 ? value : -1;
}

// The draw state with the pickable bit the override and the hidden bit give.
int reconcile_pickable(int state, int pick_override) {
  bool pickable = (state & O3DU_DRAW_HIDDEN) == 0;
  if (pick_override == 0) pickable = true;
  if (pick_override == 1) pickable = false;
  return pickable ? state | O3DU_DRAW_PICKABLE : state & ~O3DU_DRAW_PICKABLE;
}

// The draw state is read and written on the shape record itself: reading
// it through a whole primitive would copy every vertex list. Drawing,
// picking and shadows read the bits afresh each frame.
int read_draw_state(CO3duGLModelar& model, _OfuPosition* position) { return static_cast<int>(model.GetDrawMode(position)); }

void write_draw_state(CO3duGLModelar& model, _OfuPosition* position, int state) { model.SetDrawMode(position, state); }

}  // namespace

int CBusMDL::SetDrawMode(_OfuPosition* position, int display_mode, int line_width) {
  if (!m_model || position == nullptr) return 0;
  CO3duPrimitive primitive;
  m_model->GetPrimitive(position, primitive, O3DU_PART_TYPE);
  int faces = 0;
  m_model->GetProp1(position, kShapeFaceCountKey, faces);
  const int type = (display_mode & 1) != 0 ? O3DU_TRIANGLE_FAN : O3DU_LINE_STRIP;
  const float width = static_cast<float>(std::clamp(line_width, 1, 9));
  faces = std::min(faces, primitive.m_polygonList.GetSize());
  bool changed = false;
  for (int i = 0; i < faces; ++i) {
    CO3duTrianglePolys& polys = primitive.m_polygonList[i];
    if (polys.m_type == O3DU_LINE_LIST || polys.m_type == type) continue;
    polys.m_type = type;
    polys.m_lineWidth = width;
    changed = true;
  }
  if (changed) m_model->ChangePrimitive(position, primitive, O3DU_PART_TYPE);
  return 1;
}

int CBusMDL::SetPositionProps(_OfuPosition* position, int opaque, int pick_override) {
  if (!m_model || position == nullptr) return 0;
  m_model->SetProp1(position, kShapeOpaqueKey, opaque);
  m_model->SetProp1(position, kShapePickOverrideKey, pick_override);
  // The override holds from now on, not only from the next visibility change.
  const int state = read_draw_state(*m_model, position);
  const int reconciled = reconcile_pickable(state, pick_override);
  if (reconciled != state) write_draw_state(*m_model, position, reconciled);
  return 1;
}

int CBusMDL::SetTransparencyProps(_OfuPosition* position, double transparency, int pick_setting) {
  if (!m_model || position == nullptr) return 0;
  const int opaque = transparency >= 0.999 ? 0 : -1;
  int pick_override = transparency > 1.5 ? 1 : -1;
  if (pick_setting == 1) pick_override = 1;
  if (pick_setting == -1) pick_override = 0;
  return SetPositionProps(position, opaque, pick_override);
}

int CBusMDL::SetPositionVisible(_OfuPosition* position, int visible) {
  if (!m_model || position == nullptr) return 0;
  int state = read_draw_state(*m_model, position);
  state = visible != 0 ? state & ~O3DU_DRAW_HIDDEN : state | O3DU_DRAW_HIDDEN;
  write_draw_state(*m_model, position, reconcile_pickable(state, pick_override_of(*m_model, position)));
  return 1;
}

int CBusMDL::SetPositionShadow(_OfuPosition* position, int no_shadow) {
  if (!m_model || position == nullptr) return 0;
  int state = read_draw_state(*m_model, position);
  state = no_shadow != 0 ? state | O3DU_DRAW_NO_SHADOW : state & ~O3DU_DRAW_NO_SHADOW;
  write_draw_state(*m_model, position, state);
  return state;
}

void CBusMDL::CopyMatrix(OfuMatrix4x4& out, const double matrix[16]) { std::copy(matrix, matrix + 16, out.m); }

int CBusMDL::SetPositionMatrix(_OfuPosition* position, const double matrix[16]) {
  if (!m_model || position == nullptr || matrix == nullptr) return 0;
  OfuMatrix4x4 placement;
  CopyMatrix(placement, matrix);
  m_model->SetMatrix(position, placement);
  return 1;
}

_OfuPosition* CBusMDL::RemovePosition(_OfuPosition* position) {
  if (!m_model || position == nullptr) return nullptr;
  m_model->RemoveShapeAt(position);
  return nullptr;
}
