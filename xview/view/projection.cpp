// The projection set-up that runs first on every redraw: frame values,
// lights, the sun shadow, the background and the camera-bound trunks.
#include "common/geometry/small_geometry.h"
#include "scene/bridge/cbusmdl.h"
#include "scene/tree/xtrunk.h"
#include "xview/core/xview.h"

namespace {

// Brings the projection, the lights, the background and the camera-bound parts up to date before a
// picture is drawn. SetFrameValues derives the window frame from its height and the screen's
// shape, and SetupProjection calls it first, then passes the scene values on to the 3D container.
// Its result is 0 only when there is no projection, which tells the callers to stop.
constexpr double kLensBase = 55.0;

float level_of(double factor, double level) { return static_cast<float>(factor * level); }

OfuColorValue grey(float v) { return {v, v, v, 1.0f}; }

}  // namespace

// Needs a projection: it is dereferenced unchecked, so callers test it first.
void XView::SetFrameValues() {
  ViewProjection& p = *projection;
  const double height = p.window_height;
  // The width follows the screen's aspect: height 10 on a 1600 x 800 screen gives width 20, lens
  // 5.5 and a scale of 80 pixels per unit. Without a screen height the frame is square.
  const double width = p.screen_height > 0 ? height * p.screen_width / p.screen_height : height;
  SetLens(height > 0 ? kLensBase / height : kLensBase);
  p.window_width = width;
  p.window_left = -width / 2;
  p.window_bottom = -height / 2;
  p.scale = width > 0 ? p.screen_width / width : 0;
}

int XView::SetupProjection(int selection_colour) {
  if (projection == nullptr) return 0;
  SetFrameValues();
  ApplySectionPlane(section.on);
  if (selection_colour == 1) {
    // After a rebuild or a change of the colouring mode every trunk takes
    // its highlight and draw mode again.
    ApplySelectionColor();
    ApplyWireframeSwitch();
  }
  sub_CO3duGLModelar* model = bridge ? bridge->Modelar() : nullptr;
  if (model != nullptr) {
    const double level = lights.light_level;
    OfuLight head;
    // The light is read first and written back whole, so the fields not set here keep their
    // values.
    model->GetLight(0, head);
    head.diffuse = grey(level_of(lights.head_factors[1], level));
    head.ambient = grey(level_of(lights.head_factors[0], level));
    head.specular = grey(level_of(lights.head_factors[2], level));
    head.attenuation = level_of(lights.head_factors[3], level);
    model->SetLight(0, head);
    OfuLight sun;
    model->GetLight(1, sun);
    sun.ambient = grey(level_of(lights.sun_factors[0], level));
    sun.diffuse = grey(level_of(lights.sun_factors[1], level));
    sun.specular = grey(level_of(lights.sun_factors[2], level));
    sun.direction = OfuVector3(0, 0, -1);
    model->SetLight(1, sun);
    ApplySunShadow();
    if (ground_grid != nullptr)
      bridge->SetPositionVisible(static_cast<_OfuPosition*>(ground_grid), world_mesh != 0 ? 1 : 0);
    // The lowest byte is red: 0xFF8000 gives red 0, green 128/255 and blue 1, each then multiplied
    // by the light level.
    const int back = background_colour;
    model->SetBkColor({level_of((back & 0xFF) / 255.0, level), level_of(((back >> 8) & 0xFF) / 255.0, level),
                       level_of(((back >> 16) & 0xFF) / 255.0, level), 1.0f});
    // Radius 0 means no extent has been kept yet; later redraws reuse the stored one.
    if (bridge->m_extentRadius == 0) MeasureModel();
  }
  UpdateEyeMarker();
  UpdateMarkers();
  UpdateViewAngles();
  if (root != nullptr) root->UpdateCameraFixedTransforms(1);
  return 1;
}
