// Putting an image file on faces: on one face through its own paste entry,
// or in place of the image that faces of an item or a trunk show.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "common/text/heap_string.h"
#include "lib3d/core/o3du_primitive.h"
#include "lib3d/gl/gl_modelar.h"
#include "scene/bridge/cbusmdl.h"
#include "scene/bridge/sub_modelar.h"
#include "scene/tree/xleaf.h"
#include "scene/tree/xleaves.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/xtrunk.h"
#include "xview/core/xview.h"
#include "xview/edit/paste_entries.h"

namespace {

constexpr int kPasteImage = 2;
constexpr int kLetterColour = 'C';
constexpr int kWhite = 0xFFFFFF;

bool is_empty(const char* text) { return text == nullptr || *text == '\0'; }

XLeaves* item_of(const XView& view, int trunk_index, int item_index) {
  XTrunk* trunk = view.GetTrunk(trunk_index);
  if (trunk == nullptr || item_index < 0 || item_index >= trunk->item_count()) return nullptr;
  return trunk->item(item_index);
}

// The drop size while the drop-size switch is on.
void take_drop_size(const XView& view, PasteItem& entry) {
  if (view.m_check_dsize_sw == 0) return;
  entry.numbers[0] = view.m_edit_dsize_w;
  entry.numbers[1] = view.m_edit_dsize_h;
}

void make_image_entry(const XView& view, PasteItem& entry) {
  entry.kind = kPasteImage;
  entry.kind_letter = kLetterColour;
  entry.colour = kWhite;
  entry.mirror = 0;
  for (double& n : entry.numbers) n = 0;
  take_drop_size(view, entry);
}

void set_file(XView& view, PasteItem& entry, const char* file) {
  entry.text = str_set(entry.text, file);
  entry.string_index = view.InternString(file);
}

// The texture on the polygons of the item's faces that showed the old name
// within the entry's ranges.
void retexture_faces(XView& view, XLeaves& item, PasteItem& entry, int old_index) {
  CBusMDL* bridge = view.Bridge();
  if (bridge == nullptr || bridge->Modelar() == nullptr || item.primitive == nullptr) return;
  const int texture = item.GetPasteTexture(&entry, 0);
  constexpr long kParts = O3DU_PART_TEXTURE | O3DU_PART_MATERIAL;
  CO3duPrimitive primitive;
  bridge->Modelar()->GetPrimitive(item.primitive, primitive, kParts);
  const int polygons = primitive.m_polygonList.GetSize();
  const int mode = entry.mirror == 1 ? O3DU_SPHERE_MAP : O3DU_TEXTURE;
  for (int r = 0; r < entry.range_count; ++r) {
    for (int k = 0; k < item.face_count(); ++k) {
      XLeaf* face = item.face(k);
      if (face->paste_string_index() != old_index || face->face_number < entry.range_starts[r] ||
          face->face_number > entry.range_ends[r])
        continue;
      for (int p = std::max(face->first_record, 0); p <= face->last_record && p < polygons; ++p) {
        primitive.m_polygonList[p].m_textureNo = texture > 0 ? texture : 0;
        primitive.m_polygonList[p].m_materialMode = mode;
      }
      face->set_paste_string_index(entry.string_index);
      face->set_texture_id(texture);
    }
  }
  bridge->Modelar()->ChangePrimitive(item.primitive, primitive, kParts);
}

// ReplaceFaceImage; changed tells whether an entry took the new file.
int replace_face_image(XView& view, int t, int i, int f, const char* old_name, const char* new_file, bool* changed) {
  *changed = false;
  if (is_empty(old_name) || is_empty(new_file)) return 0;
  XLeaves* item = item_of(view, t, i);
  if (item == nullptr || f < 0 || f >= item->face_count()) return 1;
  COBJECTA& record = item->record();
  const XLeaf* face = item->face(f);
  const int old_index = face->paste_string_index();
  PasteItem* entry = nullptr;
  for (int k = 0; k < record.paste_count && entry == nullptr; ++k) {
    PasteItem& candidate = record.paste_items[k];
    if (PasteItemCovers(candidate, face->face_number) && str_compare_nocase(candidate.text, old_name) == 0)
      entry = &candidate;
  }
  if (entry == nullptr) {
    record.FormatPasteList();
    return 1;
  }
  // A figure or text turned into an image has no texture coordinates on its
  // faces yet: only a rebuild lays the picture out.
  const bool was_image = entry->kind == kPasteImage;
  if (!was_image) make_image_entry(view, *entry);
  set_file(view, *entry, new_file);
  take_drop_size(view, *entry);
  *changed = true;
  view.MarkItemModified(item->owner, item);
  if (!was_image) {
    view.RebuildItemPastes(item);
    return 1;
  }
  retexture_faces(view, *item, *entry, old_index);
  record.FormatPasteList();
  return 1;
}

}  // namespace

