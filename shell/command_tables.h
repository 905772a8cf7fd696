#pragma once
// The main menu, the four toolbars and the accelerators as tables of
// command ids with the menu texts, status-bar prompts and tooltips (UTF-8).
// Id 0 in a menu or a toolbar stands for a separator; cmd::kRecentFirst in
// the file menu stands for the recent-file entries.

#include <span>
#include <string_view>

struct MenuEntry {
  int id = 0;
  std::string_view text;    // "\t" then the accelerator's name, if any
  std::string_view prompt;  // status-bar prompt
  std::string_view tip;     // tooltip; empty: the prompt
};

struct MenuTable {
  std::string_view title;
  std::span<const MenuEntry> entries;
};

struct ToolbarTable {
  int resource = 0;
  std::string_view title;
  std::span<const int> buttons;
};

struct AcceleratorEntry {
  std::string_view keys;  // as Qt's key sequences read them
  int id = 0;
};

std::span<const MenuTable> main_menu_table();
// Standard (128), view-change (198), operation (162) and REC (192) bars,
// in the order the frame makes them.
std::span<const ToolbarTable> toolbar_tables();
std::span<const AcceleratorEntry> accelerator_table();
// The table entry of an id, or null.
const MenuEntry* find_menu_entry(int id);
