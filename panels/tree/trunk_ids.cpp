#include "panels/tree/trunk_ids.h"

#include <algorithm>

#include "scene/trunk/xtrunk.h"
#include "xview/core/xview.h"

namespace tree {

int highest_trunk_id(const XView& view) {
  int highest = 0;
  for (int i = 0; i < view.trunk_count; ++i)
    if (const XTrunk* trunk = view.GetTrunk(i)) highest = std::max(highest, trunk->id);
  return highest;
}

void clear_ids(XView& view, XTrunk& top) {
  int next = 0;
  view.AssignTrunkIds(&top, &next, 1);
}

void fill_missing_ids(XView& view, XTrunk& top) {
  int next = highest_trunk_id(view) + 1;
  view.AssignTrunkIds(&top, &next, 1);
}

void renumber_ids(XView& view, XTrunk& top) {
  clear_ids(view, top);
  fill_missing_ids(view, top);
}

}  // namespace tree
