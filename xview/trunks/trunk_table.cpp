// The trunk table: entry k holds the trunk numbered k; entry 0 is the root.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "common/text/colour.h"
#include "scene/tree/child_marks.h"
#include "scene/tree/xleaves.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/trunk_walk.h"
#include "scene/tree/xtrunk.h"
#include "xview/core/xview.h"

namespace {

constexpr int kTableStep = 10000;
constexpr int kTableSpare = 2000;

// Drops every pointer the view keeps to a trunk about to be deleted.
void forget_trunk(XView& view, const XTrunk* trunk) {
  if (view.view_linked_trunk == trunk) view.view_linked_trunk = nullptr;
  if (view.eye_linked_item != nullptr && view.eye_linked_item->owner == trunk) view.eye_linked_item = nullptr;
  if (view.actions.hidden_camera_trunk == trunk) view.actions.hidden_camera_trunk = nullptr;
  view.ForgetActionTargets(trunk);
  if (view.copied_item != nullptr && view.copied_item->owner == trunk) view.copied_item = nullptr;
  if (view.comment_object != nullptr && view.comment_object->owner == trunk) view.HideHoverPopup();
  std::erase(view.drop_group.parts, trunk);
  if (trunk == view.root) view.root = nullptr;
}

// Closes the table over deleted entries from `first` on, in one pass, and
// moves every stored index along: deleted_through(i) counts the deleted
// entries at or below index i (at any i, also past the table's end). An
// index that named a deleted entry is cleared; the search position moves
// on to the entry that followed it. The reader's current trunk is one of
// those indices: a delete below it leaves it on its trunk.
template <class DeletedThrough>
void close_table_gaps(XView& view, int first, DeletedThrough deleted_through) {
  const auto deleted = [&](int i) { return deleted_through(i) > (i > 0 ? deleted_through(i - 1) : 0); };
  int kept = first;
  for (int i = first; i < view.trunk_count; ++i) {
    if (deleted(i)) continue;
    XTrunk* moved = view.trunk_table[static_cast<std::size_t>(i)];
    view.trunk_table[static_cast<std::size_t>(kept)] = moved;
    if (moved != nullptr) moved->number = kept;
    ++kept;
  }
  for (int i = kept; i < view.trunk_count; ++i) view.trunk_table[static_cast<std::size_t>(i)] = nullptr;
  view.trunk_count = kept;

  const auto shift = [&](std::int32_t& index) {
    if (index < 0) return;
    index = deleted(index) ? -1 : index - deleted_through(index);
  };
  shift(view.current_trunk);
  shift(view.selection[0]);
  for (int k = 0; k < 6; k += 3) shift(view.indices.registered_faces[k]);
  shift(view.indices.drag_frame[0]);
  shift(view.indices.first_created);
  shift(view.indices.press[0]);
  std::erase_if(view.pushed_references, [&](const PushedRef& r) { return r.trunk >= 0 && deleted(r.trunk); });
  for (PushedRef& r : view.pushed_references)
    if (r.trunk >= 0) r.trunk -= deleted_through(r.trunk);
  if (view.search_position > 0) view.search_position -= deleted_through(view.search_position - 1);
}

// Takes deleted trunks out of every children list in one walk, marking each
// as RemoveChild would one by one.
template <class IsDeleted>
void unhang_deleted(XView& view, IsDeleted is_deleted) {
  if (view.root == nullptr) return;
  const ReferHoldersKept kept(&view);
  walk_trunks(view.root, [&](XTrunk* t) {
    for (int i = 0; i < t->child_count(); ++i)
      if (is_deleted(t->child(i))) view.MarkModified(marked_for_child(*t, *t->child(i)));
    t->DropChildrenIf(is_deleted);
    return true;
  });
}

// Takes the trunks flagged by number out of the table in one pass, from
// the first of them on. The trunks themselves are the caller's to delete.
void drop_from_table(XView& view, const std::vector<char>& deleted, int first) {
  std::vector<int> deleted_through(deleted.size());
  int count = 0;
  for (std::size_t i = 0; i < deleted.size(); ++i) deleted_through[i] = count += deleted[i];
  close_table_gaps(view, first, [&](int i) {
    return i < static_cast<int>(deleted_through.size()) ? deleted_through[static_cast<std::size_t>(i)] : count;
  });
}

// Deleted one at a time, each trunk would close the table from its index,
// search its parent's children and place the parent's subtree again:
// quadratic in a wide subtree or in many trunks deleted together. The
// trunks go at once, marked and forgotten as one at a time would. The list
// is a copy: it may be a parent's children, which the delete changes.
int delete_trees(XView& view, const std::vector<XTrunk*> tops) {
  const std::size_t size = static_cast<std::size_t>(std::max(view.trunk_count, 0));
  std::vector<char> deleted(size, 0), parent_of_deleted(size, 0);
  const auto is_deleted = [&](const XTrunk* t) { return deleted[static_cast<std::size_t>(t->number)] != 0; };
  const auto in_table = [&](const XTrunk* t) { return t != nullptr && view.GetTrunk(t->number) == t; };
  std::vector<XTrunk*> doomed, parents;
  int first = view.trunk_count;
  int count = 0;
  for (XTrunk* top : tops) {
    if (!in_table(top) || top == view.root || is_deleted(top)) continue;
    ++count;
    walk_trunks_children_first(top, [&](XTrunk* t) {
      if (!in_table(t) || is_deleted(t)) return;
      view.MarkModified(t);
      forget_trunk(view, t);
      deleted[static_cast<std::size_t>(t->number)] = 1;
      first = std::min(first, t->number);
      doomed.push_back(t);
    });
    XTrunk* parent = top->parent;
    if (in_table(parent)) view.MarkModified(marked_for_child(*parent, *top));
    if (in_table(parent) && parent_of_deleted[static_cast<std::size_t>(parent->number)] == 0) {
      parent_of_deleted[static_cast<std::size_t>(parent->number)] = 1;
      parents.push_back(parent);
    }
  }
  if (doomed.empty()) return 0;
  std::erase_if(parents, is_deleted);
  for (XTrunk* parent : parents) parent->DropChildrenIf(is_deleted);
  view.ForgetReferHolders();
  // Each subtree that lost a trunk is placed again once: a parent below
  // another such parent is placed with it.
  if (parents.size() == 1) {
    parents.front()->UpdateWorldTransforms(1);
  } else if (view.root != nullptr) {
    walk_trunks(view.root, [&](XTrunk* t) {
      if (parent_of_deleted[static_cast<std::size_t>(t->number)] == 0) return true;
      t->UpdateWorldTransforms(1);
      return false;
    });
  }
  drop_from_table(view, deleted, first);
  for (XTrunk* t : doomed) delete t;
  return count;
}

}  // namespace

