#pragma once
// The view menu's commands of the tool windows and the two arrangements.

class CommandRegistry;
class ToolWindowSlots;

namespace cmd {
inline constexpr int kShowTree = 32771;
inline constexpr int kShowAttribute = 32772;
inline constexpr int kShowSearch = 32790;
inline constexpr int kShowGoods = 32791;
inline constexpr int kShowLight = 32794;
inline constexpr int kShowPose = 32853;
inline constexpr int kShowFixtures = 32854;
inline constexpr int kShowExcom = 32871;
inline constexpr int kAlignWindows = 32826;
inline constexpr int kOneWindowLayout = 32850;
}  // namespace cmd

// Each toggle flips its window and shows a check mark while it is open; it
// is greyed while no maker of the window is registered.
void register_slot_commands(CommandRegistry& commands, ToolWindowSlots& windows);
