// Commands of the object popup menu that work on face images and on the
// picked trunk as a whole: take, paste and delete images at the
// right-click point, copy and delete the trunk, look through its eyes.
#include "shell/commands.h"
#include "shell/commands/view_commands.h"
#include "shell/main_view.h"
#include "xview/core/xview.h"

namespace {

CommandState enabled() { return {true, false}; }

// The 3D window carries out these requests itself, as the tree's do.
void send_index(XView& v, platform::Message message, int index, platform::LParam l = 0) {
  platform::send_message(v.main_window, message, static_cast<platform::WParam>(index), l);
}

}  // namespace

void register_image_commands(CommandRegistry& commands, MainView& view) {
  XView& v = *view.xview();
  const PopupPick& pick = view.popup_pick;
  const struct {
    int id;
    void (XView::*tool)(platform::LParam);
  } tools[] = {{cmd::kTakeFaceImage, &XView::GetFaceImageAt},
               {cmd::kPasteFaceImage, &XView::PasteImageAt},
               {cmd::kDeleteFaceImage, &XView::DeleteFaceImageAt},
               {cmd::kDeleteLeavesImages, &XView::DeleteLeavesImagesAt},
               {cmd::kDeleteTrunkImages, &XView::DeleteTrunkImagesAt}};
  // These take the point as the message carried it, not the pick's form.
  for (const auto& t : tools) commands.Add(t.id, [&v, tool = t.tool] { (v.*tool)(v.last_menu_points[1]); });

  commands.Add(
      cmd::kEyeOfObject, [&v, &pick] { send_index(v, JCOM_EYE_SET, pick.trunk_index); }, enabled);
  commands.Add(
      cmd::kCopyTrunk,
      [&v, &pick] {
        if (pick.trunk_index >= 0) send_index(v, JCOM_COPY_TRUNK, pick.trunk_index);
      },
      enabled);
  commands.Add(
      cmd::kCopyTrunkTree,
      [&v, &pick] {
        if (pick.trunk_index >= 0) v.CopyTrunkTreeByIndex(pick.trunk_index);
      },
      enabled);
  // The root (index 0) is never deleted from the menu.
  commands.Add(cmd::kDeleteTrunk, [&v, &pick] {
    if (pick.trunk_index >= 1) send_index(v, JCOM_DELETE_TRUNK, pick.trunk_index);
  });
  commands.Add(cmd::kDeleteTrunkTree, [&v, &pick] {
    if (pick.trunk_index >= 1) send_index(v, JCOM_DELETE_TRUNK_TREE, pick.trunk_index);
  });
}
