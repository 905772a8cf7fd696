#pragma once
// Camera motions: pan and tilt, dolly, orbit, fly, approach a window point,
// zoom into a viewport rectangle, and the axonometric view rectangle.
// Angles are degrees; degenerate input leaves the camera unchanged.

#include "lib3d/core/ofu_records.h"
#include "lib3d/export.h"

#include <functional>

class CO3duModelar;
namespace platform::gl {
class DeviceContext;
}

// Told after each frame a timed move has drawn on its device context.
using O3duFrameShown = std::function<void()>;

class KOBU3D_API CO3duMathCamera {
 public:
  CO3duMathCamera() = default;
  CO3duMathCamera(const CO3duMathCamera&) = default;
  CO3duMathCamera& operator=(const CO3duMathCamera&) = default;
  virtual ~CO3duMathCamera();

  // Turns the view about the eye: positive pan clockwise seen from above,
  // positive tilt up. Refused at ±90 degrees of elevation.
  static void PanTilt(_R3idCamera& camera, double pan, double tilt);
  static void PanTilt(_R3idAxoCamera& camera, double pan, double tilt);

  // Moves horizontally along the view (forward, left) and vertically (up);
  // the target follows unless keepTarget is set.
  static void Dolly(_R3idCamera& camera, double forward, double left, double up, int keepTarget);
  static void Dolly(_R3idAxoCamera& camera, double forward, double left, double up, int keepTarget);

  // Orbits the eye about the target.
  static void RoundDolly(_R3idCamera& camera, double elevationChange, double azimuthChange);
  static void RoundDolly(_R3idAxoCamera& camera, double elevationChange, double azimuthChange);

  // Moves along the camera's own axes.
  static void Fly(_R3idCamera& camera, double forward, double right, double up, int keepTarget);
  // Shrinks the viewed window by zoom (keeping its proportions) and moves
  // the view right and up.
  static void Fly(_R3idAxoCamera& camera, double zoom, double right, double up, int keepTarget);

  // offset: window point from the viewport centre in pixels (y up). With a
  // distance, flies towards the target; without, turns towards the point.
  static void ApproachCamera(_R3idCamera& camera, OfuVector2 offset, double viewportHeight, double ratio,
                             double distance);

  // Enlarges and shifts the viewport so that the rectangle between the
  // corners (window pixels, y down) fills the old one. 1 changed, 0 refused
  // (empty rectangle or more than fivefold zoom); the viewport may be
  // changed also on 0.
  static int ViewportZoom(const _R3idCamera& camera, _R3idViewport& viewport, OfuVector2 first, OfuVector2 second);

  // The orthographic view rectangle around the target.
  static void TargetToScreen(_R3idAxoCamera& camera, _OFUDRECT& rect);

  // Timed moves of a container's camera that draw every frame on dc and
  // keep the window responsive: each turn takes one posted message and
  // passes it on; a cancel (the Cancel command or a click on the close
  // box) or a handler clearing `running` ends the move where it is.
  // Eased out: the fraction done after e of T milliseconds is
  // 1 - (1 - e/T)^2; the end camera is set, not drawn.
  static void AnimationCamera_Sec2(CO3duModelar* model, _R3idCamera from, _R3idCamera to, double milliseconds,
                                   platform::gl::DeviceContext* dc, int& running,
                                   const O3duFrameShown& shown = {});
  static void AnimationCamera_Sec2(CO3duModelar* model, _R3idAxoCamera from, _R3idAxoCamera to,
                                   double milliseconds, platform::gl::DeviceContext* dc, int& running);
  static void AnimationCamera_Sec(CO3duModelar* model, _R3idCamera from, _R3idCamera to, double milliseconds,
                                  platform::gl::DeviceContext* dc);
  // Fits the shapes that pass the filter bits and moves there.
  static void ModelarAllmodelView(CO3duModelar* model, int filter, platform::gl::DeviceContext* dc,
                                  int milliseconds);
  // The same with the perspective camera looking along direction.
  static void ModelarAllmodelView_vp(CO3duModelar* model, int filter, platform::gl::DeviceContext* dc,
                                     int milliseconds, OfuVector3 direction);
  // Loops drawing on the window's device context until stopped: a second
  // call while `running` is set clears it and returns 0. The turntable
  // turns once per period (milliseconds) at any frame rate; the walk flies
  // at random over a mesh laid around the model.
  static int RoundAnimationStart(CO3duModelar& model, int& running, platform::gl::DeviceContext* windowDC,
                                 int period);
  static int Walk(CO3duModelar* model, int filter, int& running, platform::gl::DeviceContext* windowDC,
                  const O3duFrameShown& shown = {});
};

// How the timed moves wait (milliseconds); null restores waiting for a
// posted message or the time, whichever comes first. Tests that run the
// moves on a manual clock advance it here.
using O3duSleeper = void (*)(int milliseconds);
KOBU3D_API void O3duSetSleeper(O3duSleeper sleeper);
