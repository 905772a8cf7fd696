#pragma once
// Angles of an arc for Qt's painters: counter-clockwise on the screen from
// the start radial to the end radial, a whole turn when they coincide.

#include <QRectF>

#include <cmath>
#include <numbers>

#include "platform/dc/gdi_types.h"

namespace platform {

struct ArcAngles {
  double start_degrees;
  double sweep_degrees;
};

inline ArcAngles arc_angles(const QRectF& box, DcPoint start, DcPoint end) {
  const QPointF c = box.center();
  const double a0 = std::atan2(c.y() - start.y, start.x - c.x()) * 180 / std::numbers::pi;
  const double a1 = std::atan2(c.y() - end.y, end.x - c.x()) * 180 / std::numbers::pi;
  double sweep = std::fmod(a1 - a0 + 720.0, 360.0);
  if (sweep == 0) sweep = 360;
  return {a0, sweep};
}

}  // namespace platform
