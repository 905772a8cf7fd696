// Commands of the object popup menu that act on the picked trunk or at the
// right-click point: select, look, place from the clipboard, TOB-CAD
// exchange, the image paste range, the drop size, refer expansion and the
// selection switches.
#include <string>

#include "common/draw/desktop.h"
#include "scene/tree/xtrunk.h"
#include "shell/commands.h"
#include "shell/commands/view_commands.h"
#include "shell/main_view.h"
#include "xview/core/xview.h"

namespace {

CommandState enabled() { return {true, false}; }

// The picked trunk is written as text into a local string and put on the clipboard from there. A
// negative index means no trunk was picked, and the clipboard then keeps what it had.
void send_cad_data(XView& v, const PopupPick& pick) {
  if (pick.trunk_index < 0) return;
  std::string text;
  v.WriteTrunkCadText(v.GetTrunk(pick.trunk_index), &text, 1);
  clipboard_put_text(text.c_str(), 0);
}

void receive_cad_data(MainView& view) {
  XView& v = *view.xview();
  // The count before the call is the index the first new trunk will get. With 5 trunks before and
  // 7 after, the tree is refreshed from index 5; if the count did not grow, -1 is sent instead.
  const int first_new = v.trunk_count;
  const std::int64_t point = v.last_menu_points[0];
  v.ReceiveCadFigure(&point);
  view.BroadcastRefresh(JCOM_REFRESH_TREE, v.trunk_count > first_new ? first_new : -1, 2, 0, 0, 0, 0, 0, 0, 0);
}

// The switch is set before the selection and the redraw, so the one redraw at the end shows both
// changes.
void set_selection_switch(XView& v, const PopupPick& pick, int on) {
  v.SetTrunkSwitch(pick.trunk_index, on);
  v.SelectTrunk(pick.trunk_index, pick.item_index, pick.face_index);
  v.Redraw(0);
}

}  // namespace

void register_object_commands(CommandRegistry& commands, MainView& view) {
  XView& v = *view.xview();
  // Held by reference: the handlers read the pick when the command runs, not when it is
  // registered. The view must therefore outlive the registry's handlers.
  const PopupPick& pick = view.popup_pick;
  commands.Add(cmd::kSelectPicked, [&v, &pick] {
    v.SelectTrunk(pick.trunk_index, pick.item_index, pick.face_index);
    v.Redraw(0);
  });
  // Uses the second stored point, the form in which the message carried it, while the place and
  // receive commands take the first.
  commands.Add(cmd::kLookHere, [&v] { v.LookAtPickedPoint(v.last_menu_points[1], 0); });
  commands.Add(
      cmd::kPlaceAtPoint, [&v] { v.PasteCadClipboardAt(v.last_menu_points[0]); }, enabled);
  commands.Add(
      cmd::kPlaceAtOrigin, [&v] { v.PasteFromClipboard(); }, enabled);
  commands.Add(
      cmd::kSendCadData, [&v, &pick] { send_cad_data(v, pick); }, enabled);
  commands.Add(
      cmd::kReceiveCadData, [&view] { receive_cad_data(view); }, enabled);
  commands.Add(
      cmd::kExpandRefer, [&v, &pick] { v.ExpandReferAndNotify(v.GetTrunk(pick.trunk_index)); }, enabled);

  const struct {
    int id, range;
  } ranges[] = {{cmd::kPasteRangeFace, 0}, {cmd::kPasteRangeItem, 1}, {cmd::kPasteRangeTrunk, 2},
                {cmd::kPasteRangeModel, 3}};
  // The four commands act as one choice, since each is checked by comparing its number with the
  // same field. After kPasteRangeItem the field is 1, so only that command is checked.
  for (const auto& r : ranges)
    commands.Add(
        r.id, [&v, range = r.range] { v.image_paste_range = range; },
        [&v, range = r.range] {
          return CommandState{true, v.image_paste_range == range};
        });
  commands.Add(
      cmd::kDropSizeSwitch,
      [&v, &view] {
        // Any value other than 0 counts as on and goes to 0; 0 goes to 1.
        v.m_check_dsize_sw = v.m_check_dsize_sw != 0 ? 0 : 1;
        // The open search window shows the switch again.
        platform::send_message(view.window(), JCOM_IMAGE_PICKED, 0, 0);
      },
      [&v] {
        return CommandState{true, v.m_check_dsize_sw != 0};
      });

  commands.Add(cmd::kSelectSwitchOn, [&v, &pick] { set_selection_switch(v, pick, 1); });
  commands.Add(cmd::kSelectSwitchOff, [&v, &pick] { set_selection_switch(v, pick, 0); });
  commands.Add(cmd::kSelectSwitchAllOff, [&v] {
    // Starts at 0, so the root's switch is cleared as well.
    for (int i = 0; i < v.trunk_count; ++i) v.SetTrunkSwitch(i, 0);
  });
}
