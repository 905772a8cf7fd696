#pragma once
// One way to show a popup menu and learn the chosen command: a Qt menu in
// the program, a script in tests.

#include <QPoint>

#include "shell/command_tables.h"

class CommandRegistry;

class PopupChooser {
 public:
  virtual ~PopupChooser() = default;
  // Shows the items at the screen point with the registry's states; the
  // chosen command, 0 when the menu was dismissed.
  virtual int Choose(const MenuTable& menu, QPoint screen, const CommandRegistry& commands) = 0;
};

// The chooser in force: the installed one, else the Qt menu.
PopupChooser& popup_chooser();
// Installs a chooser (not owned); null restores the Qt menu.
void set_popup_chooser(PopupChooser* chooser);
