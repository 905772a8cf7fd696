// The box around every item of the model, kept in the bridge for the
// clipping planes and for fitting the view.
#include "xview/core/xview.h"
#include "xview/view/model_fit.h"

int XView::MeasureModel() {
  BoundingBox box;
  if (!model_world_box(*this, &box) || !bridge) return 0;
  keep_model_extent(*this, box);
  return 1;
}
