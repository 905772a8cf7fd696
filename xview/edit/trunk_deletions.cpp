// Trunks deleted by table index (a copy goes to the clipboard first), the
// shadow switch of a subtree and the CAD paste under a trunk.
#include "scene/record/cobjecta.h"
#include "scene/tree/trunk_walk.h"
#include "scene/tree/xtrunk.h"
#include "xview/core/xview.h"

namespace {
constexpr int kRebuildTree = 2;
}  // namespace

void XView::DeleteTrunkByIndex(int index) {
  if (index <= 0 || index >= trunk_count) return;
  CopyTrunkToClipboard(GetTrunk(index), 0, 0);
  DeleteTrunkAt(index, 1);
  Redraw(0);
  NotifyOwner(JCOM_REFRESH_TREE, 0, kRebuildTree, 0, 0, 0, 0, 0, 0, 0);
}

void XView::DeleteTrunkTreeByIndex(int index) {
  if (index < 0 || index >= trunk_count) return;
  XTrunk* trunk = GetTrunk(index);
  CopyTrunkToClipboard(trunk, 1, 0);
  // The root refuses to go: only what hangs below it is deleted.
  DeleteTrunkTree(trunk, 1);
  Redraw(0);
  NotifyOwner(JCOM_REFRESH_TREE, 0, kRebuildTree, 0, 0, 0, 0, 0, 0, 0);
}

void XView::SetShadowOfTrunkTree(int index, int value) {
  if (index < 0 || index >= trunk_count) return;
  SetShadowRecursive(GetTrunk(index), value);
  Redraw(0);
}

void XView::SetShadowRecursive(XTrunk* trunk, int value) {
  walk_trunks_children_first(trunk, [value](XTrunk* t) {
    t->head_record().shadow = value;
    // The shapes follow the switch at once, not at the next rebuild.
    t->ApplyShadow(0, 0);
  });
}

void XView::PasteCadUnderIndex(int index) {
  if (index >= 0 && index < trunk_count) PasteCadClipboardInto(index);
}
