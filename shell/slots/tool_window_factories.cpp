/*
 * Keeps one maker per slot in a table shared by the program. Slots out of range, and the frame's
 * own, are ignored when registering and give null when making.
 */
#include "shell/slots/tool_window_factories.h"

#include <array>

#include "shell/window_slots.h"

namespace {

std::array<ToolWindowFactory, kSlotCount>& factories() {
  // Built on the first call, so a window may register itself even during static initialisation.
  static std::array<ToolWindowFactory, kSlotCount> table;
  return table;
}

bool tool_slot(int slot) { return slot > kSlotFrame && slot < kSlotCount; }

}  // namespace

void register_tool_window(int slot, ToolWindowFactory factory) {
  if (tool_slot(slot)) factories()[static_cast<std::size_t>(slot)] = std::move(factory);
}

bool has_tool_window(int slot) { return tool_slot(slot) && factories()[static_cast<std::size_t>(slot)] != nullptr; }

std::unique_ptr<ToolWindow> make_tool_window(int slot, const ToolWindowContext& context) {
  if (!has_tool_window(slot)) return nullptr;
  return factories()[static_cast<std::size_t>(slot)](context);
}
