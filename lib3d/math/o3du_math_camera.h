#pragma once
// Camera motions: pan and tilt, dolly, orbit, fly, approach a window point,
// zoom into a viewport rectangle, and the axonometric view rectangle.
// Angles are degrees; degenerate input leaves the camera unchanged.

#include "lib3d/core/ofu_records.h"
#include "lib3d/export.h"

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
};
