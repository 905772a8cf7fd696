// The program's popup chooser: a QMenu built from the table, run modally.
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QStatusTipEvent>

#include "shell/commands.h"
#include "shell/popups/menu_builder.h"
#include "shell/popups/popup_chooser.h"

namespace {

void show_prompt(QWidget* owner, const QString& prompt) {
  QStatusTipEvent tip(prompt);
  QApplication::sendEvent(owner, &tip);
}

// The window the menu opens over shows the prompt of the item under the
// mouse, as for its own menus, and loses it when the menu goes.
void prompt_in_owner(QMenu& menu, QWidget* owner) {
  QList<QMenu*> menus = menu.findChildren<QMenu*>();
  menus.append(&menu);
  for (QMenu* m : menus)
    QObject::connect(m, &QMenu::hovered, owner, [owner](QAction* a) { show_prompt(owner, a->statusTip()); });
  QObject::connect(&menu, &QMenu::aboutToHide, owner, [owner] { show_prompt(owner, QString()); });
}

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
    if (QWidget* owner = QApplication::topLevelAt(screen)) prompt_in_owner(menu, owner);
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
