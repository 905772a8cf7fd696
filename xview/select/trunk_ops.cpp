// Operations on whole trunks: rebuilding their items, putting a model file
// or the clipboard's model in a trunk's place, and the camera object at the eye.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "common/geometry/small_geometry.h"
#include "common/text/heap_string.h"
#include "scene/tree/xleaves.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/xtrunk.h"
#include "xview/core/xview.h"

namespace {

constexpr const char* kCameraLine =
    "cylinder,0,0,0,%f,0,%f,0,0,200,,,-30,100,0,200,300,0,3,,,1,%d,%d,%d,,,,,camera,,C;2000;;0;0;255;255;255;|,,,,c;;0;1;,1";

bool is_empty(const char* text) { return text == nullptr || *text == '\0'; }

}  // namespace

int XView::RebuildTrunkItems(int trunk_index) {
  XTrunk* trunk = trunk_index >= 1 && trunk_index < trunk_count ? GetTrunk(trunk_index) : nullptr;
  if (trunk == nullptr) return 0;
  const int kept = rebuild_switch;
  rebuild_switch = 1;
  for (int k = 1; k < trunk->item_count(); ++k) trunk->item(k)->Build(nullptr);
  rebuild_switch = kept;
  trunk->UpdateWorldTransforms(0);
  return 1;
}

int XView::ReplaceTrunkByModel(int trunk_index, const char* path) {
  XTrunk* trunk = trunk_index >= 1 && trunk_index < trunk_count ? GetTrunk(trunk_index) : nullptr;
  if (trunk == nullptr) return -1;
  XTrunk* parent = trunk->parent != nullptr ? trunk->parent : root;
  if (parent != root && parent->IsRefer() != 0 && !is_empty(path)) {
    // A referenced model is replaced by naming another file, unless what
    // the file reads would read the file holding the line.
    if (RefusesReferLoop(FindFileHolder(parent), FilesReadBy(path))) return -1;
    // Only what its file gave goes: the trunks the file naming it keeps in
    // the block after its line stay, as a refold keeps them.
    FoldRefersBelow(parent);
    COBJECTA& head = parent->head_record();
    head.frefer = str_set(head.frefer, path);
    MarkModified(parent);  // its line, in the file that names it
    LoadRefers(parent, 1);
    return parent->number;
  }
  // No path: the first trunk of the clipboard's model text. What is read
  // aside, and dropped again when nothing takes the place, changes no file.
  const std::int32_t marks_were = std::exchange(mark_suppression, 1);
  const int loaded = path == nullptr ? LoadClipboardAsTemp() : LoadFileAsTempRefer(path);
  XTrunk* holder = loaded > 0 ? GetTrunk(loaded) : nullptr;
  XTrunk* fresh = holder != nullptr && holder->child_count() > 0 ? holder->child(0) : nullptr;
  // Its line and its references would go into the file holding the trunk's.
  if (fresh == nullptr || RefusesReferLoop(FileHoldingChild(parent, fresh), ReferFileKeys(fresh))) {
    if (holder != nullptr) DeleteTrunkTree(holder, 1);
    mark_suppression = marks_were;
    return -1;
  }
  mark_suppression = marks_were;
  MarkModified(fresh);
  SelectTrunk(-1, 0, 0);
  fresh->SetParent(parent);
  DeleteTrunkTree(holder, 1);
  trunk = GetTrunk(trunk->number);
  while (trunk->child_count() > 0) trunk->child(0)->SetParent(fresh);
  COBJECTA& own = trunk->head_record();
  COBJECTA& head = fresh->head_record();
  for (int k = 0; k < 3; ++k) {
    head.position[k] = own.position[k];
    head.rotation[k] = own.rotation[k];
  }
  fresh->CopyAttributesFrom(trunk);
  fresh->ReplaceLinePoseRows(trunk, true);
  if (!is_empty(own.elder_name)) head.elder_name = str_set(head.elder_name, own.elder_name);
  DeleteTrunkAt(trunk->number, 1);
  return fresh->number;
}

int XView::CreateCameraObject() {
  const int index = NewTrunk(nullptr, nullptr, nullptr, nullptr, "Camera");
  XTrunk* trunk = GetTrunk(index);
  trunk->PutAttribute("camera", "1", nullptr, 1);
  const ScenePoint eye = projection->eye;
  COBJECTA& head = trunk->head_record();
  head.position[0] = eye.x;
  head.position[1] = eye.y;
  head.position[2] = eye.z;
  const ScenePoint d{projection->look_at.x - eye.x, projection->look_at.y - eye.y, projection->look_at.z - eye.z};
  const double azimuth = std::atan2(d.y, d.x) * 180.0 / kScenePi;
  const double elevation = std::atan2(-d.z, std::sqrt(d.x * d.x + d.y * d.y)) * 180.0 / kScenePi;
  char line[512];
  std::snprintf(line, sizeof line, kCameraLine, 90 + elevation, 90 + azimuth, 255, 0, 0);
  COBJECTA* record = NewObjectRecord(nullptr, trunk);
  record->ParseLine(line);
  AddLeavesFromRecord(index, record, -1);
  DeleteObjectRecord(record);
  XTrunk* selected = GetSelectedTrunk();
  XLeaves* item = selected != nullptr && selection[0] > 0 ? selected->item(selection[1]) : nullptr;
  if (item != nullptr && selection[1] > 0 && selection[2] > 0 && selection[2] < item->face_count()) {
    ScenePoint local{0, 0, 0};
    WorldToLeaves(eye, selection[0], 0, &local);
    head.position[0] = local.x;
    head.position[1] = local.y;
    head.position[2] = local.z;
    trunk->SetParent(selected);
  }
  trunk->UpdateWorldTransforms(1);
  return index;
}
