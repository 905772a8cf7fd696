// Visibility, shadow and draw modes of a trunk's items on their shapes.

#include "scene/bridge/cbusmdl.h"
#include "scene/host/scene_host.h"
#include "scene/tree/xleaves.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/trunk_walk.h"
#include "scene/tree/xtrunk.h"

// The head, index 0, is refused along with indices past the end.
void XTrunk::ApplyItemVisibility(int visible, int index) {
  CBusMDL* bridge = view->Bridge();
  if (bridge == nullptr || index < 1 || index >= item_count()) return;
  bridge->SetPositionVisible(item(index)->primitive, visible);
}

void XTrunk::ApplyShadow(int recursive, int index) {
  // Each trunk is then called with recursive 0. A nonzero index skips the walk and stays with this
  // trunk's item.
  if (recursive == 1 && index == 0) {
    walk_trunks_children_first(this, [](XTrunk* t) { t->ApplyShadow(0, 0); });
    return;
  }
  CBusMDL* bridge = view->Bridge();
  if (bridge == nullptr) return;
  const int head_shadow = head_record().shadow;
  // Index 0 means all items below the head; index 3 sets both ends to 3, and the loop's second
  // test drops it if no such item exists.
  const int first = index != 0 ? index : 1;
  const int last = index != 0 ? index : item_count() - 1;
  for (int i = first; i <= last && i < item_count(); ++i) {
    XLeaves* it = item(i);
    // A head value of 0 or 1 decides for all items; with another value, such as 2, each item's own
    // setting counts.
    const int no_shadow = head_shadow == 0 ? 0 : head_shadow == 1 ? 1 : it->record().shadow;
    bridge->SetPositionShadow(it->primitive, no_shadow);
  }
}

void XTrunk::ApplyItemDrawModes() {
  CBusMDL* bridge = view->Bridge();
  if (bridge == nullptr) return;
  const int head_mode = head_record().draw_mode;
  for (int i = 1; i < item_count(); ++i) {
    const COBJECTA& own = item(i)->record();
    // The head's mode wins from 1 up, but the line width is always the item's own.
    bridge->SetDrawMode(item(i)->primitive, head_mode >= 1 ? head_mode : own.draw_mode, own.line_width);
  }
}
