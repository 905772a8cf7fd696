// Finding trunks by index and id, and unique trunk names.
#include <cstdio>

#include "common/text/heap_string.h"
#include "scene/tree/xleaves.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/xtrunk.h"
#include "xview/core/xview.h"

namespace {

XTrunk* find_by_id(XTrunk* trunk, int id, bool is_root) {
  if (trunk->id == id) return trunk;
  // A referenced part's own ids are its file's, not this model's.
  if (!is_root && trunk->IsRefer() != 0) return nullptr;
  for (int i = 0; i < trunk->child_count(); ++i)
    if (XTrunk* found = find_by_id(trunk->child(i), id, false)) return found;
  return nullptr;
}

XTrunk* first_match(XTrunk* trunk, const CondList* conditions) {
  if (trunk->MatchConditions(conditions) != 0) return trunk;
  for (int i = 0; i < trunk->child_count(); ++i)
    if (XTrunk* found = first_match(trunk->child(i), conditions)) return found;
  return nullptr;
}

}  // namespace

XTrunk* XView::FindTrunkById(int id) const {
  if (!trunk_table || id < 1 || root == nullptr) return nullptr;
  return find_by_id(root, id, true);
}

int XView::FindFirstMatchingTrunk(const CondList* conditions, int start) const {
  XTrunk* from = conditions != nullptr ? GetTrunk(start) : nullptr;
  const XTrunk* found = from != nullptr ? first_match(from, conditions) : nullptr;
  return found != nullptr ? found->number : 0;
}

char* XView::MakeUniqueName(char* buffer, int size) {
  if (buffer == nullptr || size <= 0) return buffer;
  const platform::LocalTime now = GetNow();
  for (int counter = 0;; ++counter) {
    std::snprintf(buffer, static_cast<std::size_t>(size), "z-%08d-%06d-%03d-%02d",
                  now.year * 10000 + now.month * 100 + now.day, now.hour * 10000 + now.minute * 100 + now.second,
                  static_cast<int>(now.milliseconds), counter);
    bool taken = false;
    for (int i = 0; i < trunk_count && !taken; ++i) {
      const XTrunk* trunk = GetTrunk(i);
      const char* name = trunk != nullptr && trunk->head() != nullptr ? trunk->head_record().name : nullptr;
      taken = name != nullptr && str_compare_nocase(name, buffer) == 0;
    }
    if (!taken) return buffer;
  }
}

XTrunk* XView::FindReferAncestor(XTrunk* trunk) {
  for (XTrunk* up = trunk != nullptr ? trunk->parent : nullptr; up != nullptr; up = up->parent)
    if (up->IsRefer() != 0) return up;
  return root;
}

int XView::MarkModified(XTrunk* trunk) {
  if (trunk == nullptr || mark_suppression != 0) return 0;
  trunk->modified = 1;
  if (XTrunk* holder = FindReferAncestor(trunk)) holder->modified = 1;
  return 0;
}

void XView::SetRootModified() {
  if (root != nullptr) root->modified = 1;
}

int XView::RefreshDisplayFlags() {
  for (int i = 1; i < trunk_count; ++i) {
    XTrunk* trunk = GetTrunk(i);
    if (trunk == nullptr) continue;
    for (int k = 1; k < trunk->item_count(); ++k) trunk->ApplyItemVisibility(trunk->display, k);
  }
  return trunk_count;
}