void XView::RebuildItemPastes(XLeaves* item) {
  if (item == nullptr) return;
  item->record().FormatPasteList();
  rebuild_switch = 1;
  item->Build(nullptr);
  rebuild_switch = 0;
  MarkItemModified(item->owner, item);
  // The new shape takes the item's place in the world at once.
  if (item->owner != nullptr) item->owner->UpdateWorldTransforms(0);
}

int XView::ReplaceFaceImage(int trunk_index, int item_index, int face_index, const char* old_name,
                            const char* new_file) {
  bool changed = false;
  return replace_face_image(*this, trunk_index, item_index, face_index, old_name, new_file, &changed);
}

int XView::PasteImageOnFace(const char* file, int trunk_index, int item_index, int face_index) {
  XLeaves* item = item_of(*this, trunk_index, item_index);
  if (item == nullptr || is_empty(file) || face_index < 0 || face_index >= item->face_count()) return trunk_index;
  const int face_number = item->face(face_index)->face_number;
  PasteItem fresh;
  make_image_entry(*this, fresh);
  fresh.range_count = 1;
  fresh.range_starts = static_cast<int*>(std::calloc(1, sizeof(int)));
  fresh.range_ends = static_cast<int*>(std::calloc(1, sizeof(int)));
  fresh.range_starts[0] = fresh.range_ends[0] = face_number;
  fresh.kept[0] = fresh.numbers[0];
  fresh.kept[1] = fresh.numbers[1];

  COBJECTA& record = item->record();
  int same_place = -1;
  int same_size = -1;
  for (int k = 0; k < record.paste_count && same_size < 0; ++k) {
    const PasteItem& entry = record.paste_items[k];
    if (!PasteItemEquals(&entry, &fresh)) continue;
    if (entry.numbers[0] == fresh.numbers[0] && entry.numbers[1] == fresh.numbers[1]) same_size = k;
    else if (same_place < 0) same_place = k;
  }
  if (same_size >= 0 || same_place >= 0) {
    PasteItem& entry = record.paste_items[same_size >= 0 ? same_size : same_place];
    // The entry now names an image file, whatever it showed before.
    entry.kind = kPasteImage;
    entry.kind_letter = kLetterColour;
    set_file(*this, entry, file);
    if (same_size < 0) {
      take_drop_size(*this, entry);
      MovePasteItemFront(record, same_place);
    }
    paste_item_free(&fresh);
  } else {
    set_file(*this, fresh, file);
    InsertPasteItemFront(record, fresh);
  }
  RebuildItemPastes(item);
  return trunk_index;
}

int XView::ReplaceImageOnFaces(const char* new_file, const char* old_name, int trunk_index, int item_index, int,
                               int range) {
  XTrunk* trunk = GetTrunk(trunk_index);
  if (trunk == nullptr) return trunk_index;
  const int first = range == 1 ? item_index : 1;
  const int last = range == 1 ? item_index : trunk->item_count() - 1;
  // Every item changed is marked as it is rebuilt, not only the trunk
  // refreshed.
  for (int i = std::max(first, 0); i <= last && i < trunk->item_count(); ++i) {
    // A face count read anew each time: an item whose entry becomes an
    // image is rebuilt on the way.
    for (int k = 0; k < trunk->item(i)->face_count(); ++k) {
      bool changed = false;
      replace_face_image(*this, trunk_index, i, k, old_name, new_file, &changed);
    }
  }
  return trunk_index;
}
