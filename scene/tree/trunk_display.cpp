// Display of a trunk: visibility, draw mode, the colouring of the
// selection and its family, and its axes on a device context.

#include "common/plan/plan_draw.h"
#include "platform/dc/gdi_objects.h"
#include "scene/host/scene_host.h"
#include "scene/tree/xleaves.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/trunk_walk.h"
#include "scene/tree/xtrunk.h"

namespace {

struct Highlight {
  int colour;
  double transparency;
};

// Must stay above 0: GetEffectiveTransparency takes 0 as no override and would fall back to the
// record's own transparency.
constexpr double kSolid = 0.0001;
constexpr double kFaded = 0.9;

// Colour 0 and transparency 0 mean no override. Selection is tested before the family mark, so a
// selected trunk stays red even when marked. Mark 2 has a colour in mode 3 only; in mode 4 it is
// grey like unrelated trunks.
Highlight highlight_for(int mode, bool selected, int family_mark) {
  switch (mode) {
    case 0: return selected ? Highlight{0, 0.5} : Highlight{0, 0};
    case 1: return selected ? Highlight{0, 0} : Highlight{0, kFaded};
    case 2: return selected ? Highlight{kColourRed, kSolid} : Highlight{kColourGrey, kFaded};
    case 3:
      if (selected) return {kColourRed, kSolid};
      if (family_mark == 1) return {kColourGreen, kSolid};
      if (family_mark == 2) return {kColourYellow, kSolid};
      return {kColourGrey, kFaded};
    case 4:
      if (selected) return {kColourRed, kSolid};
      if (family_mark == 1) return {kColourGreen, kSolid};
      return {kColourGrey, kFaded};
    default: return {0, 0};
  }
}

}  // namespace

void XTrunk::SetVisible(int visible, int recursive) {
  walk_trunks(this, [visible, recursive](XTrunk* t) {
    t->display = visible;
    t->shown = visible;
    // Starts at 1 because ApplyItemVisibility ignores the head. The two fields above are set even
    // when there is no bridge to show it.
    for (int i = 1; i < t->item_count(); ++i) t->ApplyItemVisibility(visible, i);
    return recursive == 1;
  });
}

// The head's draw mode has to be set before ApplyItemDrawModes, which lets it override the items'
// own. The selected trunk gets 0 and so shows its items' own modes even while the wireframe switch
// is on.
void XTrunk::UpdateDisplayState() {
  COBJECTA& head = head_record();
  if (number == view->SelectedTrunk()) {
    head.draw_mode = 0;
    UpdateHighlight();
  } else {
    head.draw_mode = view->WireframeSwitch() == 1 ? 2 : 0;
  }
  ApplyItemDrawModes();
}

void XTrunk::UpdateHighlight() {
  // While the one-shot edit kind is 1, the selected trunk is coloured as if it were not selected.
  const bool selected = number == view->SelectedTrunk() && view->OneShotEditKind() != 1;
  const Highlight h = highlight_for(view->ColouringMode(), selected, family_mark);
  // Without a highlight colour the held colour comes back, so a highlight does not erase it.
  colour_override = h.colour != 0 ? h.colour : held_colour;
  transparency_override = h.transparency;
  view->ApplyTrunkHighlight(number, this);
}

void XTrunk::RefreshHighlights() {
  const int mode = view->ColouringMode();
  // Only these modes use family marks, so only they need the old marks cleared on all trunks.
  if (mode == 3 || mode == 4) {
    for (int i = 0; i < view->TrunkCount(); ++i) {
      XTrunk* t = view->TrunkAt(i);
      if (t == nullptr || t->family_mark == 0) continue;
      // Cleared before the updates below, because UpdateHighlight chooses the colour from this
      // mark.
      t->family_mark = 0;
      t->UpdateDisplayState();
      t->UpdateHighlight();
    }
    // Must follow the loop, which would otherwise wipe the new marks.
    if (number == view->SelectedTrunk()) view->MarkSelectionFamily();
  }
  UpdateDisplayState();
  UpdateHighlight();
}

// The override wins, then the head record's colour; 0 means that neither is set.
int XTrunk::GetEffectiveColour() const {
  if (colour_override >= 1) return colour_override;
  const int own = head_record().colour.rgb;
  return own >= 1 ? own : 0;
}

double XTrunk::GetEffectiveTransparency() const {
  if (transparency_override > 0) return transparency_override;
  const double own = head_record().colour.trans;
  return own > 0 ? own : 0;
}

// Draws the chosen axes of the head's frame. Bit k of axes selects axis k: 5 is 1 + 4 and draws x
// and z but not y.
void XTrunk::DrawAxesGdi(platform::Dc* dc, int axes, double length) const {
  const SceneMatrix frame = head()->world_no_base();
  ScenePoint origin;
  mat4_transform_point(&origin, ScenePoint{0, 0, 0}, frame);
  const ScenePoint tips[3] = {{length, 0, 0}, {0, length, 0}, {0, 0, length}};
  const platform::ColorRef colours[3] = {0xFF0000, 0x0000FF, 0xFFFF00};
  platform::GdiHandle pens[3];
  for (int k = 0; k < 3; ++k) pens[k] = platform::create_pen(platform::kPenSolid, 1, colours[k]);
  const ViewProjection* vp = view->Projection();
  platform::GdiHandle previous = nullptr;
  for (int k = 0; k < 3; ++k) {
    if ((axes & (1 << k)) == 0) continue;
    ScenePoint end;
    mat4_transform_point(&end, tips[k], frame);
    platform::GdiHandle replaced = dc->select_object(pens[k]);
    // Only the first replaced pen is the context's own; later calls hand back pens made here.
    if (previous == nullptr) previous = replaced;
    proj_draw_segment(vp, dc, &origin, &end, -1);
  }
  // The context's pen goes back first, because a GDI pen must not be deleted while it is selected.
  if (previous != nullptr) dc->select_object(previous);
  for (platform::GdiHandle pen : pens) platform::delete_object(pen);
}