int XView::GrowTrunkTable() {
  if (trunk_count + kTableSpare < trunk_capacity) return trunk_capacity;
  const int capacity = trunk_capacity + kTableStep;
  auto grown = std::make_unique<XTrunk*[]>(static_cast<std::size_t>(capacity));  // zeroed
  for (int i = 0; i < trunk_count; ++i) grown[static_cast<std::size_t>(i)] = trunk_table[static_cast<std::size_t>(i)];
  trunk_table = std::move(grown);
  trunk_capacity = capacity;
  return trunk_capacity;
}

int XView::NewTrunk(const ScenePoint* position, const ScenePoint* rotation, const ScenePoint* base_position,
                    const ScenePoint* base_rotation, const char* name) {
  GrowTrunkTable();
  const int index = trunk_count;
  auto* trunk = new XTrunk(this, position, rotation, base_position, base_rotation, name, index);
  trunk_table[static_cast<std::size_t>(index)] = trunk;
  if (index == 0) root = trunk;
  trunk->not_real = not_real_reading;
  // A real reference read from such a file still writes its own file.
  trunk->read_by_not_real_file = file_in_read != nullptr && file_in_read->not_real != 0;
  ++trunk_count;
  MarkModified(trunk);
  return index;
}

void XView::StoreRootTrunk(XTrunk* trunk) {
  // The root stores itself while it is built; NewTrunk counts it.
  GrowTrunkTable();
  trunk_table[0] = trunk;
  root = trunk;
}

XTrunk* XView::GetTrunk(int index) const {
  if (index < 0 || index >= trunk_count || !trunk_table) return nullptr;
  return trunk_table[static_cast<std::size_t>(index)];
}

COBJECTA* XView::NewObjectRecord(const COBJECTA* source, XTrunk* trunk) { return new COBJECTA(source, this, trunk); }

void XView::DeleteObjectRecord(COBJECTA* record) { delete record; }

