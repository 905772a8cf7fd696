// Whole-camera operations: the view from the sky, the wandering camera and
// stopping what runs.
#include "lib3d/math/o3du_math_camera.h"
#include "platform/window/window.h"
#include "scene/bridge/cbusmdl.h"
#include "xview/core/xview.h"

namespace {

constexpr double kSkyRise = 100000.0;
constexpr int kWalkFilter = 3;

// The camera the container was last drawn with becomes the view's.
void take_container_camera(XView& view) {
  _R3idCamera shown;
  view.bridge->Modelar()->GetCamera(shown);
  view.SetCamera({shown.eye.x, shown.eye.y, shown.eye.z}, {shown.target.x, shown.target.y, shown.target.z}, 0, 0);
}

}  // namespace

void XView::ViewFromSky() {
  if (projection == nullptr) return;
  const ScenePoint look = projection->look_at;
  const ScenePoint eye{projection->eye.x, projection->eye.y, projection->eye.z + kSkyRise};
  navigation_mode = 3;
  FlyTo(look, 0, &eye, flight_time, 0, 0, 0);
}

void XView::WanderCamera(int on) {
  if (!bridge || bridge->Modelar() == nullptr) return;
  if (on == 1) {
    // A walk in a hidden window would be seen by no one to be ended.
    if (wandering == 1 || walks_barred != 0 || !platform::is_visible(main_window)) return;
    wandering = 0;
    // Runs its own message loop until the flag is cleared. Its frames pass
    // by the view's redraw, so a running recording takes them here.
    CO3duMathCamera::Walk(bridge->Modelar(), kWalkFilter, wandering, main_dc.get(), [this] {
      if (!recorder) return;
      take_container_camera(*this);
      CaptureFrame();
      AdvanceRecordClock();
    });
    return;
  }
  wandering = 0;
  // The view stays where the walk left it.
  take_container_camera(*this);
}

void XView::SetWandering(int on) {
  StopActions();
  WanderCamera(on);
}

void XView::PlayStop() {
  StopActions();
  WanderCamera(0);
}
