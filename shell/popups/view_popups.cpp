// The two popup menus of the 3D window: the object menu on a right press
// in navigate mode, and the move menu on a left release while a trunk is
// being moved in the plane.
#include "platform/qt/window_host.h"
#include "scene/tree/xleaves.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/xtrunk.h"
#include "shell/main_frame.h"
#include "shell/main_view.h"
#include "shell/popups/popup_chooser.h"
#include "xview/core/xview.h"
#include "xview/input/input_point.h"

namespace {

constexpr int kNavigateMode = 1;
constexpr int kEditMode = 2;
constexpr int kToolInPlane = 3;
constexpr double kPickedTranslucency = 0.7;

}  // namespace

QPoint MainView::ScreenPoint(platform::LParam point) const {
  const QPoint local(platform::point_x(point), platform::point_y(point));
  return host_ ? host_->mapToGlobal(local) : local;
}

void MainView::OnViewPopup(platform::LParam point) {
  XView& v = *xview_;
  if (v.mouse_mode != kNavigateMode) return;
  // The point in the window for picks, and as the message carried it.
  v.last_menu_points[0] = pick_point_of(point);
  v.last_menu_points[1] = point;
  PopupPick pick;
  pick.trunk = v.PickAt(v.last_menu_points[0], &pick.trunk_index, &pick.item_index, &pick.face_index, 1, 0, &pick.hit);
  popup_pick = pick;
  // The picked trunk shows tinted while the menu is open.
  COBJECTA* head = pick.trunk != nullptr && pick.trunk->head() != nullptr ? &pick.trunk->head_record() : nullptr;
  const double saved = head != nullptr ? head->colour.trans : 0;
  if (head != nullptr) {
    head->colour.trans = kPickedTranslucency;
    v.ApplyTrunkTransparency(pick.trunk_index);
    v.Redraw(0);
  }
  const int chosen = popup_chooser().Choose(object_popup_table(), ScreenPoint(point), frame_.commands());
  // The menu's commands may have deleted the trunk; look it up again.
  if (head != nullptr && v.GetTrunk(pick.trunk_index) == pick.trunk) {
    head->colour.trans = saved;
    v.ApplyTrunkTransparency(pick.trunk_index);
    v.Redraw(0);
  }
  if (chosen != 0) frame_.commands().Run(chosen);
}

void MainView::OnMovePopup(platform::LParam point) {
  XView& v = *xview_;
  const XTrunk* selected = v.selection[0] > 0 ? v.GetTrunk(v.selection[0]) : nullptr;
  if (v.mouse_mode != kEditMode || selected == nullptr || selected->head() == nullptr) return;
  if ((v.move_target_kind != 1 && v.move_target_kind != 2) || v.edit_tool != kToolInPlane) return;
  const int* fix = selected->head_record().fix_flags;
  if (fix[0] != 0 && fix[1] != 0 && fix[2] != 0) return;
  const int chosen = popup_chooser().Choose(move_popup_table(), ScreenPoint(point), frame_.commands());
  if (chosen != 0) frame_.commands().Run(chosen);
}
