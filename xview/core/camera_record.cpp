// The camera record of a view and the settings made with it.
#include <cstring>

#include "common/files/calendar.h"
#include "common/geometry/small_geometry.h"
#include "scene/bridge/cbusmdl.h"
#include "xview/core/xview.h"

namespace {
constexpr double kDefaultLens = 55.0;
}

// Pens are freed before view_projection_init, while the record still holds their handles. A record
// must therefore be initialised before it comes here.
void XView::ResetCamera(ViewProjection* camera) {
  if (camera == nullptr) return;
  view_projection_free_pens(camera);
  view_projection_init(camera);
  camera->eye = {100, -100, 100};
  camera->look_at = {0, 0, 0};
  camera->roll = 0;
  camera->window_height = 1.0;
  camera->lens = kDefaultLens;
  camera->light_azimuth = 270;
  camera->light_elevation = 45;
}

ViewProjection* XView::CreateCameraRecord() {
  // The braces value-initialise the record, so ResetCamera does not free pens through
  // indeterminate handles.
  auto* camera = new ViewProjection{};
  ResetCamera(camera);
  return camera;
}

void XView::FreeCamera(ViewProjection* camera) {
  if (camera == nullptr) return;
  view_projection_free_pens(camera);
  delete camera;
}

// A copy shares the source's pens, so passing it to ResetCamera or FreeCamera would free pens the
// source still uses.
void XView::CopyProjection(ViewProjection* destination, const ViewProjection* source) {
  if (destination == nullptr || source == nullptr || destination == source) return;
  *destination = *source;  // the pens are shared handles, owned by the source's view
}

void XView::InitShadowDefaults() {
  const platform::LocalTime now = platform::to_local_time(platform::clock().now());
  shadow.colour = 0x212121;
  shadow.translucency = 0.7;
  shadow.latitude = 35.6894;
  shadow.longitude = 139.6917;
  // Day and time of day are taken from the local clock at the call, so these two defaults differ
  // from run to run, unlike the rest.
  shadow.day = month_day_to_day(now.month, now.day);
  shadow.time_of_day = deg_min_to_deg(now.hour, now.minute);
  shadow.north = 0;
  lights.sun_factors[0] = 0.2;
  lights.sun_factors[1] = 0.7;
  lights.sun_factors[2] = 0;
  lights.head_factors[0] = 0;
  lights.head_factors[1] = 0.7;
  lights.head_factors[2] = 1;
  lights.head_factors[3] = 0;
}

void XView::UpdateMenuScale() {
  // A menu height of zero or less keeps the previous scale and avoids a division by zero.
  if (projection == nullptr || menu_screen_height <= 0) return;
  window_scale = projection->window_pixel_height / menu_screen_height;
}

// Without a projection the origin is given, so a non-null out is filled in either case.
void XView::LookAtPoint(ScenePoint* out) const {
  if (out == nullptr) return;
  *out = projection != nullptr ? projection->look_at : ScenePoint{0, 0, 0};
}

void XView::ExtendDrawingExtent(const ScenePoint& world_point) { bbox_extend(&drawing_extent, world_point); }