int XView::AddLeavesFromRecord(int trunk_index, const COBJECTA* record, int tag) {
  XTrunk* trunk = GetTrunk(trunk_index);
  if (trunk == nullptr || record == nullptr) return -1;
  const int item = trunk->AddItem();
  trunk->item(item)->line_number = tag;
  trunk->item(item)->Build(record);
  return item;
}

int XView::CreateBoxTrunk(const double* point, double width, double depth, double height, double base_height,
                          int colour) {
  const int index = NewTrunk(nullptr, nullptr, nullptr, nullptr, "");
  XTrunk* trunk = GetTrunk(index);
  trunk->SetParent(trunk->parent);
  trunk->EnsureName();
  int red = 0, green = 0, blue = 0;
  rgb_split(colour, &red, &green, &blue);
  char line[512];
  std::snprintf(line, sizeof line, "box,%f,%f,%f,,,,,,%f,,,,%f,%f,%f,,,,,,1,%d,%d,%d,,,,,,,,,", point[0], point[1],
                point[2], base_height, width, depth, height, red, green, blue);
  COBJECTA* record = NewObjectRecord(nullptr, trunk);
  record->ParseLine(line);
  AddLeavesFromRecord(index, record, -1);
  DeleteObjectRecord(record);
  trunk->UpdateWorldTransforms(1);
  return index;
}

void XView::ForgetItem(const XLeaves* item) {
  if (copied_item == item) copied_item = nullptr;
  if (eye_linked_item == item) eye_linked_item = nullptr;
  // The pop-up describes what is gone.
  if (comment_object == item) HideHoverPopup();
  ForgetActionTarget(item);
}

int XView::DeleteTrunkAt(int s, int edit) {
  if (!trunk_table) return 0;
  if (s == current_trunk) current_trunk = -1;
  if (s >= trunk_count || (edit == 1 && s < 1) || s < 0) return 0;
  XTrunk* trunk = trunk_table[static_cast<std::size_t>(s)];
  if (trunk == nullptr) return 0;
  if (edit == 1) MarkModified(trunk);
  forget_trunk(*this, trunk);
  XTrunk* former_parent = trunk->parent;
  if (edit == 1) {
    trunk->MoveChildrenToParent(1);
    if (former_parent != nullptr) former_parent->RemoveChild(trunk);
  }
  delete trunk;
  close_table_gaps(*this, s, [s](int i) { return i >= s ? 1 : 0; });
  if (edit == 1 && former_parent != nullptr) former_parent->UpdateWorldTransforms(1);
  return 1;
}

int XView::DeleteTrunkTree(XTrunk* trunk, int recursive) {
  if (trunk == nullptr) return 0;
  const ReferHoldersKept kept(this);
  if (recursive == 1 && trunk->child_count() > 0) delete_trees(*this, trunk->children());
  return DeleteTrunkAt(trunk->number, 1);
}

int XView::DeleteTrunkTrees(std::vector<XTrunk*> tops) {
  const ReferHoldersKept kept(this);
  return delete_trees(*this, std::move(tops));
}

int XView::RemoveNotRealTrunks() {
  // Deleted one at a time, each trunk would close the table, search its
  // parent's children and place its parent's subtree again: quadratic in a
  // not-real grid of copies. The children are handed on in table order as
  // one at a time would, and the rest is done once for all.
  std::vector<char> deleted(static_cast<std::size_t>(std::max(trunk_count, 0)), 0);
  const auto is_deleted = [&](const XTrunk* t) { return deleted[static_cast<std::size_t>(t->number)] != 0; };
  std::vector<XTrunk*> doomed;
  for (int i = 1; i < trunk_count; ++i) {
    XTrunk* trunk = GetTrunk(i);
    if (trunk == nullptr || trunk->not_real == 0) continue;
    forget_trunk(*this, trunk);
    // Children deleted before it no longer hang on it.
    trunk->DropChildrenIf(is_deleted);
    // Handed to a reference, they stay in the file that held the trunk's
    // line: in the reference's block after its line, or in its own file.
    for (int c = 0; c < trunk->child_count(); ++c) trunk->child(c)->in_block_of = trunk->in_block_of;
    trunk->MoveChildrenToParent(1);
    deleted[static_cast<std::size_t>(i)] = 1;
    doomed.push_back(trunk);
  }
  if (doomed.empty()) return 0;
  ForgetReferHolders();
  unhang_deleted(*this, is_deleted);
  drop_from_table(*this, deleted, doomed.front()->number);
  for (XTrunk* trunk : doomed) delete trunk;
  return static_cast<int>(doomed.size());
}
