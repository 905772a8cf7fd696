/*
 * Clears, fills in or renews a subtree's ids through one view call, which differs only in the
 * starting number it gets.
 */
#include "panels/tree/trunk_ids.h"

#include "xview/core/xview.h"

namespace tree {

void clear_ids(XView& view, XTrunk& top) {
  int next = 0;
  view.AssignTrunkIds(&top, &next, 1);
}

void fill_missing_ids(XView& view, XTrunk& top) {
  int next = view.GetMaxTrunkId() + 1;
  view.AssignTrunkIds(&top, &next, 1);
}

void renumber_ids(XView& view, XTrunk& top) {
  // Clearing first keeps the subtree's old ids out of the maximum.
  clear_ids(view, top);
  fill_missing_ids(view, top);
}

}  // namespace tree
