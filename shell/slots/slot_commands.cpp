/*
 * Ties the view menu's commands to the tool window slots. Each command gets an action and a state
 * query, and both look at the slots when they are called, so no second copy of the state is kept
 * here.
 */
#include "shell/slots/slot_commands.h"

#include "shell/commands.h"
#include "shell/slots/tool_window_factories.h"
#include "shell/tool_window_slots.h"

void register_slot_commands(CommandRegistry& commands, ToolWindowSlots& windows) {
  const struct {
    int id, slot;
  } toggles[] = {{cmd::kShowTree, kSlotTree},         {cmd::kShowAttribute, kSlotAttribute},
                 {cmd::kShowFixtures, kSlotFixtures}, {cmd::kShowSearch, kSlotSearch},
                 {cmd::kShowPose, kSlotPose},         {cmd::kShowLight, kSlotLight},
                 {cmd::kShowGoods, kSlotGoods},       {cmd::kShowExCommander, kSlotExcom}};
  // The lambdas keep this pointer after the function returns, so the slots must outlive the
  // commands' use.
  ToolWindowSlots* s = &windows;
  for (const auto& toggle : toggles) {
    // An open window gives 0, which makes Show close it; a closed one gives 1.
    commands.Add(
        toggle.id, [s, slot = toggle.slot] { s->Show(slot, (*s)[slot].open() ? 0 : 1); },
        [s, slot = toggle.slot] {
          return CommandState{has_tool_window(slot), (*s)[slot].open()};
        });
  }
  commands.Add(
      cmd::kAlignWindows, [s] { s->OnAlignWindows(); }, [s] { return CommandState{true, s->aligned != 0}; });
  commands.Add(
      cmd::kOneWindowLayout, [s] { s->OnOneWindowLayout(); }, [s] { return CommandState{true, s->one_window != 0}; });
}
