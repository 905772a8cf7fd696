// The five marker boxes that show the frames of the selection while the
// axis display is on.
#include "scene/bridge/cbusmdl.h"
#include "scene/tree/xleaves.h"
#include "scene/tree/xtrunk.h"
#include "xview/core/xview.h"

namespace {

// Creates the marker boxes in the bridge when first needed, then on each update hides them and
// places those that suit the selected item. A table gives the boxes' sizes and colours, and a bit
// mask picks the ones to show from the move target and the edit state. Bit k of the mask, entry k
// of the table, marker_shapes[k] and matrices[k] belong to the same marker, so their orders must
// stay in step.
struct MarkerLook {
  double a, b;
  int face;
  bool light_axes;
};

constexpr MarkerLook kMarkerLooks[kMarkerCount] = {
    {160, 80, 0xFF0000, false}, {80, 40, 0xFF4242, false}, {70, 40, 0x4242FF, false},
    {30, 15, 0xFF0000, true},   {20, 15, 0x0000FF, true},
};
constexpr int kAxisColours[3] = {0xFF0000, 0x0000FF, 0x00FF00};
constexpr int kEditToolMoves = 0x38;

// The two zero bytes of an axis colour become 155.
constexpr int lightened(int colour) {
  // Zero bytes are tested in the given colour, not in the result: 0xFF0000 becomes 0xFF9B9B.
  int out = colour;
  for (int shift = 0; shift < 24; shift += 8)
    if (((colour >> shift) & 0xFF) == 0) out |= 155 << shift;
  return out;
}

// Bits of the markers to show for the move target and the edit state.
int shown_markers(int target_kind, int base_editing, int edit_tool) {
  // Example: target kind 1 with base editing on and edit_tool 0x08 gives bits 1 and 2, a mask of
  // 6; with edit_tool 0 only bit 2 is left.
  const bool moving = (edit_tool & kEditToolMoves) != 0;
  if (target_kind == 1 || target_kind == 2) {
    if (base_editing != 0) return (moving ? 1 << 1 : 0) | 1 << 2;
    return 1 << 0 | 1 << 1;
  }
  if (target_kind == 3) {
    if (base_editing != 0) return (moving ? 1 << 3 : 0) | 1 << 4;
    return 1 << 2 | 1 << 3;
  }
  return 0x1F;
}

}  // namespace

void XView::UpdateMarkers() {
  if (!bridge || bridge->Modelar() == nullptr) return;
  for (int k = 0; k < kMarkerCount; ++k) {
    // Boxes are made once and kept. A slot that is still null is tried again on the next call.
    if (marker_shapes[k] != nullptr) continue;
    const MarkerLook& look = kMarkerLooks[k];
    int axes[3];
    for (int c = 0; c < 3; ++c) axes[c] = look.light_axes ? lightened(kAxisColours[c]) : kAxisColours[c];
    marker_shapes[k] = bridge->AddMarkerBox(look.a, look.b, look.face, 0.0, 20000.0, axes[0], axes[1], axes[2], 2);
  }
  // Hiding comes before the checks below, so switching the axis display off or losing the
  // selection leaves no old marker on screen.
  for (_OfuPosition* marker : marker_shapes) bridge->SetPositionVisible(marker, 0);
  XTrunk* trunk = selection[0] >= 1 ? GetTrunk(selection[0]) : nullptr;
  if (axis_display == 0 || trunk == nullptr || selection[1] < 0 || selection[1] >= trunk->item_count()) return;
  UpdateViewAngles();
  XLeaves* item = trunk->item(selection[1]);
  XLeaves* head = trunk->head();
  XLeaves* elder = nullptr;
  if (trunk->parent != nullptr) {
    const int index = trunk->GetElderIndex();
    if (index >= 0 && index < trunk->parent->item_count()) elder = trunk->parent->item(index);
  }
  const XLeaves* frame = item->frame_item;
  // The matrices table holds pointers, so these two results are kept in locals that outlive the
  // loop below.
  const SceneMatrix elder_frame = elder != nullptr ? elder->world_no_base() : SceneMatrix{};
  const SceneMatrix item_frame = item->world_no_base();
  const SceneMatrix* matrices[kMarkerCount] = {
      elder != nullptr ? &elder_frame : nullptr,
      &head->world,
      frame != nullptr && frame != head ? &frame->placement : &head->world,
      &item_frame,
      &item->world,
  };
  const int shown = shown_markers(move_target_kind, base_editing, edit_tool);
  for (int k = 0; k < kMarkerCount; ++k) {
    // A marker without a frame stays hidden, such as marker 0 when the trunk has no parent.
    if ((shown & (1 << k)) == 0 || matrices[k] == nullptr) continue;
    bridge->SetPositionMatrix(marker_shapes[k], matrices[k]->m);
    bridge->SetPositionVisible(marker_shapes[k], 1);
  }
}
