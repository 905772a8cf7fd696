// The mouse in the navigation modes: a left drag moves the camera (or,
// with Alt and the section plane on, the section plane), a release ends
// the drag, the middle button chooses the look-at point.
#include <cstdlib>

#include "platform/input_state.h"
#include "platform/window/messages.h"
#include "scene/tree/xleaves.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/xtrunk.h"
#include "xview/core/xview.h"
#include "xview/input/input_point.h"
#include "xview/input/input_texts.h"

namespace {

// A drag frame loses its shadows only above this count; a model with exactly 6000 visible
// triangles keeps them.
constexpr int kShadowlessDragTriangles = 6000;
// The visible triangles among the element counts.
constexpr int kVisibleTriangles = 3 * 3 + 1;
// The release of a drag redraws for the shadows' sake only from 18 trunks up, as the test is
// strictly greater.
constexpr int kShadowRedrawTrunks = 17;

bool held(int key) { return platform::key_down(key); }

}  // namespace

void XView::OnNavigateButtonDown(platform::LParam point) {
  // An Alt tool acts alone and starts no drag.
  if (held(platform::kVkMenu) && current_tool != 0) {
    RunAltTool(point);
    return;
  }
  // The press point stays put for the whole drag, so the release can tell a click from a drag. The
  // previous point advances with each move, so the first step is measured from the press.
  press_point = previous_point = current_point = point;
  drag_state = 1;
  // Kept so that the release ends the near-only mode only when it was switched on between this
  // press and the release; a mode already on at the press survives.
  around_only_at_press = around_only;
  // The drag is set up by now, so with actions off the camera still follows the mouse; only the
  // pick and the click actions are skipped.
  if (actions_off != 0) return;
  XLeaves* item = ItemAtPoint(pick_point_of(point));
  // Zero stands for nothing hit, in both the trunk and the item slot.
  indices.press[0] = item != nullptr && item->owner != nullptr ? item->owner->number : 0;
  indices.press[1] = item != nullptr ? item->index : 0;
  HideComment();
  StartClickActions(indices.press[0], indices.press[1], 1);
  StartAnimationTimer();
}

void XView::OnNavigateMouseMove(platform::LParam point) {
  current_point = point;
  // Bit 0 means the left button drags. The first move turns state 1 into 5, which keeps the bit;
  // the states 2, 8 and 16 lack it, so moves after a release, a double click or a Ctrl middle
  // press only show the hover text.
  if ((drag_state & 1) != 0) {
    if (section.on != 0 && held(platform::kVkMenu)) {
      MoveSectionPlane(previous_point, point);
    } else if (NavigationStep(&previous_point, &point, 0, 0) != 0) {
      // Big models keep up with the hand without shadows.
      if (statistics[kVisibleTriangles] > kShadowlessDragTriangles) {
        // The setting is put back right after the frame because the release reads it to decide on
        // its own redraw.
        const std::int32_t kept = shadow.on;
        shadow.on = 0;
        Redraw(0);
        shadow.on = kept;
      } else {
        Redraw(0);
      }
    }
  } else {
    ShowHoverOnMove(point);
  }
  // Updated while hovering too, so a step spans just one mouse message.
  previous_point = point;
  drag_state |= 4;
}

void XView::ShowHoverOnMove(platform::LParam point) {
  const std::int64_t s = pick_point_of(point);
  XLeaves* item = nullptr;
  if (held(platform::kVkShift)) item = ShowHoverText(s, 2);
  else if (held(platform::kVkControl) || m_comment_disp_sw == 1) item = ShowHoverText(s, 1);
  else item = ShowHoverText(s, 0);
  const char* link = item != nullptr ? item->record().action : nullptr;
  // Only the link cursor is reset when the link is left; a cursor kind set elsewhere stays.
  if (link != nullptr && *link != '\0') cursor_kind = 4;
  else if (cursor_kind == 4) cursor_kind = 0;
}

XLeaves* XView::ShowHoverAtCursor(int kind) { return ShowHoverText(pick_point_of(current_point), kind); }

void XView::MoveSectionPlane(platform::LParam from, platform::LParam to) {
  const double step = held(platform::kVkShift) ? section.drag_step / 10 : section.drag_step;
  const int dx = platform::point_x(to) - platform::point_x(from);
  const int dy = platform::point_y(to) - platform::point_y(from);
  // The larger of the two pixel movements alone counts, and a tie goes to the vertical one. With a
  // drag step of 10, dx = 30 and dy = -4 move the plane by -300 along its axis, or by -30 with
  // Shift.
  const double amount = std::abs(dx) > std::abs(dy) ? -dx * step : dy * step;
  const ScenePoint& axis = section.axes[section.axis];
  section.point = {section.point.x + axis.x * amount, section.point.y + axis.y * amount,
                   section.point.z + axis.z * amount};
  Redraw(0);
}

void XView::OnNavigateButtonUp(platform::LParam point) {
  // A drag that comes back to the very pixel of the press counts as a click here.
  if (point != press_point) {
    bool redraw = shadow.on != 0 && trunk_count > kShadowRedrawTrunks;
    if (around_only_at_press == 0 && around_only != 0) {
      around_only = 0;
      RestoreItemVisibility();
      redraw = true;
    }
    if (redraw) Redraw(0);
  } else if (held(platform::kVkControl)) {
    LookAtPickedKeepDistance(point);
  }
  drag_state = 2;
}

void XView::RestoreItemVisibility() {
  for (int i = 1; i < trunk_count; ++i) {
    XTrunk* t = GetTrunk(i);
    // Touches only trunks switched on for display but recorded as not shown; the others already
    // agree.
    if (t != nullptr && t->display == 1 && t->shown == 0) t->ApplyItemVisibility(t->display, 1);
  }
}

void XView::OnNavigateDoubleClick(platform::LParam point) {
  drag_state = 8;
  // The press point dates from the first click, so both clicks must fall on the same pixel to
  // select.
  if (point == press_point) {
    int trunk = 0, item = -1, face = -1;
    ScenePoint hit{0, 0, 0};
    PickAt(pick_point_of(point), &trunk, &item, &face, 3, 0, &hit);
    // A miss leaves the former drag reference alone, yet the selection and the click actions below
    // still receive the empty result.
    if (trunk > 0) {
      drag_reference[0][0] = hit.x;
      drag_reference[0][1] = hit.y;
      drag_reference[0][2] = hit.z;
    }
    SelectTrunk(trunk, item, face);
    StartClickActions(trunk, item, 2);
    StartAnimationTimer();
  }
  Redraw(0);
}

void XView::OnMButtonDown(platform::LParam point) {
  if (held(platform::kVkControl)) {
    previous_point = current_point = point;
    drag_state = 16;
    return;
  }
  if (held(platform::kVkShift) && around_only == 0) {
    around_only = 1;
    for (int i = 1; i < trunk_count; ++i)
      if (XTrunk* t = GetTrunk(i)) t->shown = t->display;
    LookAtClickedPoint(point);
    // Drawn last because the text lies directly on the window and the next frame wipes it.
    DrawOverlayText(kNearOnlyMiddle);
    return;
  }
  LookAtClickedPoint(point);
}

void XView::OnMButtonUp(platform::LParam) { drag_state = 0; }

// The owner acts on the forwarded right press.
void XView::OnRButtonDown(platform::LParam) {}
