// The box around every item of the model, kept in the bridge for the
// clipping planes and for fitting the view.
#include <cmath>

#include "common/geometry/scene_matrix.h"
#include "common/geometry/small_geometry.h"
#include "scene/bridge/cbusmdl.h"
#include "scene/tree/xleaves.h"
#include "scene/tree/xtrunk.h"
#include "xview/core/xview.h"

int XView::MeasureModel() {
  BoundingBox box;
  bbox_reset(&box);
  bool any = false;
  for (int t = 0; t < trunk_count; ++t) {
    XTrunk* trunk = GetTrunk(t);
    if (trunk == nullptr) continue;
    for (int i = 1; i < trunk->item_count(); ++i) {
      const XLeaves* item = trunk->item(i);
      // The item keeps its box in its own frame: its corners go through
      // the world matrix.
      for (int corner = 0; corner < 8; ++corner) {
        const ScenePoint local{(corner & 1) ? item->box_max.x : item->box_min.x,
                               (corner & 2) ? item->box_max.y : item->box_min.y,
                               (corner & 4) ? item->box_max.z : item->box_min.z};
        ScenePoint world{0, 0, 0};
        mat4_transform_point(&world, local, item->world);
        bbox_extend(&box, world);
      }
      any = true;
    }
  }
  if (!any || !bridge) return 0;
  const ScenePoint centre{(box.min.x + box.max.x) / 2, (box.min.y + box.max.y) / 2, (box.min.z + box.max.z) / 2};
  bridge->m_extentCentre[0] = centre.x;
  bridge->m_extentCentre[1] = centre.y;
  bridge->m_extentCentre[2] = centre.z;
  bridge->m_extentRadius = std::hypot(centre.x - box.min.x, centre.y - box.min.y, centre.z - box.min.z);
  return 1;
}
