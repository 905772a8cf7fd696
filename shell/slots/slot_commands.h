#pragma once
// The view menu's commands of the tool windows and the two arrangements.

#include "shell/command_ids.h"

class CommandRegistry;
class ToolWindowSlots;


// Each toggle flips its window and shows a check mark while it is open; it
// is greyed while no maker of the window is registered.
void register_slot_commands(CommandRegistry& commands, ToolWindowSlots& windows);
