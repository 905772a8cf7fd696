/*
 * Moves cameras by shifting or turning their eye and target in world coordinates. Pan, dolly and
 * orbit forward both camera types to shared templates, which read the view direction as elevation
 * and azimuth and stop before any change when it is too short or vertical. The turning ones undo
 * the azimuth, apply the change in the xz plane and put the azimuth back. Flying differs between
 * the two types, because an axonometric camera zooms by its window size and not by its distance.
 * Nothing is kept between calls; results go back through the reference arguments.
 */
#include "lib3d/math/o3du_math_camera.h"

#include "lib3d/math/matrix_builders.h"
#include "lib3d/math/o3du_math_matrix.h"
#include "lib3d/math/ofu_vector_math.h"

#include <climits>
#include <cmath>
#include <numbers>

namespace {

constexpr double kRadiansPerDegree = std::numbers::pi / 180.0;

OfuVector3 operator+(const OfuVector3& a, const OfuVector3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
OfuVector3 operator-(const OfuVector3& a, const OfuVector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

double length(const OfuVector3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

// Elevation and azimuth of v when it is a usable horizontal-turning
// direction: neither too short nor along the z axis.
bool turnable_direction(const OfuVector3& v, double& elevation, double& azimuth) {
  // A vertical direction answers 2, so a plain test for non-zero would let it through with a
  // meaningless azimuth.
  return GetPolarAngles(v, elevation, azimuth) == 1;
}

// Takes the elevation in radians but the change in degrees. At 80 degrees a change of 15 gives 95
// and is refused, since past the pole the azimuth would flip.
bool elevation_stays_below_pole(double elevation, double change) {
  const double degrees = elevation / kRadiansPerDegree + change;
  return degrees < 90.0 && degrees > -90.0;
}

// Truncates towards zero, saturating at the ends of int.
int truncate_to_int(double v) {
  // The negated comparison also catches NaN, which becomes INT_MIN; casting NaN or an out-of-range
  // value to int is undefined.
  if (!(v > INT_MIN)) return INT_MIN;
  if (!(v < INT_MAX)) return INT_MAX;
  return static_cast<int>(v);
}

// Turns the eye-to-target vector and rebuilds the target from it, so the eye and the viewing
// distance stay the same. Both angles enter negated: a positive turn about y lowers a vector on
// +x, and a positive turn about z runs counter-clockwise from above.
template <class Camera>
void pan_tilt(Camera& camera, double pan, double tilt) {
  const OfuVector3 d = camera.target - camera.eye;
  double e = 0.0, a = 0.0;
  if (!turnable_direction(d, e, a) || !elevation_stays_below_pole(e, tilt)) return;
  const OfuMatrix4x4 m =
      OfuChain({OfuRotationZ(-a), OfuRotationY(-tilt * kRadiansPerDegree), OfuRotationZ(a - pan * kRadiansPerDegree)});
  camera.target = camera.eye + OfuTransformed(d, m);
}

// Only the azimuth turns the step, so forward stays level however steeply the camera looks. With
// keepTarget set the eye moves alone, which changes the view direction.
template <class Camera>
void dolly(Camera& camera, double forward, double left, double up, int keepTarget) {
  double e = 0.0, a = 0.0;
  if (!turnable_direction(camera.target - camera.eye, e, a)) return;
  OfuVector3 t = OfuTransformed(OfuVector3(forward, left, 0.0), OfuRotationZ(a));
  t.z += up;
  camera.eye = camera.eye + t;
  if (keepTarget == 0) camera.target = camera.target + t;
}

// The counterpart of pan_tilt with the vector taken from target to eye. A positive elevationChange
// raises the eye, a positive azimuthChange carries it counter-clockwise seen from above, and its
// distance from the target is kept.
template <class Camera>
void round_dolly(Camera& camera, double elevationChange, double azimuthChange) {
  const OfuVector3 u = camera.eye - camera.target;
  double e = 0.0, a = 0.0;
  if (!turnable_direction(u, e, a) || !elevation_stays_below_pole(e, elevationChange)) return;
  const OfuMatrix4x4 m = OfuChain({OfuRotationZ(-a), OfuRotationY(-elevationChange * kRadiansPerDegree),
                                OfuRotationZ(a + azimuthChange * kRadiansPerDegree)});
  camera.eye = camera.target + OfuTransformed(u, m);
}

}  // namespace

CO3duMathCamera::~CO3duMathCamera() = default;

void CO3duMathCamera::PanTilt(_R3idCamera& camera, double pan, double tilt) { pan_tilt(camera, pan, tilt); }
void CO3duMathCamera::PanTilt(_R3idAxoCamera& camera, double pan, double tilt) { pan_tilt(camera, pan, tilt); }

void CO3duMathCamera::Dolly(_R3idCamera& camera, double forward, double left, double up, int keepTarget) {
  dolly(camera, forward, left, up, keepTarget);
}
void CO3duMathCamera::Dolly(_R3idAxoCamera& camera, double forward, double left, double up, int keepTarget) {
  dolly(camera, forward, left, up, keepTarget);
}

void CO3duMathCamera::RoundDolly(_R3idCamera& camera, double elevationChange, double azimuthChange) {
  round_dolly(camera, elevationChange, azimuthChange);
}
void CO3duMathCamera::RoundDolly(_R3idAxoCamera& camera, double elevationChange, double azimuthChange) {
  round_dolly(camera, elevationChange, azimuthChange);
}

void CO3duMathCamera::Fly(_R3idCamera& camera, double forward, double right, double up, int keepTarget) {
  double e = 0.0, a = 0.0;
  if (!turnable_direction(camera.target - camera.eye, e, a)) return;
  // The first two turns bring the view direction onto +x, where left is +y, hence -right. The last
  // two undo them, so the whole is a pure shift, the same for the eye and the target.
  const OfuMatrix4x4 m =
      OfuChain({OfuRotationZ(-a), OfuRotationY(e), OfuTranslation(forward, -right, up), OfuRotationY(-e), OfuRotationZ(a)});
  camera.eye = OfuTransformed(camera.eye, m);
  if (keepTarget == 0) camera.target = OfuTransformed(camera.target, m);
}

void CO3duMathCamera::Fly(_R3idAxoCamera& camera, double zoom, double right, double up, int keepTarget) {
  if (std::fabs(camera.height) < kOfuZero) return;
  // Taken before the height changes, so the proportions survive: a 200 by 100 window with zoom 10
  // becomes 180 by 90.
  const double k = camera.width / camera.height;
  camera.height -= zoom;
  camera.width -= zoom * k;

  OfuMatrix4x4 view, back;
  // Looks from the origin, so the matrix holds the view's turn and a z shift of 1; the shift
  // cancels when the eye returns through the inverse.
  R3idLookAtMatrix(OfuVector3(), camera.target - camera.eye, 1.0, view);
  view.Inverse(back.m);

  OfuVector3 eye = OfuTransformed(camera.eye, view);
  eye.x += right;
  eye.y += up;
  camera.eye = OfuTransformed(eye, back);

  camera.target = camera.target + OfuVector3(right, up, 0.0);
  if (keepTarget == 0) {
    OfuVector3 target = OfuTransformed(camera.target, view);
    target.z -= zoom;
    target.x += right;
    target.y += up;
    camera.target = OfuTransformed(target, back);
  }
}

void CO3duMathCamera::ApproachCamera(_R3idCamera& camera, OfuVector2 offset, double viewportHeight, double ratio,
                                     double distance) {
  if (!(viewportHeight > 0.0)) return;
  // The distance, in pixels, at which the viewport height just fills the field of view: 600 pixels
  // at 90 degrees give 300.
  const double k = viewportHeight / (2.0 * std::tan(camera.fieldOfView / 2 * kRadiansPerDegree));
  OfuMatrix4x4 view, back;
  CO3duMathMatrix::GetToViewMatrix(camera, k, view);
  view.Inverse(back.m);
  const OfuVector3 p = OfuTransformed(OfuVector3(offset.x, offset.y, -k), back);
  const double l = length(camera.target - camera.eye);

  if (distance != 0.0) {
    // A distance of 100 with ratio 300 and height 600 moves the eye 100 - 50 = 50 forward; the
    // target stays put.
    Fly(camera, distance - ratio * distance / viewportHeight, 0.0, 0.0, 1);
    return;
  }
  OfuVector3 toward = p - camera.eye;
  NormalizeXYZ(toward.x, toward.y, toward.z);
  // Scaling by the old length l keeps the target as far from the eye as before; only the direction
  // changes.
  camera.target = camera.eye + OfuVector3(l * toward.x, l * toward.y, l * toward.z);
}

int CO3duMathCamera::ViewportZoom(const _R3idCamera& camera, _R3idViewport& viewport, OfuVector2 first,
                                  OfuVector2 second) {
  const double x0 = viewport.x, y0 = viewport.y, w0 = viewport.width, h0 = viewport.height;
  const double right = x0 + w0, bottom = y0 + h0;
  if (first.x < 0) first.x = 0;
  if (first.y < 0) first.y = 0;
  if (second.x > right) second.x = right;
  if (second.y > bottom) second.y = bottom;

  // The viewport holds the selected rectangle for now, which is why a refusal can leave it
  // changed.
  viewport.width = truncate_to_int(second.x - first.x);
  viewport.height = truncate_to_int(second.y - first.y);
  if (viewport.width <= 0 || viewport.height <= 0) return 0;

  double w = viewport.width, h = viewport.height;
  // Shrinks the longer side to the camera's aspect: 200 by 100 at aspect 1 becomes 100 by 100.
  if (w / h > camera.aspect) {
    w = h * camera.aspect;
  } else {
    h = w / camera.aspect;
  }
  if (first.x + w > right) first.x = second.x - w;
  if (first.y + h > bottom) first.y = second.y - h;

  // An 800 pixel viewport and a 200 pixel selection give 4; a 100 pixel selection gives 8 and is
  // refused.
  const double s = w0 / w;
  if (!(s <= 5.0)) return 0;  // also refuses a rectangle that lost its width
  viewport.x = truncate_to_int((x0 - first.x) * s);
  // The corners run y down and the viewport y up, so the rectangle's lower edge is measured from
  // the bottom. With y0 0, h0 600, first.y 100, h 150 and s 4 that edge is 350, and y becomes
  // -1400.
  viewport.y = truncate_to_int((y0 - (bottom - first.y - h)) * s);
  viewport.width = truncate_to_int(w0 * s);
  viewport.height = truncate_to_int(h0 * s);
  return 1;
}

void CO3duMathCamera::TargetToScreen(_R3idAxoCamera& camera, _OFUDRECT& rect) {
  if (camera.height < kOfuZero) return;
  OfuMatrix4x4 view;
  R3idLookAtMatrix(OfuVector3(), camera.target - camera.eye, 1.0, view);
  // The target's place in the view plane is the middle of the rectangle, with y up: at (10, 5) a
  // 200 by 100 window gives left -90, right 110, top 55 and bottom -45.
  const OfuVector3 t = OfuTransformed(camera.target, view);
  rect.left = t.x - camera.width / 2;
  rect.right = t.x + camera.width / 2;
  rect.top = t.y + camera.height / 2;
  rect.bottom = t.y - camera.height / 2;
}
