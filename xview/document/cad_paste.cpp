// Putting outside models where the user points: a model file dropped on the
// view, and the clipboard's model or exchange text pasted at a window point
// or under a trunk. The modifier keys held at that moment choose the form.
#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "common/files/path_text.h"
#include "common/text/heap_string.h"
#include "platform/input_state.h"
#include "scene/bridge/cbusmdl.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/xtrunk.h"
#include "xview/core/xview.h"

namespace {

std::string trunk_line(const char* name) { return "trunk" + std::string(29, ',') + name + ",,"; }

}  // namespace

XTrunk* XView::AddCarrierTrunk(const char* name) {
  ReleaseBlockStack(1);
  current_trunk = -1;
  std::string line = trunk_line(name);
  ParseModelLine(line.data(), 0);
  return current_trunk > 0 ? GetTrunk(current_trunk) : nullptr;
}

void XView::RefreshAfterPlacing() {
  if (root != nullptr) root->UpdateWorldTransforms(1);
  RefreshDisplayFlags();
  if (bridge) bridge->RequestReinitialize();
  Redraw(1);
  NotifyTreeChanged();
}

int XView::PasteCadFile(const char* path, std::int64_t point) {
  if (path == nullptr || *path == '\0' || !FileHoldsModel(path)) return 0;
  if (bridge) bridge->RequestReinitialize();
  excom_current = -1;
  const bool shift = platform::key_down(platform::kVkShift);
  // What the drop under way placed: its later files never land on it.
  const auto placed = [this](int index) {
    XTrunk* part = index > 0 ? GetTrunk(index) : nullptr;
    if (drop_group.open && part != nullptr) drop_group.parts.push_back(part);
  };
  if (platform::key_down(platform::kVkControl)) {
    int k = 0;
    PickExcluding(point, &k, nullptr, nullptr, 1, 0, nullptr, drop_group.parts);
    if (CanEditTrunkAt(k)) placed(ReplaceTrunkByModel(k, path));
  } else if (shift || drop_replaces_references == 0) {
    // The name and path are set on the record, not written into the line,
    // so that a comma or quote in a file name cannot shift its fields.
    const std::int32_t model_marked = root != nullptr ? root->modified : 0;
    XTrunk* trunk = AddCarrierTrunk(shift ? "PasteFG" : "PasteF");
    if (trunk == nullptr) return 0;
    COBJECTA& head = trunk->head_record();
    const std::string name = std::string(shift ? "PasteFG " : "PasteF ") + path_text::split(path).stem;
    head.name.Set(name.c_str());
    head.frefer = AbsoluteAttributePath(head.frefer, path, trunk);
    LoadRefers(trunk, 1);
    // Its line goes into the model's file: a dropped file that reads that
    // file, or is it, would have it read itself, and the next read would
    // fold the reference without a word. Refused, the drop leaves no mark.
    if (RefusesReferLoop(FindFileHolder(trunk), ReferFileKeys(trunk))) {
      DeleteTrunkTree(trunk, 1);
      if (root != nullptr) root->modified = model_marked;
    } else {
      if (!shift && drop_group.open)
        drop_group.unplaced.emplace_back(trunk, point);
      else if (!shift)
        PutTrunkOnPickedFace(trunk->number, point);
      placed(trunk->number);
    }
  } else {
    std::string base_name;
    if (RepointReferFiles(path, &base_name) != 0) {
      FoldRefersOfFile(root, base_name.c_str());
      LoadRefers(root, 1);
    }
  }
  RefreshAfterPlacing();
  return 1;
}

bool XView::DropReplacesModel(std::int64_t point) {
  if (!platform::key_down(platform::kVkControl) || root == nullptr || root->IsRefer() == 0) return false;
  // Re-pointing the root would write the file's records over the model's
  // file at the next save: the file becomes the model, as with Alt.
  int k = 0;
  PickExcluding(point, &k, nullptr, nullptr, 1, 0, nullptr, drop_group.parts);
  const XTrunk* picked = k > 0 ? GetTrunk(k) : nullptr;
  return picked != nullptr && picked->parent == root;
}

void XView::BeginDrop() {
  drop_group = DropGroup{};
  drop_group.open = true;
}

void XView::EndDrop() {
  // The parts go on their faces once every file of the drop is read: none
  // takes a refer line into a file that another of them reads. Only trunks
  // still in the table are looked at.
  std::vector<std::pair<XTrunk*, std::int64_t>> waiting;
  for (int i = 1; i < trunk_count; ++i) {
    XTrunk* t = GetTrunk(i);
    if (std::find(drop_group.parts.begin(), drop_group.parts.end(), t) == drop_group.parts.end()) continue;
    const std::vector<FileKey> files = ReferFileKeys(t);
    drop_group.files.insert(drop_group.files.end(), files.begin(), files.end());
    for (const auto& entry : drop_group.unplaced)
      if (entry.first == t) waiting.push_back(entry);
  }
  for (const auto& [part, point] : waiting) PutTrunkOnPickedFace(part->number, point);
  drop_group = DropGroup{};
  if (!waiting.empty()) RefreshAfterPlacing();
}

void XView::PasteCadClipboard(const std::int64_t* point, int trunk_index) {
  excom_current = -1;
  int k = trunk_index;
  if (point != nullptr) PickAt(*point, &k, nullptr, nullptr, 1, 0, nullptr);
  // Nothing lands on or replaces a trunk read under another's lock.
  if (k > 0 && !CanEditTrunkAt(k)) return;
  XTrunk* target = point == nullptr ? GetTrunk(trunk_index) : nullptr;
  if (point == nullptr && target == nullptr) return;
  PushFolder(nullptr);
  if (platform::key_down(platform::kVkControl)) {
    ReplaceTrunkByModel(k, nullptr);
  } else {
    const bool shift = platform::key_down(platform::kVkShift);
    XTrunk* carrier = AddCarrierTrunk(shift ? "PasteCG" : "PasteC");
    if (carrier == nullptr) {
      PopFolder();
      return;
    }
    if (LoadClipboardModel() == 0) ReportUnknownClipboardForm();
    if (!shift && point != nullptr) {
      PutTrunkOnPickedFace(carrier->number, *point);
    } else if (!shift && target != nullptr) {
      carrier->SetParent(target);
    }
    DeleteTrunkAt(carrier->number, 1);
  }
  PopFolder();
  RefreshAfterPlacing();
}
