// Moving a trunk or one of its parts so that a registered face lies on the
// picked face, and undoing the last such move.
#include <memory>

#include "scene/tree/xleaves.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/xtrunk.h"
#include "shell/commands.h"
#include "shell/commands/view_commands.h"
#include "shell/main_view.h"
#include "xview/core/xview.h"

namespace {

// What the last move changed, for its undo.
struct SavedPlace {
  // The registered point before the move; the position below is that of the moved item.
  ScenePoint point{0, 0, 0};
  double position[3] = {};
};

// Slots of registered_faces: the first three name the registered face, the last three the face it
// is laid on.
enum : int { kTrunk, kItem, kFace, kTargetTrunk, kTargetItem, kTargetFace };

void register_face(XView& v, const PopupPick& pick) {
  // A pick without a face leaves the earlier registration as it was.
  if (pick.trunk_index < 0 || pick.item_index < 0 || pick.face_index < 0) return;
  int* r = v.indices.registered_faces;
  v.registered_point = pick.hit;
  r[kTrunk] = pick.trunk_index;
  r[kItem] = pick.item_index;
  r[kFace] = pick.face_index;
  // Drops the target of an earlier move.
  r[kTargetTrunk] = -1;
}

void move_onto_picked(XView& v, const PopupPick& pick, bool whole_trunk, SavedPlace& saved) {
  if (pick.item_index < 0 || pick.face_index < 0) return;
  int* r = v.indices.registered_faces;
  const XTrunk* registered = v.GetTrunk(r[kTrunk]);
  // Item 0 stands for the whole trunk, so its position is the one saved and put back.
  const int moved = whole_trunk ? 0 : r[kItem];
  const XLeaves* item = registered != nullptr ? registered->item(moved) : nullptr;
  if (item == nullptr) return;
  v.target_point = pick.hit;
  r[kTargetTrunk] = pick.trunk_index;
  r[kTargetItem] = pick.item_index;
  r[kTargetFace] = pick.face_index;
  v.registered_item_moved = moved;
  // Both values must be saved before MoveByFaceAlignment changes the placement.
  saved.point = v.registered_point;
  for (int k = 0; k < 3; ++k) saved.position[k] = item->record().position[k];
  v.MoveByFaceAlignment();
}

// A registered face 0 is undone like any other: registering and moving
// accept it too.
void undo_move(XView& v, const SavedPlace& saved) {
  const int* r = v.indices.registered_faces;
  if (r[kTrunk] < 0 || r[kTrunk] >= v.trunk_count || r[kItem] < 0 || r[kFace] < 0) return;
  XTrunk* trunk = v.GetTrunk(r[kTrunk]);
  const int moved = v.registered_item_moved;
  XLeaves* item = trunk != nullptr && moved >= 0 ? trunk->item(moved) : nullptr;
  // The face belongs to the registered item, so its index is checked only when that item was
  // moved. After a whole-trunk move, item 0 may have fewer faces.
  if (item == nullptr || (moved > 0 && r[kFace] >= item->face_count())) return;
  v.registered_point = saved.point;
  for (int k = 0; k < 3; ++k) item->record().position[k] = saved.position[k];
  // The position was just overwritten, so the mark is cleared before the transforms are updated.
  item->local_valid = 0;
  // Disables undo through its state rule, so a move is undone once.
  v.registered_item_moved = -1;
  v.MarkItemModified(trunk, item);
  trunk->UpdateWorldTransforms(0);
  v.Redraw(0);
}

}  // namespace

void register_face_alignment_commands(CommandRegistry& commands, MainView& view) {
  XView& v = *view.xview();
  // Held by reference, so the handlers read the pick of the moment they run; the view must outlive
  // them.
  const PopupPick& pick = view.popup_pick;
  // Shared by both moves and undo, and kept alive by their handlers. It holds one move, so each
  // new one overwrites the last.
  auto saved = std::make_shared<SavedPlace>();
  const auto while_registered = [&v] { return CommandState{v.indices.registered_faces[kFace] >= 0, false}; };
  commands.Add(
      cmd::kFaceAlignRegister, [&v, &pick] { register_face(v, pick); }, [] { return CommandState{}; });
  commands.Add(
      cmd::kFaceAlignMoveTrunk, [&v, &pick, saved] { move_onto_picked(v, pick, true, *saved); }, while_registered);
  commands.Add(
      cmd::kFaceAlignMoveParts, [&v, &pick, saved] { move_onto_picked(v, pick, false, *saved); }, while_registered);
  commands.Add(
      cmd::kFaceAlignUndo, [&v, saved] { undo_move(v, *saved); },
      [&v] {
        return CommandState{v.registered_item_moved >= 0, false};
      });
}
