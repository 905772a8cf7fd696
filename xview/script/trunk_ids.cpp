/*
 * Finds the highest trunk id in a view, skipping empty slots; never below 0.
 */
#include <algorithm>

#include "scene/tree/xtrunk.h"
#include "xview/core/xview.h"

int XView::GetMaxTrunkId() const {
  int highest = 0;
  for (int i = 0; i < trunk_count; ++i) {
    const XTrunk* trunk = GetTrunk(i);
    if (trunk != nullptr) highest = std::max(highest, trunk->id);
  }
  return highest;
}
