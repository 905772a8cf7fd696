#pragma once
// Qt menus from command tables: texts, prompts and tooltips from the
// tables, submenus nested, and the states of the command rules.

#include <QString>
#include <functional>
#include <span>
#include <string_view>

#include "shell/command_tables.h"

class CommandRegistry;
class QAction;
class QMenu;

QString qt_text(std::string_view utf8);
// Gives an action its text, status prompt and tooltip from the tables.
void describe_action(QAction* action, int id);
// Adds the entries to the menu; `action_for` gives the action of an id
// (the recent-file place gets none). Submenu entries keep the id of their
// first command as the property "first_command".
void add_menu_entries(QMenu* menu, std::span<const MenuEntry> entries, const std::function<QAction*(int)>& action_for);
// Sets every action of the menu and its submenus from the rules: a command
// from its own rule, a submenu entry from its first command's rule
// (enabled when that has none).
void apply_command_states(QMenu* menu, const CommandRegistry& commands);
// One action from one command state.
void apply_command_state(QAction* action, int id, const CommandRegistry& commands);
