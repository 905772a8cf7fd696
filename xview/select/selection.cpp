// The one selection of the view (trunk, item, face), its colouring marks
// and the switches the pick and the tree window set on trunks.
#include "scene/bridge/cbusmdl.h"
#include "scene/tree/xleaf.h"
#include "scene/tree/xleaves.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/trunk_walk.h"
#include "scene/tree/xtrunk.h"
#include "xview/core/xview.h"

// Keeps the view's single selection as three indices, trunk, item and face, and colours trunks by
// their relation to it. Selecting releases the old trunk first, then brings the new one's
// attributes up to date, tells the owner window and refreshes the highlights. Family marks are 1
// for descendants and 2 for ancestors below the root. The pick also uses the container switch at
// the end to take subtrees out for a moment.
XTrunk* XView::GetSelectedTrunk() const {
  return selection[0] >= 0 && selection[0] < trunk_count ? GetTrunk(selection[0]) : nullptr;
}

// Zero counts as no selection at each of the three levels, so face index 0 gives false.
bool XView::HasSelectedFace() const {
  if (selection[0] <= 0 || selection[0] >= trunk_count) return false;
  const XTrunk* trunk = GetTrunk(selection[0]);
  if (trunk == nullptr || selection[1] <= 0 || selection[1] >= trunk->item_count()) return false;
  XLeaves* item = trunk->item(selection[1]);
  return item != nullptr && selection[2] > 0 && selection[2] < item->face_count();
}

void XView::SelectTrunk(int trunk_index, int item_index, int face_index) {
  if (XTrunk* previous = GetSelectedTrunk()) {
    // Cleared before the old trunk refreshes, so that its highlights are worked out with nothing
    // selected.
    selection[0] = selection[1] = selection[2] = -1;
    selected_line = -1;
    // The attribute window's placeholder row goes with the selection.
    previous->SetAttribute("#new item", "#del", nullptr);
    previous->RefreshHighlights();
  }
  XTrunk* trunk = trunk_index >= 0 && trunk_index < trunk_count ? GetTrunk(trunk_index) : nullptr;
  if (trunk == nullptr) {
    selection[0] = -1;
    selection[1] = 0;
    selection[2] = 0;
    return;
  }
  // An unknown item falls back to the head item. The face index is stored unchecked, and
  // HasSelectedFace tests its range.
  if (item_index < 0 || item_index >= trunk->item_count()) item_index = 0;
  selection[0] = trunk_index;
  selection[1] = item_index;
  selection[2] = face_index;
  // Sorted and recalculated before the owner is told, so that windows refreshing on the message
  // read finished values.
  trunk->SortAttributes(-1);
  trunk->RecalculateAttributes();
  NotifyOwner(JCOM_REFRESH_TREE, static_cast<platform::WParam>(trunk_index), 0, JCOM_REFRESH_ATTR, JCOM_REFRESH_POSE,
              0, 0, 0, 0, 0);
  const COBJECTA& head = trunk->head_record();
  for (int k = 0; k < 3; ++k) press_placement[k] = head.position[k];
  selected_line = trunk->item(item_index) != nullptr ? trunk->item(item_index)->line_number : -1;
  trunk->RefreshHighlights();
}

void XView::MarkDescendants(XTrunk* trunk) {
  walk_trunks(trunk, [trunk](XTrunk* t) {
    if (t == trunk) return true;
    t->family_mark = 1;
    t->UpdateDisplayState();
    t->UpdateHighlight();
    return true;
  });
}

// Sets the marks without refreshing any highlight, which is left to the caller. The result counts
// direct children, not all the trunks marked.
int XView::MarkDescendantsOnly(XTrunk* trunk) {
  if (trunk == nullptr) return 0;
  walk_trunks(trunk, [trunk](XTrunk* t) {
    if (t != trunk) t->family_mark = 1;
    return true;
  });
  return trunk->child_count();
}

void XView::MarkSelectionFamily() {
  if (selection[0] < 1) return;
  XTrunk* selected = GetSelectedTrunk();
  if (selected == nullptr) return;
  MarkDescendants(selected);
  for (XTrunk* up = selected->parent; up != nullptr && up != root; up = up->parent) {
    up->family_mark = 2;
    up->UpdateDisplayState();
    up->UpdateHighlight();
  }
}

void XView::ApplySelectionColor() {
  if (colouring_mode == 3) {
    // Old marks go first, or the family of an earlier selection would stay coloured. The
    // highlights follow in one pass after all marks are set.
    for (int i = 1; i < trunk_count; ++i)
      if (XTrunk* trunk = GetTrunk(i)) trunk->family_mark = 0;
    if (XTrunk* selected = selection[0] >= 1 ? GetSelectedTrunk() : nullptr) {
      MarkDescendantsOnly(selected);
      for (XTrunk* up = selected->parent; up != nullptr && up != root; up = up->parent) up->family_mark = 2;
    }
  }
  for (int i = 1; i < trunk_count; ++i)
    if (XTrunk* trunk = GetTrunk(i)) trunk->UpdateHighlight();
}

XTrunk* XView::SetTrunkSwitch(int trunk_index, int value) {
  XTrunk* trunk = GetTrunk(trunk_index);
  if (trunk != nullptr) trunk->sw = value;
  return trunk;
}

// Switches only the shapes in the container and leaves each trunk's display as it was, which is
// what lets a pick restore them afterwards.
void XView::SetSubtreeShownInModel(XTrunk* trunk, int shown) {
  if (!bridge) return;
  walk_trunks_children_first(trunk, [this, shown](XTrunk* t) {
    for (int k = 1; k < t->item_count(); ++k)
      if (XLeaves* item = t->item(k)) bridge->SetPositionVisible(item->primitive, shown);
  });
}
