// Stepping through the trunks that match the search window's condition,
// and numeric trunk ids.
#include "scene/tree/trunk_walk.h"
#include "scene/tree/xtrunk.h"
#include "xview/core/xview.h"

int XView::FindTrunkByAttribute(const char* name, const char* value, int first) {
  for (int i = first < 0 ? 0 : first; i < trunk_count; ++i) {
    XTrunk* trunk = GetTrunk(i);
    if (trunk != nullptr && trunk->AttributeEquals(name, value) != 0) return i;
  }
  return -1;
}

void XView::SearchNext() {
  if (search_position >= trunk_count) search_position = 1;
  int found = FindTrunkByAttribute(search_name.c_str(), search_value.c_str(), search_position);
  if (found < 0) {
    search_position = 1;
    found = FindTrunkByAttribute(search_name.c_str(), search_value.c_str(), 1);
  }
  if (found <= 0) return;
  search_position = found + 1;
  LookAtTrunk(GetTrunk(found), 1, nullptr, 0, nullptr, m_eye_maxmsec, 0, 0);
}

void XView::AssignTrunkIds(XTrunk* trunk, int* next_id, int recursive) {
  if (next_id == nullptr) return;
  // An id stands in the trunk's line: each trunk whose id changes marks
  // the file holding it, whichever file of the subtree that is.
  const ReferHoldersKept kept(this);
  // Parents before their children.
  walk_trunks(trunk, [&](XTrunk* t) {
    const int before = t->id;
    if (*next_id == 0) {
      t->id = 0;
    } else if (t->id == 0) {
      t->id = (*next_id)++;
    }
    if (t->id != before) MarkModified(t);
    return recursive == 1;
  });
}
