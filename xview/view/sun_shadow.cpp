// The sun shadow of the 3D container: the sun's direction for the place,
// the date and the time, turned by the north angle, and the shadow colour.
#include <cmath>

#include "common/files/calendar.h"
#include "common/geometry/small_geometry.h"
#include "common/sun/sun_direction.h"
#include "common/text/colour.h"
#include "scene/bridge/cbusmdl.h"
#include "xview/core/xview.h"

// Returns a vector pointing from the scene towards the sun. The fractional time_of_day is split
// into whole hour and minute: 13.5 gives hour 13 and minute 30.
ScenePoint XView::SunShadowDirection() const {
  int month = 1, day = 1;
  day_to_month_day(shadow.day, &month, &day);
  const int hour = static_cast<int>(shadow.time_of_day);
  const int minute = static_cast<int>((shadow.time_of_day - hour) * 60.0);
  double d[3] = {0, 0, 1};
  sun_direction(shadow.latitude, shadow.longitude, month, day, hour, minute, d);
  // The north angle, in degrees, turns the direction about the z axis and leaves the height alone:
  // with 90, (1, 0, z) becomes (0, 1, z).
  const double a = shadow.north * kScenePi / 180.0;
  return {d[0] * std::cos(a) - d[1] * std::sin(a), d[0] * std::sin(a) + d[1] * std::cos(a), d[2]};
}

void XView::ApplySunShadow() {
  sub_CO3duGLModelar* model = bridge ? bridge->Modelar() : nullptr;
  if (model == nullptr) return;
  OfuLight light;
  // The shadow light starts as a copy of light 1, so settings not changed below carry over from
  // it.
  model->GetLight(1, light);
  if (shadow.on == 0) {
    light.on = 0;
    model->SetShadowLight(light);
    return;
  }
  const ScenePoint towards_sun = SunShadowDirection();
  // A light's direction runs from the sun into the scene, hence the negation: a sun overhead at
  // (0, 0, 1) shines along (0, 0, -1).
  light.direction = OfuVector3(-towards_sun.x, -towards_sun.y, -towards_sun.z);
  model->SetShadowAccuracy(shadow_accuracy);
  model->SetShadowLight(light);
  ApplyShadowColour();
}

void XView::ApplyShadowColour() {
  sub_CO3duGLModelar* model = bridge ? bridge->Modelar() : nullptr;
  if (model == nullptr) return;
  double red = 0, green = 0, blue = 0;
  rgb_to_doubles(shadow.colour, 1, &red, &green, &blue);
  // The fourth component is opacity, so a translucency of 0.3 is passed as 0.7.
  model->SetShadowColor({static_cast<float>(red), static_cast<float>(green), static_cast<float>(blue),
                         static_cast<float>(1.0 - shadow.translucency)});
}
