// The two choices of the menu that opens when a trunk moved in the plane is
// let go: end the move where it is, or put the trunk on the face under the
// mouse.
#include "shell/commands.h"
#include "shell/commands/view_commands.h"
#include "shell/main_view.h"
#include "xview/core/xview.h"

void register_move_popup_commands(CommandRegistry& commands, MainView& view) {
  XView& v = *view.xview();
  // The drag has already placed the trunk; choosing this only closes the menu.
  commands.Add(cmd::kMoveDone, [] {});
  commands.Add(cmd::kPutOnFace, [&v, &view] {
    v.PutSelectedOnPickedFace();
    view.StandardRefresh();
  });
}
