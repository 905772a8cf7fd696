/*
 * Builds Qt menus from the command tables in one walk and sets their states in another. The first
 * walk leaves the command id in an action's data and a submenu's first command in a property; the
 * second reads these back, so it needs no table.
 */
#include "shell/popups/menu_builder.h"

#include <QAction>
#include <QMenu>

#include "shell/commands.h"

QString qt_text(std::string_view utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }

void describe_action(QAction* action, int id) {
  if (const MenuEntry* entry = find_menu_entry(id)) action->setText(qt_text(entry->text));
  action->setStatusTip(qt_text(command_prompt(id)));
  const std::string_view tip = command_tooltip(id);
  action->setToolTip(qt_text(tip.empty() ? command_prompt(id) : tip));
  action->setData(id);
}

void add_menu_entries(QMenu* menu, std::span<const MenuEntry> entries,
                      const std::function<QAction*(int)>& action_for) {
  for (const MenuEntry& entry : entries) {
    if (entry.is_separator()) {
      menu->addSeparator();
    } else if (entry.is_submenu()) {
      QMenu* sub = menu->addMenu(qt_text(entry.text));
      sub->menuAction()->setProperty("first_command", first_command(entry.submenu));
      add_menu_entries(sub, entry.submenu, action_for);
    } else if (QAction* a = action_for(entry.id)) {
      // A text keeps its accelerator's name after the tab for the eye; the
      // keys themselves come from the accelerator table.
      describe_action(a, entry.id);
      menu->addAction(a);
    }
  }
}

void apply_command_state(QAction* action, int id, const CommandRegistry& commands) {
  const CommandState state = commands.State(id);
  action->setEnabled(state.enabled);
  // An action becomes checkable when its rule first checks it and stays so afterwards; later
  // states only set or clear the mark.
  if (state.checked) action->setCheckable(true);
  action->setChecked(state.checked);
}

void apply_command_states(QMenu* menu, const CommandRegistry& commands) {
  for (QAction* a : menu->actions()) {
    if (QMenu* sub = a->menu()) {
      const int first = a->property("first_command").toInt();
      a->setEnabled(!commands.HasRule(first) || commands.State(first).enabled);
      apply_command_states(sub, commands);
    } else if (!a->isSeparator() && a->data().isValid()) {
      apply_command_state(a, a->data().toInt(), commands);
    }
  }
}
