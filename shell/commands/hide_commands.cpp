// Hiding trunks at the right-click point, by layer or by the picked
// trunk's attribute, and showing everything again.
#include "scene/tree/xtrunk.h"
#include "shell/commands.h"
#include "shell/commands/view_commands.h"
#include "shell/main_view.h"
#include "xview/core/xview.h"

namespace {

// The first field of a CommandState enables the command and the second is its check mark, so these
// commands are available and never shown checked.
CommandState enabled() { return {true, false}; }

void show_all(XView& v) {
  // Starts at 1, so the root trunk at index 0 keeps its own visibility. An index without a trunk
  // is skipped.
  for (int i = 1; i < v.trunk_count; ++i)
    if (XTrunk* trunk = v.GetTrunk(i)) trunk->SetVisible(1, 0);
  v.Redraw(0);
}

}  // namespace

void register_hide_commands(CommandRegistry& commands, MainView& view) {
  XView& v = *view.xview();
  commands.Add(
      cmd::kHideTrunk, [&v] { v.HideTrunkAt(v.last_menu_points[0]); }, enabled);
  commands.Add(
      cmd::kHideTrunkTree, [&v] { v.HideTrunkTreeAt(v.last_menu_points[0]); }, enabled);
  commands.Add(cmd::kHideLayer, [&v] { v.HideLayerAt(v.last_menu_points[0]); });
  const struct {
    int id;
    const char* key;
  } by_attribute[] = {{cmd::kHideByType, "#type"}, {cmd::kHideByParty, "#party"}, {cmd::kHideByName, "#name"}};
  // The key is copied into each handler because the table is gone once registration returns; the
  // text it points to is a literal and stays.
  for (const auto& hide : by_attribute)
    commands.Add(hide.id, [&v, key = hide.key] { v.HideByAttributeOfPicked(v.last_menu_points[0], key); });
  commands.Add(cmd::kShowAll, [&v] { show_all(v); });
}
