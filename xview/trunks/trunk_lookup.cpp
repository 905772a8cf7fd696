// Finding trunks by index and id.
#include "common/text/heap_string.h"
#include "scene/tree/xleaves.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/trunk_walk.h"
#include "scene/tree/xtrunk.h"
#include "xview/core/xview.h"

namespace {

// A refer trunk's own mark asks for its file to be written. (A trunk
// still making its head item names no file yet.)
bool HoldsOwnFile(const XTrunk& trunk, const XTrunk* root) {
  return &trunk != root && trunk.item_count() > 0 && trunk.IsRefer() != 0;
}

XTrunk* find_by_id(XTrunk* top, int id) {
  XTrunk* found = nullptr;
  walk_trunks(top, [&](XTrunk* t) {
    if (found == nullptr && t->id == id) found = t;
    // A referenced part's own ids are its file's, not this model's.
    return found == nullptr && (t == top || t->IsRefer() == 0);
  });
  return found;
}

XTrunk* first_match(XTrunk* top, const CondList* conditions) {
  XTrunk* found = nullptr;
  walk_trunks(top, [&](XTrunk* t) {
    if (found == nullptr && t->MatchConditions(conditions) != 0) found = t;
    return found == nullptr;
  });
  return found;
}

}  // namespace

XTrunk* XView::FindTrunkById(int id) const {
  if (!trunk_table || id < 1 || root == nullptr) return nullptr;
  return find_by_id(root, id);
}

int XView::FindFirstMatchingTrunk(const CondList* conditions, int start) const {
  XTrunk* from = conditions != nullptr ? GetTrunk(start) : nullptr;
  const XTrunk* found = from != nullptr ? first_match(from, conditions) : nullptr;
  return found != nullptr ? found->number : 0;
}

void XView::KeepReferHolders(bool on) {
  // Answers kept before this span may be stale: a reference may have
  // changed since without a word.
  if (!on) --holder_keeping_walks;
  else if (holder_keeping_walks++ == 0) ForgetReferHolders();
}

XTrunk* XView::FindReferAncestor(XTrunk* trunk) {
  if (read_session.depth == 0 && holder_keeping_walks == 0) {
    for (XTrunk* up = trunk != nullptr ? trunk->parent : nullptr; up != nullptr; up = up->parent)
      if (up->IsRefer() != 0) return up;
    return root;
  }
  // A read marks every trunk it makes, each below the last, and some walks
  // mark every trunk they meet: a climb to the top for each would make
  // them quadratic in the depth of nested trunks. Each trunk
  // keeps the holder found for it until it moves or the epoch changes,
  // and a walk stops at the first kept one.
  XTrunk* holder = root;
  holder_path.clear();
  for (XTrunk* t = trunk; t != nullptr && t->parent != nullptr; t = t->parent) {
    if (t->holder_memo_epoch == tree_epoch && t->holder_memo_parent == t->parent) {
      holder = t->holder_memo;
      break;
    }
    holder_path.push_back(t);
    if (t->parent->IsRefer() != 0) {
      holder = t->parent;
      break;
    }
  }
  for (XTrunk* t : holder_path) {
    t->holder_memo = holder;
    t->holder_memo_parent = t->parent;
    t->holder_memo_epoch = tree_epoch;
  }
  return holder;
}

int XView::MarkModified(XTrunk* trunk) {
  if (trunk == nullptr || mark_suppression != 0) return 0;
  if (!HoldsOwnFile(*trunk, root)) trunk->modified = 1;
  if (XTrunk* holder = FindReferAncestor(trunk)) holder->modified = 1;
  return 0;
}

int XView::MarkChildrenModified(XTrunk* parent) {
  if (parent == nullptr || mark_suppression != 0) return 0;
  if (!HoldsOwnFile(*parent, root)) return MarkModified(parent);
  parent->modified = 1;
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
