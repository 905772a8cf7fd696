// The program's popup chooser: a QMenu built from the table, run modally.
#include <QAction>
#include <QMenu>

#include "shell/commands.h"
#include "shell/popups/menu_builder.h"
#include "shell/popups/popup_chooser.h"

namespace {

class MenuChooser : public PopupChooser {
 public:
  int Choose(const MenuTable& table, QPoint screen, const CommandRegistry& commands) override {
    QMenu menu;
    // Fresh actions: the chosen id is run once, by the caller.
    add_menu_entries(&menu, table.entries, [&menu](int id) {
      auto* a = new QAction(&menu);
      a->setData(id);
      return a;
    });
    apply_command_states(&menu, commands);
    const QAction* chosen = menu.exec(screen);
    return chosen != nullptr ? chosen->data().toInt() : 0;
  }
};

PopupChooser* installed = nullptr;

}  // namespace

PopupChooser& popup_chooser() {
  static MenuChooser menus;
  return installed != nullptr ? *installed : menus;
}

void set_popup_chooser(PopupChooser* chooser) { installed = chooser; }
