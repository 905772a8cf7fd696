#pragma once
// The makers of the tool windows, one per slot, registered by each window
// when it joins the program. A slot without a maker cannot open and its
// toggle command is greyed. A maker that fails returns null.

#include <functional>
#include <memory>

#include "shell/tool_window.h"

using ToolWindowFactory = std::function<std::unique_ptr<ToolWindow>(const ToolWindowContext&)>;

// Replaces the slot's maker; an empty one removes it.
void register_tool_window(int slot, ToolWindowFactory factory);
bool has_tool_window(int slot);
// Null when the slot has no maker or the maker failed.
std::unique_ptr<ToolWindow> make_tool_window(int slot, const ToolWindowContext& context);
