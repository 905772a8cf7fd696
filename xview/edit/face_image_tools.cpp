// The image tools at a window point: pasting the drop image, taking a
// face's image as the drop image, and deleting the pasted entries of a
// face, an item or a trunk.
#include <cstring>
#include <string>

#include "common/text/heap_string.h"
#include "platform/input_state.h"
#include "scene/bridge/cbusmdl.h"
#include "scene/tree/xleaf.h"
#include "scene/tree/xleaves.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/xtrunk.h"
#include "xview/core/xview.h"
#include "xview/edit/paste_entries.h"
#include "xview/input/input_point.h"

namespace {

constexpr int kPasteImage = 2;

enum PasteRange { kFace = 0, kItem = 1, kTrunk = 2, kModel = 3 };

// Use the members only after pick_face returned true: on false some hold the pick and others their
// defaults. The pointers are borrowed from the scene tree.
struct PickedFace {
  int trunk = 0, item = -1, face = -1;
  XTrunk* owner = nullptr;
  XLeaves* leaves = nullptr;
  XLeaf* leaf = nullptr;
};

// The face under the point, when it belongs to an item (not a head) of a
// trunk other than the root.
bool pick_face(XView& view, platform::LParam point, PickedFace* out) {
  view.PickAt(pick_point_of(point), &out->trunk, &out->item, &out->face, 1, 0, nullptr);
  out->owner = out->trunk >= 1 ? view.GetTrunk(out->trunk) : nullptr;
  if (out->owner == nullptr || out->item < 1 || out->item >= out->owner->item_count()) return false;
  out->leaves = out->owner->item(out->item);
  if (out->face < 0 || out->face >= out->leaves->face_count()) return false;
  out->leaf = out->leaves->face(out->face);
  return true;
}

// List order decides between overlapping entries: a newly inserted paste goes to the front, so it
// is found before older ones on the same face. -1 means no range holds the face.
int first_covering(const COBJECTA& record, int face_number) {
  for (int k = 0; k < record.paste_count; ++k)
    if (PasteItemCovers(record.paste_items[k], face_number)) return k;
  return -1;
}

// Shift is tested before Control and Control before Alt, so Shift with Control still gives kFace;
// with none held the picked trunk is taken.
PasteRange range_from_keys() {
  if (platform::key_down(platform::kVkShift)) return kFace;
  if (platform::key_down(platform::kVkControl)) return kItem;
  if (platform::key_down(platform::kVkMenu)) return kModel;
  return kTrunk;
}

}  // namespace

void XView::RefreshAfterImageChange(XTrunk* trunk) {
  if (trunk == nullptr) return;
  (trunk->parent != nullptr ? trunk->parent : trunk)->UpdateWorldTransforms(1);
  RefreshDisplayFlags();
  if (bridge) bridge->RequestReinitialize();
  Redraw(1);
  NotifyOwner(JCOM_REFRESH_ATTR, 0, 0);
  // Each item changed marked the file holding it as it was rebuilt.
  trunk->UpdateComputedAttributes();
}

void XView::PasteImageAt(platform::LParam point) {
  if (drop_image_file[0] == '\0') return;
  current_tool = JCOM_IMAGE_PASTE;
  PasteRange range = range_from_keys();
  PickedFace picked;
  if (!pick_face(*this, point, &picked)) return;
  const char* shown = StringAt(picked.leaf->paste_string_index());
  const std::string name = shown != nullptr ? shown : "";
  // ReplaceImageOnFaces changes nothing without a name to match, so such a face gets its own paste
  // whatever key is held.
  if (name.empty()) range = kFace;
  // The file is copied: a paste may intern strings or rebuild faces.
  const std::string file = drop_image_file;
  // Holds the number of the trunk to refresh, not a count: the paste calls return the trunk index
  // they were given even when no entry took the file. 0 skips the refresh.
  int changed = 0;
  switch (range) {
    case kFace: changed = PasteImageOnFace(file.c_str(), picked.trunk, picked.item, picked.face); break;
    case kItem:
      changed = ReplaceImageOnFaces(file.c_str(), name.c_str(), picked.trunk, picked.item, picked.face, 1);
      break;
    case kTrunk:
      changed = ReplaceImageOnFaces(file.c_str(), name.c_str(), picked.trunk, picked.item, picked.face, 2);
      break;
    case kModel:
      // Starts past the root at index 0; with range 2 the picked item and face passed along are
      // not used.
      for (int k = 1; k < trunk_count; ++k)
        ReplaceImageOnFaces(file.c_str(), name.c_str(), k, picked.item, picked.face, 2);
      // A model without trunks under its root has nothing to refresh.
      changed = root != nullptr && root->child_count() > 0 ? root->child(0)->number : 0;
      break;
  }
  if (changed >= 1) RefreshAfterImageChange(GetTrunk(changed));
}

void XView::GetFaceImageAt(platform::LParam point) {
  current_tool = JCOM_IMAGE_PASTE;
  PickedFace picked;
  if (!pick_face(*this, point, &picked)) return;
  const COBJECTA& record = picked.leaves->record();
  const int k = first_covering(record, picked.leaf->face_number);
  // Only the first covering entry counts: a figure or text there ends the call even if an image
  // entry lies behind it.
  if (k < 0 || record.paste_items[k].kind != kPasteImage) return;
  const PasteItem& entry = record.paste_items[k];
  m_edit_dsize_w = entry.numbers[0];
  m_edit_dsize_h = entry.numbers[1];
  std::strncpy(drop_image_file, entry.text != nullptr ? entry.text : "", sizeof drop_image_file - 1);
  // strncpy writes no terminator when the text fills its limit, so the last byte is set by hand
  // and a longer name is cut.
  drop_image_file[sizeof drop_image_file - 1] = '\0';
  NotifyOwner(JCOM_IMAGE_PICKED, 0, 0);
}

// The whole entry goes, not just its hold on the picked face: with a range of 3 to 5, a pick on
// face 4 clears 3 and 5 as well. A covering entry further back stays until another call.
void XView::DeleteFaceImageAt(platform::LParam point) {
  current_tool = JCOM_IMAGE_DELETE_FACE;
  PickedFace picked;
  if (!pick_face(*this, point, &picked)) return;
  const int k = first_covering(picked.leaves->record(), picked.leaf->face_number);
  if (k < 0) return;
  picked.leaves->record().RemovePasteItem(k);
  RebuildItemPastes(picked.leaves);
  RefreshAfterImageChange(picked.owner);
}

void XView::DeleteLeavesImagesAt(platform::LParam point) {
  current_tool = JCOM_IMAGE_DELETE_LEAVES;
  PickedFace picked;
  if (!pick_face(*this, point, &picked)) return;
  // The kind is not tested, so text and figures go along with images.
  picked.leaves->record().ClearPasteList();
  RebuildItemPastes(picked.leaves);
  RefreshAfterImageChange(picked.owner);
}

void XView::DeleteTrunkImagesAt(platform::LParam point) {
  current_tool = JCOM_IMAGE_DELETE_TRUNK;
  PickedFace picked;
  if (!pick_face(*this, point, &picked)) return;
  // The head item at 0 keeps its entries. Each item is rebuilt in turn, while the refresh waits
  // for the last one.
  for (int i = 1; i < picked.owner->item_count(); ++i) {
    picked.owner->item(i)->record().ClearPasteList();
    RebuildItemPastes(picked.owner->item(i));
  }
  RefreshAfterImageChange(picked.owner);
}
