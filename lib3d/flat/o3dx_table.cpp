/*
 * Keeps the open models in a process-wide array and reaches them by handle, which is simply the
 * slot index. O3dxOpen fills the lowest free slot; the other calls look the handle up through
 * model_of, directly or by with_model, and give 0 or null when it names no model. Shapes pass
 * between models through one shared primitive, filled by O3dxGetPrimitive and consumed by
 * O3dxAddPrimitive. Slots are emptied all together, by O3dxCreate or O3dxDelete.
 */
#include "kobu3d/o3dx.h"
#include "lib3d/flat/o3dx_table.h"
#include "lib3d/gl/gl_modelar.h"
#include "lib3d/io/o3du_read_mesh3.h"
#include "lib3d/io/o3du_write_mesh3.h"

#include <array>
#include <memory>

namespace {

// Callers must not overlap calls: the interface holds no lock.
std::array<std::unique_ptr<CO3duModelar>, o3dx::kModelSlots> g_models;
// Null until O3dxGetPrimitive first fills it, and again after O3dxCreate.
std::unique_ptr<CO3duPrimitive> g_shared;

void release_models() {
  for (std::unique_ptr<CO3duModelar>& model : g_models) model.reset();
}

}  // namespace

namespace o3dx {

CO3duModelar* model_of(long handle) {
  // Tested before the cast, which would turn -1 into a huge index; 15 is the last handle that
  // passes.
  if (handle < 0 || handle >= kModelSlots) return nullptr;
  return g_models[static_cast<std::size_t>(handle)].get();
}

}  // namespace o3dx

// Models still open are released rather than forgotten, so a second call
// leaks nothing.
long O3dxCreate() {
  release_models();
  g_shared.reset();
  return 1;
}

// The shared primitive outlives the models, so a shape fetched before the
// delete can still be added to a model opened after it.
long O3dxDelete() {
  release_models();
  return 1;
}

long O3dxOpen(O3duDC& dc) {
  for (long handle = 0; handle < o3dx::kModelSlots; ++handle) {
    std::unique_ptr<CO3duModelar>& slot = g_models[static_cast<std::size_t>(handle)];
    if (slot != nullptr) continue;
    slot = std::make_unique<CO3duGLModelar>();
    slot->Initialize(dc);
    OfuVector3 center;
    slot->GetCenterPoint(center, 0);
    // The centre must be read before it can become the offset, and the camera is fitted last, with
    // that offset set.
    slot->SetOffset(center);
    slot->SetCameraForAllView_Hi(0);
    return handle;
  }
  // Zero is a valid handle, so a full table gives -1, which model_of then refuses.
  return -1;
}

long O3dxInitialize(const long& handle, O3duDC& dc) {
  return o3dx::with_model(handle, [&](CO3duModelar& model) { model.Initialize(dc); });
}

long O3dxDrawModel(const long& handle, O3duDC& dc) {
  return o3dx::with_model(handle, [&](CO3duModelar& model) {
    model.SetCurrent(dc);
    model.DrawModel(dc);
  });
}

_OfuPosition* O3dxRead(const long& handle, const char* path) {
  CO3duModelar* model = o3dx::model_of(handle);
  if (model == nullptr || path == nullptr) return nullptr;
  return CO3duReadMesh3::ReadFile_Singlepos(*model, path);
}

long O3dxWrite(const long& handle, const char* path) {
  CO3duModelar* model = o3dx::model_of(handle);
  if (model == nullptr || path == nullptr) return 0;
  return CO3duWriteMesh3::WriteModel(*model, path, 1);
}

long O3dxGetPrimitive(const long& handle, _OfuPosition* const& position) {
  CO3duModelar* model = o3dx::model_of(handle);
  if (model == nullptr) return 0;
  // A new primitive each time, so nothing of the shape copied before remains in it.
  g_shared = std::make_unique<CO3duPrimitive>();
  model->GetPrimitive(position, *g_shared, O3DU_PART_ALL);
  return 1;
}

_OfuPosition* O3dxAddPrimitive(const long& handle) {
  CO3duModelar* model = o3dx::model_of(handle);
  if (model == nullptr || g_shared == nullptr) return nullptr;
  return model->AddPrimitive(*g_shared);
}

long O3dxRemoveShapeAt(const long& handle, _OfuPosition* const& position) {
  return o3dx::with_model(handle, [&](CO3duModelar& model) {
    _OfuPosition* copy = position;  // the caller's variable keeps its value
    model.RemoveShapeAt(copy);
  });
}

_OfuPosition* O3dxHitTest(const long& handle, const int& x, const int& y, O3duDC& dc) {
  CO3duModelar* model = o3dx::model_of(handle);
  if (model == nullptr) return nullptr;
  _R3idSelect hit{};
  return model->HitTestS(dc, x, y, hit);
}
