/*
 * Finds the box around the model's items in world space and works out how far the eye must stand
 * to see all of it. model_world_box gathers the box, keep_model_extent stores its centre and
 * radius in the bridge, and fit_distance turns a box and a direction into a distance.
 * RefitAtFirstSize repeats a fit that was made before the window had a size, provided the camera
 * has not moved since.
 */
#include "xview/view/model_fit.h"

#include <algorithm>
#include <cmath>

#include "common/geometry/scene_matrix.h"
#include "common/geometry/scene_vectors.h"
#include "scene/bridge/cbusmdl.h"
#include "scene/tree/xleaves.h"
#include "scene/tree/xtrunk.h"
#include "xview/core/xview.h"

namespace {

// The box keeps this share of the view's half width and half height free.
constexpr double kFill = 0.95;

// Bits 0, 1 and 2 of the corner number pick max over min for x, y and z: corner 5 is max x, min y,
// max z.
ScenePoint corner_of(const BoundingBox& box, int corner) {
  return {(corner & 1) ? box.max.x : box.min.x, (corner & 2) ? box.max.y : box.min.y,
          (corner & 4) ? box.max.z : box.min.z};
}

}  // namespace

// Item 0 of a trunk is left out. When no item is found the box stays as bbox_reset left it, so
// callers must check the result before using it.
bool model_world_box(XView& view, BoundingBox* box) {
  bbox_reset(box);
  bool any = false;
  for (int t = 0; t < view.trunk_count; ++t) {
    const XTrunk* trunk = view.GetTrunk(t);
    if (trunk == nullptr) continue;
    for (int i = 1; i < trunk->item_count(); ++i) {
      const XLeaves* item = trunk->item(i);
      // The item keeps its box in its own frame: its corners go through
      // the world matrix, summed in the order a point's transform sums
      // them, from products taken once for both ends of each side.
      const double* e = item->world.m;
      const ScenePoint ends[2] = {item->box_min, item->box_max};
      double along[3][3][2];  // [world axis][local axis][end]
      for (int r = 0; r < 3; ++r)
        for (int end = 0; end < 2; ++end) {
          along[r][0][end] = ends[end].x * e[r];
          along[r][1][end] = ends[end].y * e[4 + r];
          along[r][2][end] = ends[end].z * e[8 + r];
        }
      for (int corner = 0; corner < 8; ++corner) {
        const int x = corner & 1, y = (corner >> 1) & 1, z = (corner >> 2) & 1;
        // Elements 12 to 14 of the matrix are the translation. All eight corners are needed
        // because a rotated box can reach its world extremes at any of them.
        const ScenePoint world{along[0][0][x] + along[0][1][y] + along[0][2][z] + e[12],
                               along[1][0][x] + along[1][1][y] + along[1][2][z] + e[13],
                               along[2][0][x] + along[2][1][y] + along[2][2][z] + e[14]};
        bbox_extend(box, world);
      }
      any = true;
    }
  }
  return any;
}

void keep_model_extent(XView& view, const BoundingBox& box) {
  if (!view.bridge) return;
  const ScenePoint centre{(box.min.x + box.max.x) / 2, (box.min.y + box.max.y) / 2, (box.min.z + box.max.z) / 2};
  view.bridge->m_extentCentre[0] = centre.x;
  view.bridge->m_extentCentre[1] = centre.y;
  view.bridge->m_extentCentre[2] = centre.z;
  // The centre is the midpoint, so the distance to the min corner holds for all eight.
  // SetupProjection measures the model again while this radius is 0.
  view.bridge->m_extentRadius = std::hypot(centre.x - box.min.x, centre.y - box.min.y, centre.z - box.min.z);
}

double fit_distance(const BoundingBox& box, const ScenePoint& toward_eye, double tan_half_height, double aspect) {
  const ScenePoint forward{-toward_eye.x, -toward_eye.y, -toward_eye.z};
  // Looking straight up or down, a +z hint would be parallel to forward and the cross product
  // would be zero, leaving no right vector to normalize.
  const bool vertical = forward.x == 0 && forward.y == 0;
  const ScenePoint up_hint{0, vertical ? -forward.z : 0.0, vertical ? 0.0 : 1.0};
  ScenePoint right{0, 0, 0};
  ScenePoint up{0, 0, 0};
  vec3_normalize_to(*vec3_cross_product(&right, forward, up_hint), &right);
  vec3_cross_product(&up, right, forward);
  // Shrinking both tangents to 0.95 of their size makes the box fit a slightly smaller view, which
  // leaves the margin.
  const double tan_up = tan_half_height * kFill;
  const double tan_side = tan_half_height * aspect * kFill;
  const ScenePoint centre{(box.min.x + box.max.x) / 2, (box.min.y + box.max.y) / 2, (box.min.z + box.max.z) / 2};
  double distance = 0;
  for (int corner = 0; corner < 8; ++corner) {
    const ScenePoint c = corner_of(box, corner);
    const ScenePoint o{c.x - centre.x, c.y - centre.y, c.z - centre.z};
    // The corner's depth in front of the eye is distance - toward.
    const double toward = vec3_dot(o, toward_eye);
    // Depth at which the corner fits sideways and in height, and is at least 40 in front of the
    // eye. For a cube of half side 100 seen square on, with tan_half_height 0.5 and aspect 1, it
    // is 100 / 0.475 = 210.5; the near corners add toward = 100, so the distance is 310.5.
    const double need = std::max({std::abs(vec3_dot(o, right)) / tan_side, std::abs(vec3_dot(o, up)) / tan_up,
                                  2 * kNearestClip});
    distance = std::max(distance, toward + need);
  }
  return distance;
}

void XView::RefitAtFirstSize() {
  PendingFit& pending = camera.pending_fit;
  const ViewProjection* p = projection;
  // Without a usable screen size the request stays pending for a later call.
  if (!pending.awaits_size || p == nullptr || p->screen_width <= 0 || p->screen_height <= 0) return;
  // Cleared before the camera is checked, so a request is used up even when the refit is skipped.
  pending.awaits_size = false;
  // Exact comparison: the slightest change of eye or look-at point counts as a move and keeps the
  // user's view.
  const bool unmoved = vec3_distance(p->eye, pending.eye) == 0 && vec3_distance(p->look_at, pending.look_at) == 0;
  if (camera.flight.on == 0 && unmoved) FitViewToModel(0);
}
