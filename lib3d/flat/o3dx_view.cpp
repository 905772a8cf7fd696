// Background, camera, navigation and lights through the flat interface:
// the flat double arrays are translated to and from the library's records.

#include "kobu3d/o3dx.h"
#include "lib3d/flat/o3dx_table.h"
#include "lib3d/math/o3du_math_camera.h"

#include <cmath>

namespace {

// Reads ten doubles: eye in 0 to 2, target in 3 to 5, then field of view, near clip, far clip and
// aspect in 6 to 9. The length cannot be checked here, so the caller must supply all ten.
_R3idCamera camera_from(const double* a) {
  _R3idCamera camera;
  camera.eye = OfuVector3(a[0], a[1], a[2]);
  camera.target = OfuVector3(a[3], a[4], a[5]);
  camera.fieldOfView = a[6];
  camera.nearClip = a[7];
  camera.farClip = a[8];
  camera.aspect = a[9];
  return camera;
}

// Writes the same ten places that camera_from reads; a change to the order in one must be made in
// the other, or a camera read and set again would come back scrambled.
void camera_to(const _R3idCamera& camera, double* a) {
  const double values[10] = {camera.eye.x,        camera.eye.y,     camera.eye.z,    camera.target.x, camera.target.y,
                             camera.target.z,     camera.fieldOfView, camera.nearClip, camera.farClip,  camera.aspect};
  for (int i = 0; i < 10; ++i) a[i] = values[i];
}

// Takes four doubles as r, g, b, a. Narrowing to float means 0.1 comes back from color_to as a
// nearby value, not exactly 0.1.
OfuColorValue color_from(const double* a) {
  return {static_cast<float>(a[0]), static_cast<float>(a[1]), static_cast<float>(a[2]), static_cast<float>(a[3])};
}

// The on switch is truncated toward zero; what no int holds counts as on.
int switch_from(double value) {
  // Converting NaN, an infinity or a value beyond int's range is undefined in C++, so these are
  // caught before the cast. Thus 0.9 gives 0, -1.5 gives -1, and 3e9 or NaN gives 1.
  if (!std::isfinite(value) || std::fabs(value) >= 2147483647.0) return 1;
  return static_cast<int>(value);
}

void color_to(const OfuColorValue& c, double* a) {
  a[0] = c.r;
  a[1] = c.g;
  a[2] = c.b;
  a[3] = c.a;
}

}  // namespace

long O3dxSetBkColor(const long& handle, const double* color) {
  CO3duModelar* model = o3dx::model_of(handle);
  if (model == nullptr || color == nullptr) return 0;
  // Only three doubles are read; alpha is fixed at 1, so a fourth element in the caller's array
  // has no effect.
  model->SetBkColor({static_cast<float>(color[0]), static_cast<float>(color[1]), static_cast<float>(color[2]), 1.0f});
  return 1;
}

long O3dxGetCamera(const long& handle, double* camera) {
  CO3duModelar* model = o3dx::model_of(handle);
  if (model == nullptr || camera == nullptr) return 0;
  _R3idCamera current;
  model->GetCamera(current);
  camera_to(current, camera);
  return 1;
}

long O3dxSetCamera(const long& handle, const double* camera) {
  CO3duModelar* model = o3dx::model_of(handle);
  if (model == nullptr || camera == nullptr) return 0;
  model->SetCamera(camera_from(camera));
  return 1;
}

long O3dxSetCameraForAllView(const long& handle, const long& mode, O3duDC& dc) {
  return o3dx::with_model(handle, [&](CO3duModelar& model) {
    CO3duMathCamera::ModelarAllmodelView(&model, 3, dc, static_cast<int>(mode));
  });
}

long O3dxAnimationCamera(const long& handle, const double* from, const double* to, const double& milliseconds,
                         O3duDC& dc) {
  CO3duModelar* model = o3dx::model_of(handle);
  // All three pointers are tested before either array is read, so a null one starts no animation.
  if (model == nullptr || from == nullptr || to == nullptr) return 0;
  model->AnimationCamera(camera_from(from), camera_from(to), milliseconds, dc);
  return 1;
}

long O3dxPanTilt(const long& handle, const double& pan, const double& tilt) {
  return o3dx::with_model(handle, [&](CO3duModelar& model) { model.PanTilt(pan, tilt); });
}

long O3dxDolly(const long& handle, const double& forward, const double& left, const double& up,
               const long& keepTarget) {
  return o3dx::with_model(handle,
                          [&](CO3duModelar& model) { model.Dolly(forward, left, up, static_cast<int>(keepTarget)); });
}

long O3dxFly(const long& handle, const double& forward, const double& right, const double& up,
             const long& keepTarget) {
  return o3dx::with_model(handle,
                          [&](CO3duModelar& model) { model.Fly(forward, right, up, static_cast<int>(keepTarget)); });
}

long O3dxRoundDolly(const long& handle, const double& elevation, const double& azimuth) {
  return o3dx::with_model(handle, [&](CO3duModelar& model) { model.RoundDolly(elevation, azimuth); });
}

long O3dxApproachCamera(const long& handle, const double& x, const double& y, const double& distance,
                        const long& pick, O3duDC& dc) {
  return o3dx::with_model(handle, [&](CO3duModelar& model) {
    model.ApproachCamera(OfuVector2(x, y), distance, static_cast<int>(pick), dc);
  });
}

// Fills 21 doubles: type at 0, diffuse from 1, ambient from 5, specular from 9, position from 13,
// direction from 16, the on switch at 19 and attenuation at 20. O3dxSetLight reads the same
// layout, so the two must change together.
long O3dxGetLight(const long& handle, const long& number, double* light) {
  CO3duModelar* model = o3dx::model_of(handle);
  if (model == nullptr || light == nullptr) return 0;
  OfuLight current;
  model->GetLight(static_cast<int>(number), current);
  // For a type other than 0 or 1 the caller's light[0] keeps its old value, so it should be given
  // a known value before the call.
  if (current.type == 0 || current.type == 1) light[0] = current.type;
  color_to(current.diffuse, light + 1);
  color_to(current.ambient, light + 5);
  color_to(current.specular, light + 9);
  light[13] = current.position.x;
  light[14] = current.position.y;
  light[15] = current.position.z;
  light[16] = current.direction.x;
  light[17] = current.direction.y;
  light[18] = current.direction.z;
  light[19] = current.on;
  light[20] = current.attenuation;
  return 1;
}

// Builds a whole record from all 21 doubles, with no way to leave one out. To change a single
// value, fill the rest first, for instance with O3dxGetLight.
long O3dxSetLight(const long& handle, const long& number, const double* light) {
  CO3duModelar* model = o3dx::model_of(handle);
  if (model == nullptr || light == nullptr) return 0;
  OfuLight made;
  // Everything but zero becomes 1: 2, 0.5 and even NaN, which compares unequal to zero.
  made.type = light[0] == 0.0 ? 0 : 1;
  made.diffuse = color_from(light + 1);
  made.ambient = color_from(light + 5);
  made.specular = color_from(light + 9);
  made.position = OfuVector3(light[13], light[14], light[15]);
  made.direction = OfuVector3(light[16], light[17], light[18]);
  made.on = switch_from(light[19]);
  made.attenuation = static_cast<float>(light[20]);
  model->SetLight(static_cast<int>(number), made);
  return 1;
}
