/*
 * Looks for infinities and NaN in the numbers of an item. item_is_finite takes the record,
 * placement and box before the faces, and stops at the first number that fails.
 * placements_below_are_finite checks world placements alone, for the trunks that walk_trunks
 * visits.
 */
#include "scene/tree/finite_item.h"

#include <cmath>
#include <initializer_list>

#include "common/geometry/scene_vectors.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/trunk_walk.h"
#include "scene/tree/xleaf.h"
#include "scene/tree/xleaves.h"
#include "scene/tree/xtrunk.h"

namespace {

bool all_finite(const double* values, int n) {
  for (int i = 0; i < n; ++i)
    if (!std::isfinite(values[i])) return false;
  return true;
}

bool all_finite(std::initializer_list<double> values) {
  return all_finite(values.begin(), static_cast<int>(values.size()));
}

// The fields are listed by hand, so a new number in the record is checked only once it is added
// here.
bool record_is_finite(const COBJECTA& r) {
  for (const double* three : {r.position, r.rotation, r.base_position, r.base_rotation, r.sizes})
    if (!all_finite(three, 3)) return false;
  const MaterialColor& c = r.colour;
  return all_finite({r.wtop, r.dtop, r.div, r.domebtm, r.dometop, r.dispmode, r.btmangle, r.topangle,
                     r.camera_distance, r.thickness[0], r.thickness[1], r.travelled, c.ambient, c.diffuse, c.specular,
                     c.trans, c.red, c.green, c.blue}) &&
         all_finite(r.wtop_extras, 4) && all_finite(r.dtop_extras, 3);
}

bool face_is_finite(const XLeaf& face) {
  if (!all_finite(face.local().m, 16)) return false;
  for (const ScenePoint& p : face.points())
    if (!vec3_is_finite(p)) return false;
  // A flat face hands out its polygon normal at every vertex, so an overflowed normal is caught
  // there too.
  for (const ScenePoint& n : face.normals())
    if (!vec3_is_finite(n)) return false;
  return true;
}

bool placement_is_finite(const XLeaves& item) {
  return all_finite(item.world.m, 16) && vec3_is_finite(item.world_position);
}

}  // namespace

bool item_is_finite(XLeaves& item) {
  if (!record_is_finite(item.record()) || !placement_is_finite(item) || !vec3_is_finite(item.box_min) ||
      !vec3_is_finite(item.box_max))
    return false;
  for (int f = 0; f < item.face_count(); ++f)
    if (!face_is_finite(*item.face(f))) return false;
  return true;
}

bool placements_below_are_finite(XTrunk& trunk) {
  bool finite = true;
  walk_trunks(&trunk, [&finite](XTrunk* t) {
    // Testing finite in the loop condition keeps a failure: however far the walk goes on, no later
    // item sets it back to true.
    for (int i = 0; finite && i < t->item_count(); ++i) finite = placement_is_finite(*t->item(i));
    return finite;
  });
  return finite;
}
