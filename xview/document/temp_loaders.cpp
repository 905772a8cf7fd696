// Files read beside the model for a moment: a temporary reference trunk,
// the stage and pose rows taken from one, and deleting rows by name.
#include <string>

#include "common/files/path_text.h"
#include "scene/tree/trunk_walk.h"
#include "scene/tree/xtrunk.h"
#include "xview/core/xview.h"

int XView::LoadFileAsTempRefer(const char* path) {
  if (path == nullptr || *path == '\0') return -1;
  excom_current = -1;
  PushFolder(nullptr);
  ReleaseBlockStack(1);
  load_mode = 0;
  const int before = trunk_count;
  std::string line = "refer" + std::string(29, ',') + "ReferF " + path_text::split(path).stem + ",,R;;" + path;
  ParseModelLine(line.data(), 0);
  XTrunk* trunk = trunk_count > before ? GetTrunk(current_trunk) : nullptr;
  if (trunk != nullptr) {
    LoadRefers(trunk, 1);
    trunk->UpdateWorldTransforms(1);
    NotifyOwner(JCOM_REFRESH_TREE, static_cast<platform::WParam>(trunk->number), 2);
    NotifyOwner(JCOM_REFRESH_EXCOM, 0, 0);
  }
  PopFolder();
  return trunk != nullptr ? trunk->number : -1;
}

int XView::ImportPoseRows(XTrunk* trunk, const char* path) {
  if (trunk == nullptr) return -1;
  // No path: the rows of the first trunk of the clipboard's model text.
  XTrunk* temporary = GetTrunk(path == nullptr ? LoadClipboardAsTemp() : LoadFileAsTempRefer(path));
  if (temporary == nullptr) return -1;
  const int result = temporary->child_count() > 0 ? 1 : -1;
  if (result == 1) trunk->CopyPoseRowsFrom(temporary->child(0));
  DeleteTrunkTree(temporary, 1);
  return result;
}

int XView::DeletePoseRows(XTrunk* trunk, const char* name, int kind) {
  if (trunk == nullptr) return 0;
  const ReferHoldersKept kept(this);
  walk_trunks_children_first(trunk, [name, kind](XTrunk* t) {
    for (int row = t->pose_rows.count() - 1; row >= 0; --row)
      if (t->pose_rows.at(row).kind == kind && t->ComparePoseRowName(row, name) == 0) t->DeletePoseRow(row);
  });
  return trunk->pose_rows.count();
}
