// The trunk's place in the model tree: children, parent and the item of
// the parent it hangs on.

#include <algorithm>

#include "common/text/heap_string.h"
#include "scene/host/scene_host.h"
#include "scene/tree/child_marks.h"
#include "scene/tree/placement.h"
#include "scene/tree/trunk_walk.h"
#include "scene/tree/xleaves.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/xtrunk.h"

// The child's former parent is not touched: the caller takes the child off the old list, SetParent
// before this call and MoveChildrenToParent after it.
void XTrunk::AddChild(XTrunk* parent_trunk, XTrunk* child_trunk) {
  if (parent_trunk == child_trunk) return;
  parent_trunk->children_.push_back(child_trunk);
  child_trunk->parent = parent_trunk;
  if (!child_trunk->children_.empty()) parent_trunk->view->ForgetReferHolders();
  parent_trunk->view->MarkModified(marked_for_child(*parent_trunk, *child_trunk));
}

void XTrunk::RemoveChild(XTrunk* child_trunk) {
  for (auto it = children_.begin(); it != children_.end();) {
    if (*it != child_trunk) {
      ++it;
      continue;
    }
    it = children_.erase(it);
    if (child_trunk->child_count() > 0) view->ForgetReferHolders();
    view->MarkModified(marked_for_child(*this, *child_trunk));
  }
}

// The walk starts at this trunk, so it can find itself too. After a hit the visitor answers false
// everywhere, so the walk goes below no further trunk; a number already 0 or more skips it.
void XTrunk::FindDescendant(const XTrunk* target, int* found_number) const {
  if (*found_number >= 0) return;
  walk_trunks(this, [&](const XTrunk* t) {
    if (t == target) *found_number = t->number;
    return *found_number < 0;
  });
}

void XTrunk::SetParent(XTrunk* new_parent) {
  int found = -1;
  // Hanging a trunk below itself or its own descendant would close a ring, so that move is
  // dropped. A null parent matches nothing and becomes the root below.
  FindDescendant(new_parent, &found);
  if (found >= 0) return;
  if (parent != nullptr) parent->RemoveChild(this);
  parent = new_parent != nullptr ? new_parent : view->RootTrunk();
  view->MarkModified(this);
  if (parent != nullptr) AddChild(parent, this);
}

void XTrunk::MoveChildrenToParent(int with_placement) {
  // The root has no parent to take its children.
  if (parent == nullptr || children_.empty()) return;
  view->ForgetReferHolders();
  const COBJECTA& own = head_record();
  SceneMatrix move;
  mat4_scaled_identity(&move, 1.0);
  if (with_placement == 1)
    placement_matrices(ScenePoint{own.position[0], own.position[1], own.position[2]},
                       ScenePoint{own.rotation[0], own.rotation[1], own.rotation[2]}, &move, nullptr);
  const bool pass_elder = own.elder_name != nullptr && own.elder_name[0] != '\0';
  const std::vector<XTrunk*> moving = children_;
  for (XTrunk* c : moving) {
    // A child listed twice has its new parent after the first turn, so the second entry is skipped
    // and the placement is not applied twice.
    if (c == this || c->parent != this) continue;
    AddChild(parent, c);
    COBJECTA& head = c->head_record();
    // Elder names are looked up among the parent's items, so a moved child must name the item this
    // trunk hangs on; with no such name it keeps its own.
    if (pass_elder) head.elder_name = str_set(head.elder_name, own.elder_name);
    if (with_placement == 1) {
      ScenePoint p{head.position[0], head.position[1], head.position[2]};
      mat4_transform_point(&p, p, move);
      head.position[0] = p.x;
      head.position[1] = p.y;
      head.position[2] = p.z;
      for (int k = 0; k < 3; ++k) head.rotation[k] += own.rotation[k];
    }
  }
  std::vector<XTrunk*>().swap(children_);
}

int XTrunk::GetElderIndex() {
  const char* elder = head_record().elder_name;
  if (elder == nullptr || elder[0] == '\0' || parent == nullptr) return 0;
  // The cached index is only a hint, since items may go or be renamed: 3 is refused once the
  // parent has just 3 items, and the scan below finds the place again. A result of 0 means no
  // named item.
  const int cached = elder_index_cache;
  if (cached >= 1 && cached < parent->item_count() &&
      str_compare_nocase(parent->item(cached)->record().name, elder) == 0)
    return cached;
  elder_index_cache = 0;
  for (int i = 1; i < parent->item_count(); ++i) {
    if (str_compare_nocase(parent->item(i)->record().name, elder) == 0) {
      elder_index_cache = i;
      return i;
    }
  }
  return 0;
}
