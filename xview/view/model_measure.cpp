// The box around every item of the model, kept in the bridge for the
// clipping planes and for fitting the view.
#include <cmath>

#include "scene/bridge/cbusmdl.h"
#include "xview/core/xview.h"
#include "xview/view/model_fit.h"

int XView::MeasureModel() {
  BoundingBox box;
  const bool any = model_world_box(*this, &box);
  if (!any || !bridge) return 0;
  const ScenePoint centre{(box.min.x + box.max.x) / 2, (box.min.y + box.max.y) / 2, (box.min.z + box.max.z) / 2};
  bridge->m_extentCentre[0] = centre.x;
  bridge->m_extentCentre[1] = centre.y;
  bridge->m_extentCentre[2] = centre.z;
  bridge->m_extentRadius = std::hypot(centre.x - box.min.x, centre.y - box.min.y, centre.z - box.min.z);
  return 1;
}
