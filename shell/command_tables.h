#pragma once
// The main menu, the popup menus, the toolbars and the accelerators as
// tables of command ids with their texts (UTF-8). An entry's string is the
// one the string table gives the command: the status-bar prompt, then,
// after "\n", the tooltip. Id 0 with an empty submenu is a separator; id 0
// with a submenu is a submenu entry titled by its text; cmd::kRecentFirst
// in the file menu stands for the recent-file entries.

#include <span>
#include <string_view>

struct MenuEntry {
  int id = 0;
  std::string_view text;    // "\t" then the accelerator's name, if any
  std::string_view string;  // prompt "\n" tooltip; empty: none
  std::span<const MenuEntry> submenu = {};

  bool is_separator() const { return id == 0 && submenu.empty(); }
  bool is_submenu() const { return id == 0 && !submenu.empty(); }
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
// The object popup (158) and the move popup (171): the items of their
// first submenu.
MenuTable object_popup_table();
MenuTable move_popup_table();
// Standard (128), view-change (198), operation (162) and REC (192) bars,
// in the order the frame makes them.
std::span<const ToolbarTable> toolbar_tables();
std::span<const AcceleratorEntry> accelerator_table();

// The string of a command (from a menu, a popup or a bar), or empty.
std::string_view command_string(int id);
// Its two halves; the prompt without a trailing "\r".
std::string_view command_prompt(int id);
std::string_view command_tooltip(int id);
// The menu or popup entry of an id, or null.
const MenuEntry* find_menu_entry(int id);
// The first command of a submenu, descending into nested ones; 0 if none.
int first_command(std::span<const MenuEntry> entries);
