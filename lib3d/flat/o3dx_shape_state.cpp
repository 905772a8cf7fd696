// Draw mode, matrix, colour and properties of one shape through the flat
// interface.

#include "kobu3d/o3dx.h"
#include "lib3d/flat/o3dx_table.h"
#include "lib3d/mesh/o3du_math_primitive.h"

namespace {

// Translucent shapes go behind the opaque ones in the drawing order, so
// that what lies behind them is already drawn.
void order_by(CO3duModelar& model, _OfuPosition*& position, double opacity) {
  if (opacity < 1.0) {
    model.MoveDepthToTail(position);
  } else {
    model.MoveDepthToHead(position);
  }
}

}  // namespace

// Both read the shape's own 2D flag before the change, which would
// otherwise take a fresh primitive's.
long O3dxSetDrawMode(const long& handle, _OfuPosition* const& position, const long& mode) {
  return o3dx::with_model(handle, [&](CO3duModelar& model) {
    _OfuPosition* copy = position;
    model.SetDrawMode(copy, mode);
  });
}

long O3dxSetMatrix(const long& handle, _OfuPosition* const& position, const double* matrix) {
  CO3duModelar* model = o3dx::model_of(handle);
  if (model == nullptr || matrix == nullptr) return 0;
  CO3duPrimitive primitive;
  model->GetPrimitive(position, primitive, O3DU_PART_MATRIX);
  for (int i = 0; i < 16; ++i) primitive.m_matrix.m[i] = matrix[i];
  model->ChangePrimitive(position, primitive, O3DU_PART_MATRIX);
  return 1;
}

_OfuPosition* O3dxSetAlpha(const long& handle, _OfuPosition*& position, const double& alpha) {
  CO3duModelar* model = o3dx::model_of(handle);
  if (model == nullptr) return nullptr;
  model->ChangeAlpha(position, static_cast<float>(alpha));
  order_by(*model, position, alpha);
  return reinterpret_cast<_OfuPosition*>(1);
}

long O3dxSetMaterial(const long& handle, _OfuPosition*& position, const double* color, double ambient,
                     double diffuse, double specular, double power) {
  CO3duModelar* model = o3dx::model_of(handle);
  if (model == nullptr || color == nullptr) return 0;
  const OfuColorValue base{static_cast<float>(color[0]), static_cast<float>(color[1]), static_cast<float>(color[2]),
                           static_cast<float>(color[3])};
  _OfuMaterial material = MakeMaterial(base, ambient, diffuse, specular, power);
  model->ChangeMaterial(position, material);
  order_by(*model, position, color[4]);
  return 1;
}

long O3dxSetProp(const long& handle, _OfuPosition* const& position, const long& key, const long& value) {
  return o3dx::with_model(handle, [&](CO3duModelar& model) {
    model.SetProp1(position, static_cast<int>(key), static_cast<int>(value));
  });
}

long O3dxGetProp(const long& handle, _OfuPosition* const& position, const long& key, long& value) {
  CO3duModelar* model = o3dx::model_of(handle);
  if (model == nullptr) return 0;
  int found = 0;
  const int result = model->GetProp1(position, static_cast<int>(key), found);
  value = found;
  return result != 0 ? 1 : 0;
}
