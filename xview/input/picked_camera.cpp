// Camera moves chosen by a click: standing at the picked place, looking at
// the picked point from the same distance, or turning to it.
#include <cmath>

#include "common/geometry/scene_matrix.h"
#include "common/geometry/scene_vectors.h"
#include "scene/bridge/cbusmdl.h"
#include "scene/tree/xleaf.h"
#include "scene/tree/xleaves.h"
#include "scene/tree/xtrunk.h"
#include "xview/core/xview.h"
#include "xview/input/input_point.h"

namespace {

constexpr double kEyeHeight = 1550.0;
constexpr double kWallDistance = 100.0;
// The function flag of items that a click must not fly to.
constexpr int kScreenFixed = 8;

ScenePoint moved(const ScenePoint& p, const ScenePoint& direction, double distance) {
  return {p.x + direction.x * distance, p.y + direction.y * distance, p.z + direction.z * distance};
}

}  // namespace

// Every early return leaves both the camera and the navigation mode as they were; the mode changes
// only once a target is certain.
void XView::LookAtPickedPoint(platform::LParam point, int flight_mode) {
  if (!bridge || bridge->Modelar() == nullptr || projection == nullptr) return;
  const ScenePoint eye = projection->eye;
  ScenePoint u{0, 0, 0};
  const double d = vec3_direction_to(eye, projection->look_at, &u);
  double flat = std::hypot(u.x, u.y);
  // Looking straight up or down leaves almost no horizontal direction; dividing by 1 then keeps
  // the offset near zero instead of blowing up rounding noise.
  if (flat < 0.00001) flat = 1;
  // The view direction laid flat but at full length: u = (0.6, 0, -0.8) with d = 1000 has flat 0.6
  // and gives (1000, 0, 0).
  const ScenePoint offset{u.x / flat * d, u.y / flat * d, 0};

  const std::int64_t s = pick_point_of(point);
  _OfuPosition* shape = bridge->PickPosition(s);
  std::uint64_t owner = 0;
  // The picked shape carries the address of its item as a property; zero means that no item
  // belongs to it.
  if (shape == nullptr || bridge->Modelar()->GetProp3(shape, kShapeItemKey, owner) == 0 || owner == 0) return;
  auto* item = reinterpret_cast<XLeaves*>(owner);
  if (item->owner != nullptr && item->owner->ItemHasFunctionFlag(0, kScreenFixed) != 0) return;
  ScenePoint hit{0, 0, 0};
  int face_index = -1;
  // The item alone is not enough: the face under the cursor supplies the hit point and the plane
  // whose normal decides between floor and wall.
  XLeaf* face = PickFaceOfItem(s, item, &hit, &face_index);
  FacePlane plane;
  if (face == nullptr || face->GetWorldPlane(&plane) == 0) return;
  const ScenePoint& n = plane.normal;

  ScenePoint new_eye{0, 0, 0}, new_look{0, 0, 0};
  // For a unit normal, 0.5 is the cosine of 60 degrees, so slopes gentler than that count as
  // floors. What remains has a horizontal part of at least 0.86, which makes the division by m
  // below sound.
  if (std::fabs(n.z) > 0.5) {
    // A floor or a ceiling: stand on it, looking the way the view looked.
    new_eye = {hit.x, hit.y, hit.z + kEyeHeight};
    new_look = {new_eye.x + offset.x, new_eye.y + offset.y, new_eye.z};
  } else {
    // A wall: step back from it and look at it.
    const double m = std::hypot(n.x, n.y);
    const ScenePoint out{n.x / m, n.y / m, 0};
    new_eye = moved(hit, out, kWallDistance);
    new_look = moved(new_eye, out, d);
  }
  navigation_mode = 3;
  FlyTo(new_look, flight_mode, &new_eye, flight_time, 0, 0, 0);
}

void XView::LookAtPickedKeepDistance(platform::LParam point) {
  if (projection == nullptr) return;
  int trunk_index = 0;
  ScenePoint hit{0, 0, 0};
  PickAt(pick_point_of(point), &trunk_index, nullptr, nullptr, 1, 0, &hit);
  // Trunk numbers start at 1; on a miss the camera stays.
  if (trunk_index < 1) return;
  const double c = vec3_distance(projection->eye, projection->look_at);
  ScenePoint back{0, 0, 0};
  vec3_direction_to(hit, projection->eye, &back);
  // The new eye lies on the line from the hit to the old eye, at the old viewing distance. With
  // the eye 3000 from the hit and 1000 from its look-at point, it flies in to 1000 from the hit.
  const ScenePoint eye = moved(hit, back, c);
  FlyTo(hit, 0, &eye, flight_time, 0, 0, 0);
}

void XView::LookAtClickedPoint(platform::LParam point) {
  int trunk_index = 0;
  ScenePoint hit{0, 0, 0};
  PickAt(pick_point_of(point), &trunk_index, nullptr, nullptr, 1, 0, &hit);
  // Mode 1 makes the next plain drag orbit.
  navigation_mode = 1;
  FlyTo(hit, 0, nullptr, flight_time, 0, 0, 0);
}
