// The trunk table: entry k holds the trunk numbered k; entry 0 is the root.
#include <cstdio>
#include <cstring>
#include <vector>

#include "common/text/colour.h"
#include "scene/tree/xleaves.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/trunk_walk.h"
#include "scene/tree/xtrunk.h"
#include "xview/core/xview.h"

namespace {

constexpr int kTableStep = 10000;
constexpr int kTableSpare = 2000;

// A stored index after the entry at s was deleted: cleared when it named
// that entry, moved down when it lay above it.
void shift_index(std::int32_t& index, int s) {
  if (index == s) index = -1;
  else if (index > s) --index;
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
  if (comment_object == item) comment_object = nullptr;
  ForgetActionTarget(item);
}

int XView::DeleteTrunkAt(int s, int edit) {
  if (!trunk_table) return 0;
  if (s == current_trunk) current_trunk = -1;
  if (s >= trunk_count || (edit == 1 && s < 1) || s < 0) return 0;
  XTrunk* trunk = trunk_table[static_cast<std::size_t>(s)];
  if (trunk == nullptr) return 0;
  if (edit == 1) MarkModified(trunk);
  if (view_linked_trunk == trunk) view_linked_trunk = nullptr;
  if (eye_linked_item != nullptr && eye_linked_item->owner == trunk) eye_linked_item = nullptr;
  if (actions.hidden_camera_trunk == trunk) actions.hidden_camera_trunk = nullptr;
  ForgetActionTargets(trunk);
  if (copied_item != nullptr && copied_item->owner == trunk) copied_item = nullptr;
  if (comment_object != nullptr && comment_object->owner == trunk) comment_object = nullptr;
  XTrunk* former_parent = trunk->parent;
  if (edit == 1) {
    trunk->MoveChildrenToParent(1);
    if (former_parent != nullptr) former_parent->RemoveChild(trunk);
  }
  if (trunk == root) root = nullptr;
  delete trunk;
  for (int i = s; i + 1 < trunk_count; ++i) {
    XTrunk* moved = trunk_table[static_cast<std::size_t>(i + 1)];
    trunk_table[static_cast<std::size_t>(i)] = moved;
    if (moved != nullptr) moved->number = i;
  }
  --trunk_count;
  trunk_table[static_cast<std::size_t>(trunk_count)] = nullptr;

  shift_index(selection[0], s);
  for (int k = 0; k < 6; k += 3) shift_index(indices.registered_faces[k], s);
  shift_index(indices.drag_frame[0], s);
  shift_index(indices.first_created, s);
  shift_index(indices.press[0], s);
  for (auto it = pushed_references.begin(); it != pushed_references.end();) {
    if (it->trunk == s) {
      it = pushed_references.erase(it);
      continue;
    }
    if (it->trunk > s) --it->trunk;
    ++it;
  }
  if (search_position > s) --search_position;
  if (edit == 1 && former_parent != nullptr) former_parent->UpdateWorldTransforms(1);
  return 1;
}

int XView::DeleteTrunkTree(XTrunk* trunk, int recursive) {
  if (trunk == nullptr) return 0;
  const ReferHoldersKept kept(this);
  if (recursive == 1) {
    // Children go before their parents, each trunk's first child first.
    std::vector<XTrunk*> open{trunk};
    while (!open.empty()) {
      XTrunk* t = open.back();
      if (t->child_count() > 0) {
        open.push_back(t->child(0));
        continue;
      }
      open.pop_back();
      if (t != trunk) DeleteTrunkAt(t->number, 1);
    }
  }
  return DeleteTrunkAt(trunk->number, 1);
}

int XView::RemoveNotRealTrunks() {
  int deleted = 0;
  for (int i = 1; i < trunk_count;) {
    XTrunk* trunk = GetTrunk(i);
    if (trunk != nullptr && trunk->not_real != 0 && DeleteTrunkAt(i, 1) == 1) {
      ++deleted;
      continue;
    }
    ++i;
  }
  return deleted;
}
