// Finding trunks by index and id, and the files that hold trunks' lines,
// which modified marks go to.
#include <string>
#include <vector>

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

// A parent that is a reference holds the line of a child its own file
// placed under it; a child the file naming it put in the block after its
// line is held where that line is.
bool holds_child_line(const XTrunk& parent, const XTrunk& child, const XTrunk* root) {
  return &parent == root || (parent.IsRefer() != 0 && child.in_block_of != &parent);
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

XView::TrunkHolders XView::FindHolders(XTrunk* trunk) {
  // A read marks every trunk it makes, each below the last, and some walks
  // mark every trunk they meet: a climb to the top for each would make
  // them quadratic in the depth of nested trunks. While one runs, each
  // trunk keeps what was found for it until it moves or the epoch changes,
  // and a climb stops at the first kept one.
  const bool keep = read_session.depth != 0 || holder_keeping_walks != 0;
  const auto kept = [&](const XTrunk* t) {
    return keep && t->holder_memo_epoch == tree_epoch && t->holder_memo_parent == t->parent;
  };
  TrunkHolders above{root, root};
  holder_path.clear();
  for (XTrunk* t = trunk; t != nullptr && t->parent != nullptr; t = t->parent) {
    if (kept(t)) {
      above = {t->holder_memo, t->file_memo};
      break;
    }
    holder_path.push_back(t);
  }
  // Down again from the top of the climb.
  for (auto it = holder_path.rbegin(); it != holder_path.rend(); ++it) {
    XTrunk* t = *it;
    XTrunk* parent = t->parent;
    const bool refer = parent == root || parent->IsRefer() != 0;
    TrunkHolders found{refer ? parent : above.refer, above.file};
    if (holds_child_line(*parent, *t, root)) found.file = parent;
    if (keep) {
      t->holder_memo = found.refer;
      t->file_memo = found.file;
      t->holder_memo_parent = parent;
      t->holder_memo_epoch = tree_epoch;
    }
    above = found;
  }
  return above;
}

XTrunk* XView::FindReferAncestor(XTrunk* trunk) { return FindHolders(trunk).refer; }

XTrunk* XView::FindFileHolder(XTrunk* trunk) { return FindHolders(trunk).file; }

XTrunk* XView::FileHoldingChild(XTrunk* parent, const XTrunk* child) {
  if (parent == nullptr || child == nullptr) return nullptr;
  return holds_child_line(*parent, *child, root) ? parent : FindFileHolder(parent);
}

const XTrunk* XView::LineHolder(const XTrunk* trunk) const {
  for (const XTrunk* t = trunk; t != nullptr && t->parent != nullptr; t = t->parent)
    if (holds_child_line(*t->parent, *t, root)) return t->parent;
  return root;
}

std::vector<FileKey> XView::ReferFileKeys(XTrunk* top) {
  std::vector<FileKey> keys;
  if (top == nullptr) return keys;
  walk_trunks(top, [&](XTrunk* t) {
    // Folded or not, a reference reads its file.
    if (HoldsOwnFile(*t, root))
      if (FileKey key = ReadOnlyFileKey(*t); !key.empty()) keys.push_back(std::move(key));
    return true;
  });
  return keys;
}

int XView::MarkModified(XTrunk* trunk) {
  if (trunk == nullptr || mark_suppression != 0) return 0;
  if (!HoldsOwnFile(*trunk, root)) trunk->modified = 1;
  if (XTrunk* file = FindFileHolder(trunk)) file->modified = 1;
  return 0;
}

int XView::MarkItemModified(XTrunk* owner, const XLeaves* item) {
  if (owner == nullptr || mark_suppression != 0) return 0;
  // An item a reference's own file put on it, ahead of the file's first
  // trunk, is in that file.
  if (item != nullptr && item->from_file_of == owner && HoldsOwnFile(*owner, root)) {
    owner->modified = 1;
    return 0;
  }
  return MarkModified(owner);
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
