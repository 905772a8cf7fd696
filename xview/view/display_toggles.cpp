// Small display switches: the translucent colouring mode and the shown
// flags the around-only display leaves behind.
#include "scene/tree/xtrunk.h"
#include "xview/core/xview.h"

namespace {

constexpr int kLastCycledColouringMode = 2;

}  // namespace

void XView::CycleTranslucentMode() {
  colouring_mode = colouring_mode + 1 > kLastCycledColouringMode ? 0 : colouring_mode + 1;
  Redraw(1);
}

int XView::RestoreShownItems() {
  for (int k = 1; k < trunk_count; ++k) {
    XTrunk* trunk = GetTrunk(k);
    if (trunk == nullptr || trunk->display != 1 || trunk->shown != 0) continue;
    for (int i = 1; i < trunk->item_count(); ++i) trunk->ApplyItemVisibility(trunk->display, i);
  }
  return trunk_count;
}

void XView::ResetShownFlags() {
  for (int k = 1; k < trunk_count; ++k)
    if (XTrunk* trunk = GetTrunk(k)) trunk->shown = trunk->display;
}
