// State rules of the commands on menus, bars and accelerators, and the
// view bar and operation bar modes they switch.
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>

#include "shell/command_tables.h"
#include "shell/commands.h"
#include "shell/commands/view_commands.h"
#include "shell/main_frame.h"
#include "shell/main_view.h"
#include "shell/popups/menu_builder.h"
#include "shell/popups/popup_chooser.h"
#include "tests/shell/shell_fixture.h"
#include "xview/core/xview.h"

namespace {

using shell_test::ShellTest;

// Looks the button up by the command id kept in the action's data. Separators are left out by
// kind, since an action without data would read as id 0. Gives null when the bar has no such
// button.
QAction* button(QToolBar* bar, int id) {
  for (QAction* a : bar->actions())
    if (!a->isSeparator() && a->data().toInt() == id) return a;
  return nullptr;
}

// Searches depth first and gives the first match in menu order, or null. An action that opens a
// submenu is only searched inside; its own data is not compared, so a submenu has to be found by
// its title instead.
QAction* menu_item(QMenu* menu, int id) {
  for (QAction* a : menu->actions()) {
    if (a->menu() != nullptr) {
      if (QAction* found = menu_item(a->menu(), id)) return found;
    } else if (!a->isSeparator() && a->data().toInt() == id) {
      return a;
    }
  }
  return nullptr;
}

// Every top entry of the menu bar must own a menu, because menu_item() uses the pointer without a
// check.
QAction* main_menu_item(MainFrame& frame, int id) {
  for (QAction* top : frame.menuBar()->actions())
    if (QAction* found = menu_item(top->menu(), id)) return found;
  return nullptr;
}

class CommandStates : public ShellTest {
 protected:
  // Starts with no model. A failed ASSERT here keeps the test body from running, so the tests may
  // use frame() and xview() at once.
  void SetUp() override { ASSERT_EQ(start(), 1); }
  // The states are refreshed before the action is read, because tests write XView's fields
  // directly and the action would otherwise still show the state of the last update.
  bool enabled(int id) {
    frame().UpdateCommandStates();
    return frame().action(id)->isEnabled();
  }
  bool pressed(int id) {
    frame().UpdateCommandStates();
    return frame().action(id)->isChecked();
  }
};

TEST_F(CommandStates, UndoAndCutAreGreyedInTheMenuAndOnTheBar) {
  frame().UpdateCommandStates();
  for (const int id : {cmd::kEditUndo, cmd::kEditCut}) {
    QAction* in_menu = main_menu_item(frame(), id);
    ASSERT_NE(in_menu, nullptr) << id;
    EXPECT_FALSE(in_menu->isEnabled()) << id;
    // The rule binds the command itself as well as its look: Run() refuses a greyed command and
    // returns false.
    EXPECT_FALSE(frame().commands().Run(id));
  }
  QAction* cut = button(frame().toolbar(128), cmd::kEditCut);
  ASSERT_NE(cut, nullptr);
  EXPECT_FALSE(cut->isEnabled());
  // Paste is the counterexample, showing that the edit commands are not greyed as a whole.
  EXPECT_TRUE(enabled(cmd::kEditPaste));
}

TEST_F(CommandStates, SavingCommandsFollowTheLogin) {
  const int logged_out_enabled[] = {cmd::kFileSave, cmd::kFileSaveAs, cmd::kSaveGathered};
  const int logged_in_enabled[] = {cmd::kSavePersonalData, cmd::kOpenPersonalDataAdd};
  for (const int id : logged_out_enabled) EXPECT_TRUE(enabled(id)) << id;
  for (const int id : logged_in_enabled) EXPECT_FALSE(enabled(id)) << id;
  // A user name is all the rules need to see a login. The two lists then swap, the ordinary saving
  // commands going grey as the personal data ones come on.
  xview().user_name = "tanaka";
  for (const int id : logged_out_enabled) EXPECT_FALSE(enabled(id)) << id;
  for (const int id : logged_in_enabled) EXPECT_TRUE(enabled(id)) << id;
}

TEST_F(CommandStates, PrinterSetupFromTheFileMenuOpensTheSetupDialog) {
  frame().UpdateCommandStates();
  QAction* item = main_menu_item(frame(), cmd::kPrintSetup);
  ASSERT_NE(item, nullptr);
  EXPECT_TRUE(item->isEnabled());
  // The expectation has to stand before trigger(), which emits its signal before it returns.
  prompts.expect_printer_setup(false);
  item->trigger();
}

TEST_F(CommandStates, MoveToolsWaitForEditModeAndShowTheToolInUse) {
  QToolBar* bar = frame().toolbar(162);
  frame().UpdateCommandStates();
  for (const int id : {cmd::kToolPlane, cmd::kToolAlongX, cmd::kToolAlongY, cmd::kToolUpDown, cmd::kRotateX,
                       cmd::kRotateY, cmd::kRotateZ})
    EXPECT_FALSE(button(bar, id)->isEnabled()) << id;
  // The same command on the standard bar follows the same rule.
  EXPECT_FALSE(button(frame().toolbar(128), cmd::kRotateY)->isEnabled());
  // Starting a trunk move opens edit mode: it sets the target kind to 2, enables the tools and
  // leaves the plane tool as the one in use.
  ASSERT_TRUE(frame().commands().Run(cmd::kMoveTrunk));
  frame().UpdateCommandStates();
  for (const int id : {cmd::kToolPlane, cmd::kToolAlongX, cmd::kRotateZ}) EXPECT_TRUE(button(bar, id)->isEnabled());
  EXPECT_TRUE(button(bar, cmd::kToolPlane)->isChecked());
  EXPECT_FALSE(button(bar, cmd::kToolAlongX)->isChecked());
  EXPECT_TRUE(button(bar, cmd::kMoveTrunk)->isChecked());
  EXPECT_EQ(xview().move_target_kind, 2);
}

// The axes are bits of edit_tool: 8 for x, 16 for y, 32 for z. A rotation command flips its own
// bit, so 56 (all three) with y gives 40, but it never clears the last one. Move tools are plain
// small numbers that share the field, so going from one kind to the other replaces the value: 3
// with z gives 32, not 35.
TEST_F(CommandStates, RotationButtonsCombineAndKeepOneAxis) {
  // Set by hand in place of a move command. Run() returns false for a greyed command, which the
  // ASSERT in the loop would report.
  xview().mouse_mode = 2;
  const struct {
    int tool, command, expected;
  } steps[] = {
      {8, cmd::kRotateX, 8},     // the last axis stays on
      {8, cmd::kRotateY, 24},    // x and y
      {24, cmd::kRotateX, 16},   // y alone
      {24, cmd::kToolAlongX, 1}, // a move tool drops every axis
      {3, cmd::kRotateZ, 32},    // a move tool is dropped for an axis
      {56, cmd::kRotateY, 40},
  };
  for (const auto& s : steps) {
    // Each row sets its own starting tool, so no row depends on the result of the one before.
    xview().edit_tool = s.tool;
    ASSERT_TRUE(frame().commands().Run(s.command));
    EXPECT_EQ(xview().edit_tool, s.expected) << s.tool << " + " << s.command;
  }
  // Flipping 16 in 16 would leave 0, no axis at all, so the value is kept.
  EXPECT_EQ(toggled_rotation(16, 16), 16);
  // 24 is 8 + 16, so the x and y buttons show pressed together and z does not.
  xview().edit_tool = 24;
  EXPECT_TRUE(pressed(cmd::kRotateX));
  EXPECT_TRUE(pressed(cmd::kRotateY));
  EXPECT_FALSE(pressed(cmd::kRotateZ));
}

TEST_F(CommandStates, ColouringButtonsSwitchOrTurnOff) {
  frame().commands().Run(cmd::kColouringTranslucent);
  EXPECT_EQ(xview().colouring_mode, 1);
  EXPECT_TRUE(pressed(cmd::kColouringTranslucent));
  frame().commands().Run(cmd::kColouringTranslucent);
  EXPECT_EQ(xview().colouring_mode, 0);
  // From mode 1 a different colouring command goes straight to its own mode, 2; only repeating the
  // same command leads back to 0.
  frame().commands().Run(cmd::kColouringTranslucent);
  frame().commands().Run(cmd::kColouringSelected);
  EXPECT_EQ(xview().colouring_mode, 2);
  EXPECT_FALSE(pressed(cmd::kColouringTranslucent));
  const struct {
    int id, mode;
  } modes[] = {{cmd::kColouringFamily, 3}, {cmd::kColouringChildren, 4}, {cmd::kColouringNone, 5}};
  // The rows run on from mode 2 without a reset, so each also checks that one mode replaces
  // another. kColouringNone is a mode of its own, 5, and not the switched-off 0.
  for (const auto& m : modes) {
    frame().commands().Run(m.id);
    EXPECT_EQ(xview().colouring_mode, m.mode);
  }
}

TEST_F(CommandStates, CentreModeTwiceReturnsToNavigatingAround) {
  frame().commands().Run(cmd::kViewWalk);
  EXPECT_TRUE(pressed(cmd::kViewWalk));
  frame().commands().Run(cmd::kViewCenter);
  EXPECT_EQ(xview().mouse_mode, 3);
  EXPECT_TRUE(pressed(cmd::kViewCenter));
  EXPECT_FALSE(pressed(cmd::kViewWalk));
  // The second run does not restore the walk that was on before the centre mode. It sets both
  // mouse_mode and navigation_mode to 1, which is navigating around.
  frame().commands().Run(cmd::kViewCenter);
  EXPECT_EQ(xview().mouse_mode, 1);
  EXPECT_EQ(xview().navigation_mode, 1);
  EXPECT_TRUE(pressed(cmd::kViewAround));
}

TEST_F(CommandStates, ViewBarSwitchesShowTheirState) {
  const struct {
    int id;
    // A pointer to member lets one loop check the XView field behind each command.
    std::int32_t XView::*field;
  } switches[] = {{cmd::kAxisDisplay, &XView::axis_display},
                  {cmd::kDropReplacesReferences, &XView::drop_replaces_references},
                  {cmd::kBaseCoordinates, &XView::base_editing}};
  for (const auto& s : switches) {
    EXPECT_FALSE(pressed(s.id)) << s.id;
    frame().commands().Run(s.id);
    EXPECT_EQ(xview().*s.field, 1) << s.id;
    EXPECT_TRUE(pressed(s.id)) << s.id;
    frame().commands().Run(s.id);
    EXPECT_EQ(xview().*s.field, 0) << s.id;
  }
  // Switching actions off stops what runs; on again starts nothing.
  xview().wandering = 1;
  // Only the flag was set above and no walk is running, so this checks that the command clears the
  // flag.
  frame().commands().Run(cmd::kActionsOff);
  EXPECT_EQ(xview().actions_off, 1);
  EXPECT_EQ(xview().wandering, 0);
  frame().commands().Run(cmd::kActionsOff);
  EXPECT_EQ(xview().actions_off, 0);
  EXPECT_EQ(xview().wandering, 0);
  // The wire display is switched by the 3D window.
  frame().commands().Run(cmd::kWireDisplay);
  EXPECT_TRUE(pressed(cmd::kWireDisplay));
  EXPECT_TRUE(pressed(cmd::kPlayStop));
  // The fast update changes nothing but the cursor.
  EXPECT_TRUE(frame().commands().Run(cmd::kFastViewUpdate));
  EXPECT_FALSE(pressed(cmd::kInterferenceCheck));
  frame().commands().Run(cmd::kFollowFrame);
  // This setting is kept in the main view, not in XView like the switches above.
  EXPECT_EQ(view().follow_frame, 1);
}

TEST_F(CommandStates, ASubmenuTakesTheRuleOfItsFirstItem) {
  QMenu popup;
  // The factory makes bare actions that carry only an id and belong to the popup, so
  // apply_command_states() has to find each rule through that id.
  add_menu_entries(&popup, object_popup_table().entries, [&popup](int id) {
    auto* a = new QAction(&popup);
    a->setData(id);
    return a;
  });
  const auto entry = [&popup](const char* title) -> QAction* {
    for (QAction* a : popup.actions())
      if (a->menu() != nullptr && a->text() == QString::fromUtf8(title)) return a;
    return nullptr;
  };
  apply_command_states(&popup, frame().commands());
  // Its first item has no rule: the submenu stays enabled.
  ASSERT_NE(entry("オブジェクト削除"), nullptr);
  EXPECT_TRUE(entry("オブジェクト削除")->isEnabled());
  EXPECT_TRUE(menu_item(&popup, cmd::kDeleteTrunk)->isEnabled());
  EXPECT_TRUE(entry("面合わせ移動")->isEnabled());
  EXPECT_FALSE(menu_item(&popup, cmd::kFaceAlignMoveTrunk)->isEnabled());
  // Gives the command a rule that always reports it disabled. The submenu changes only when the
  // states are applied again.
  frame().commands().Add(
      cmd::kSendCadData, [] {}, [] { return CommandState{false, false}; });
  apply_command_states(&popup, frame().commands());
  EXPECT_FALSE(entry("TOB-CAD")->isEnabled());
  // The paste range shows its setting as the one check mark.
  xview().image_paste_range = 1;
  apply_command_states(&popup, frame().commands());
  EXPECT_FALSE(menu_item(&popup, cmd::kPasteRangeFace)->isChecked());
  EXPECT_TRUE(menu_item(&popup, cmd::kPasteRangeItem)->isChecked());
  EXPECT_FALSE(menu_item(&popup, cmd::kPasteRangeModel)->isChecked());
}

TEST_F(CommandStates, TheProgramsPopupIsAMenuOfTheTableWithTheRulesStates) {
  // Null puts the program's own chooser in place of the scripted one, so a real menu opens.
  set_popup_chooser(nullptr);
  std::vector<std::string> titles;
  bool move_greyed = false;
  // Queued before Choose(), which does not return until the menu is done; the timer fires inside
  // the menu's loop. What is seen there is copied to locals, to be checked after the menu has
  // closed.
  QTimer::singleShot(0, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (menu == nullptr) return;
    for (const QAction* a : menu->actions())
      if (!a->isSeparator()) titles.push_back(a->text().toStdString());
    const QAction* moving = menu_item(menu, cmd::kFaceAlignMoveTrunk);
    move_greyed = moving != nullptr && !moving->isEnabled();
    // Making the first entry active and pressing Return picks it as a user would, which ends the
    // menu and lets Choose() return.
    menu->setActiveAction(menu->actions().front());
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(menu, &enter);
  });
  const int chosen = popup_chooser().Choose(object_popup_table(), QPoint(10, 10), frame().commands());
  // The scripted chooser goes back before the checks.
  set_popup_chooser(&popups);
  EXPECT_EQ(chosen, cmd::kSelectPicked);
  EXPECT_TRUE(move_greyed);
  EXPECT_EQ(titles, (std::vector<std::string>{"選択する", "視点変更", "オブジェクトをコピー", "オブジェクトを置く",
                                              "面合わせ移動", "イメージ", "貼り付け範囲モード", "サイズ指定",
                                              "TOB-CAD", "非表示", "全部表示", "オブジェクト作成",
                                              "オブジェクト削除", "refer展開", "その他"}));
}

// The frame the popup opens over shows the prompt of the item under the
// mouse, as it does for its own menus, and clears it when the menu goes.
TEST_F(CommandStates, ThePopupsPromptsShowInTheFramesStatusBar) {
  set_popup_chooser(nullptr);
  // The frame must be visible for the popup to open over it, at the global position of its centre
  // taken below.
  frame().show();
  QString while_open;
  QTimer::singleShot(0, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (menu == nullptr) return;
    menu->setActiveAction(menu->actions().front());
    // Read while the menu is still open, since closing it clears the message.
    while_open = frame().statusBar()->currentMessage();
    menu->close();
  });
  const QPoint over_frame = frame().mapToGlobal(frame().rect().center());
  popup_chooser().Choose(object_popup_table(), over_frame, frame().commands());
  set_popup_chooser(&popups);
  EXPECT_EQ(while_open.toStdString(), "これを選択");
  EXPECT_TRUE(frame().statusBar()->currentMessage().isEmpty());
}

}  // namespace
