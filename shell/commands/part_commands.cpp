// Trunks and parts made, copied, put and deleted from the object popup
// menu. The kept part is an item of the model: it is forgotten when it is
// deleted, and a put checks it is still in the model before using it.
#include <cstdio>

#include "common/text/number_text.h"
#include "scene/tree/xleaves.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/xtrunk.h"
#include "shell/commands.h"
#include "shell/commands/view_commands.h"
#include "shell/main_view.h"
#include "xview/core/xview.h"

namespace {

// Packed as 0x00BBGGRR, so red is the low byte.
constexpr int kRed = 0x0000FF;

CommandState enabled() { return {true, false}; }

// Searches every trunk for the kept address and never reads through the kept pointer, since the
// item may have been removed from the model in the meantime.
bool kept_part_in_model(const XView& v) {
  const XLeaves* kept = v.copied_item;
  if (kept == nullptr) return false;
  for (int t = 0; t < v.trunk_count; ++t) {
    const XTrunk* trunk = v.GetTrunk(t);
    for (int i = 0; trunk != nullptr && i < trunk->item_count(); ++i)
      if (trunk->item(i) == kept) return true;
  }
  return false;
}

void copy_part(XView& v, const PopupPick& pick) {
  // Cleared first, so copying without a usable pick also drops the part kept earlier. Trunk 0 and
  // item 0 cannot be copied.
  v.copied_item = nullptr;
  if (pick.trunk_index < 1 || pick.item_index < 1) return;
  if (const XTrunk* trunk = v.GetTrunk(pick.trunk_index)) v.copied_item = trunk->item(pick.item_index);
}

void put_part(XView& v, const PopupPick& pick) {
  if (!kept_part_in_model(v)) {
    v.copied_item = nullptr;
    return;
  }
  // The kept part stays kept after a put, so it can be put several times. Without a valid target
  // it is also kept, unlike the case above where it has left the model.
  XTrunk* trunk = pick.trunk_index >= 1 && pick.item_index >= 1 ? v.GetTrunk(pick.trunk_index) : nullptr;
  if (trunk == nullptr) return;
  trunk->AddItemCopy(pick.item_index, v.copied_item);
  v.Redraw(0);
}

// The box is made at the origin and only then moved to the face at the right-click point. The
// world transforms are updated after that move and before the redraw, so that the trunk is drawn
// where it was put.
void create_trunk(XView& v) {
  const double origin[3] = {0, 0, 0};
  const int index = v.CreateBoxTrunk(origin, 1000, 1000, 2000, 0, kRed);
  v.PutTrunkOnPickedFace(index, v.last_menu_points[0]);
  v.SelectTrunk(index, 1, 0);
  if (XTrunk* trunk = v.GetTrunk(index)) trunk->UpdateWorldTransforms(1);
  v.Redraw(0);
}

// Builds the new part as a text line, parses it into a temporary record and makes the item from
// that record. The picked item serves as anchor: its name goes into the line and the hit point on
// it gives the position.
void add_part(XView& v, const PopupPick& pick) {
  const int t = pick.trunk_index;
  XTrunk* trunk = t >= 1 ? v.GetTrunk(t) : nullptr;
  XLeaves* anchor = trunk != nullptr ? trunk->item(pick.item_index) : nullptr;
  if (anchor == nullptr) return;
  // Must come before the name is read, because the line refers to the anchor by name alone.
  anchor->EnsureUniqueName();
  const char* name = anchor->record().name != nullptr ? anchor->record().name : "";
  ScenePoint at{0, 0, 0};
  // The hit is in the picked item's own coordinates, while the line takes world coordinates.
  v.LeavesToWorld(pick.hit, t, pick.item_index, &at);
  char x[64], y[64], z[64];
  num_to_text_snapped(at.x, x);
  num_to_text_snapped(at.y, y);
  num_to_text_snapped(at.z, z);
  char line[1024];
  // The fields are told apart by their commas, so the empty ones must stay to keep the later
  // values in place.
  std::snprintf(line, sizeof line, "box,%s,%s,%s,,,,,,0,,,,300,500,1000,,,,,,1,32,255,255,,,,,,%s,,,", x, y, z, name);
  COBJECTA* record = v.NewObjectRecord(nullptr, trunk);
  record->ParseLine(line);
  const int item = v.AddLeavesFromRecord(t, record, -1);
  v.SelectTrunk(t, item, 0);
  XView::DeleteObjectRecord(record);
  trunk->UpdateWorldTransforms(0);
  v.Redraw(0);
}

void delete_part(XView& v, const PopupPick& pick) {
  const int t = pick.trunk_index;
  int a = pick.item_index;
  XTrunk* trunk = t >= 1 ? v.GetTrunk(t) : nullptr;
  // The head item is never deleted here.
  if (trunk == nullptr || trunk->item_count() < 2 || a < 1 || a >= trunk->item_count()) return;
  // Both calls need the item itself, so they come before the deletion.
  v.ForgetItem(trunk->item(a));
  v.MarkItemModified(trunk, trunk->item(a));
  trunk->DeleteItems(-a);
  // Keeps the selection on an existing item: if item 3 was the last of four, three are left and
  // item 2 is selected. Otherwise the index stays and now names the following item.
  if (a >= trunk->item_count()) a = trunk->item_count() - 1;
  v.SelectTrunk(t, a, 0);
  trunk->UpdateWorldTransforms(0);
  v.Redraw(0);
}

}  // namespace

void register_part_commands(CommandRegistry& commands, MainView& view) {
  XView& v = *view.xview();
  const PopupPick& pick = view.popup_pick;
  commands.Add(cmd::kCopyPart, [&v, &pick] { copy_part(v, pick); });
  commands.Add(cmd::kPutPart, [&v, &pick] { put_part(v, pick); });
  commands.Add(
      cmd::kCreateTrunk, [&v] { create_trunk(v); }, enabled);
  commands.Add(
      cmd::kAddPart, [&v, &pick] { add_part(v, pick); }, enabled);
  commands.Add(
      cmd::kDeletePart, [&v, &pick] { delete_part(v, pick); }, enabled);
}
