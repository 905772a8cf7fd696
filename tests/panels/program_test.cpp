// The panels joined to the program: the search window opens in its slot
// and follows the refresh broadcast, the attribute window takes keys typed
// over its cells, and command 33003 runs the interference-check dialog on
// the main view's settings.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <cstring>

#include "panels/install/panels_install.h"
#include "panels/attribute/prop_window.h"
#include "panels/pose/pose_window.h"
#include "panels/search/barcode_window.h"
#include "scene/tree/xtrunk.h"
#include "shell/main_frame.h"
#include "shell/main_view.h"
#include "shell/slots/tool_window_factories.h"
#include "shell/window_slots.h"
#include "tests/shell/shell_fixture.h"
#include "xview/core/xview.h"

namespace {

// Runs the panel windows inside a started program instead of on a bare view. The constructor
// registers their factories ahead of start(), and each test then opens a window through its slot
// or a frame command and casts the slot's window to the class it expects. What a window changes is
// checked in the view, in the model or in the window opened next in the same slot. The destructor
// replaces the factories of five slots with empty ones.
class PanelsInProgram : public shell_test::ShellTest {
 protected:
  PanelsInProgram() { register_panel_windows(); }
  ~PanelsInProgram() override {
    // Registration goes through a free function and not through the fixture, so it is undone here
    // rather than left for the next test.
    for (const int slot : {kSlotSearch, kSlotPose, kSlotAttribute, kSlotLight, kSlotExcom})
      register_tool_window(slot, {});
  }
};

TEST_F(PanelsInProgram, TheSearchSlotOpensTheSearchWindowWithTheViewsKeys) {
  ASSERT_EQ(start({sample("room.fig")}), 1);
  view().tool_windows().Show(kSlotSearch, 1);
  // The cast yields null both for an empty slot and for a window of another class, so the
  // assertion below covers the two cases.
  auto* bar = dynamic_cast<CBarCode*>(view().tool_windows()[kSlotSearch].window.get());
  ASSERT_NE(bar, nullptr);
  auto* key = bar->dialog().findChild<QComboBox*>("1131");
  ASSERT_NE(key, nullptr);
  EXPECT_EQ(key->currentText(), "#party");
  EXPECT_EQ(bar->dialog().windowTitle(), QStringLiteral("検索"));
  // Moved off index 2 first; otherwise the check after the refresh would pass even if the refresh
  // did nothing.
  key->setCurrentIndex(0);
  view().StandardRefresh();
  EXPECT_EQ(key->currentIndex(), 2);
  view().tool_windows().Show(kSlotSearch, 0);
  EXPECT_FALSE(view().tool_windows()[kSlotSearch].open());
}

TEST_F(PanelsInProgram, ThePoseAndAttributeSlotsOpenTheirWindowsAndKeepTheirKeys) {
  ASSERT_EQ(start({sample("room.fig")}), 1);
  view().tool_windows().Show(kSlotPose, 1);
  auto* poses = dynamic_cast<CDLGPOSE*>(view().tool_windows()[kSlotPose].window.get());
  ASSERT_NE(poses, nullptr);
  EXPECT_EQ(poses->form().font_size, 24);
  EXPECT_TRUE(poses->form().controls.immediate_run);
  // 12 differs from the 24 the window opened with, so finding 12 after the reopening shows that
  // closing stored it and opening read it back.
  poses->form().font_size = 12;
  view().tool_windows().Show(kSlotAttribute, 1);
  auto* attributes = dynamic_cast<CProp*>(view().tool_windows()[kSlotAttribute].window.get());
  ASSERT_NE(attributes, nullptr);
  view().tool_windows().Show(kSlotPose, 0);
  view().tool_windows().Show(kSlotAttribute, 0);
  EXPECT_FALSE(view().tool_windows()[kSlotAttribute].open());
  view().tool_windows().Show(kSlotPose, 1);
  // Looked up again because the earlier pointer belongs to the window that was closed.
  poses = dynamic_cast<CDLGPOSE*>(view().tool_windows()[kSlotPose].window.get());
  ASSERT_NE(poses, nullptr);
  EXPECT_EQ(poses->form().font_size, 12);
  view().tool_windows().Show(kSlotPose, 0);
}

// A click on a value cell leaves the focus in the list; the keys typed
// then, as the window system delivers them, make the cell's new value from
// the first one on.
TEST_F(PanelsInProgram, KeysTypedOverAClickedValueCellMakeItsNewValue) {
  ASSERT_EQ(start({sample("room.fig")}), 1);
  XTrunk* table = xview().GetTrunk(2);
  ASSERT_NE(table, nullptr);
  table->PutAttribute("count", "7", nullptr, 1);
  // The trunk is selected before the command runs, since the attribute window lists the attributes
  // of the selection.
  xview().SelectTrunk(table->number, 1, 0);
  ASSERT_TRUE(frame().commands().Run(cmd::kShowAttribute));
  auto* attributes = dynamic_cast<CProp*>(view().tool_windows()[kSlotAttribute].window.get());
  ASSERT_NE(attributes, nullptr);
  QDialog& window = attributes->dialog();
  window.resize(400, 500);
  auto* list = window.findChild<QTableWidget*>("152");
  ASSERT_NE(list, nullptr);
  // The row bound is tested before the item is touched. If no name matches, row ends equal to
  // rowCount and the assertion stops the test.
  int row = 0;
  while (row < list->rowCount() && list->item(row, 0)->text() != "count") ++row;
  ASSERT_LT(row, list->rowCount());
  // Both values expose keys that are added instead of replacing: "123" over "7" would give "7123",
  // and "30" over "123" would give "12330". A lost first key would leave "23" or "0".
  for (const char* typed : {"123", "30"}) {
    SCOPED_TRACE(typed);
    // The window the user clicks in is the active one.
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.isActiveWindow(); }));
    // Fetched anew on each pass, so no item pointer is carried across the edit that the previous
    // pass committed.
    QTableWidgetItem* value = list->item(row, 1);
    list->scrollToItem(value);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(value).center());
    ASSERT_EQ(QApplication::focusWidget(), list);
    // The keys go to the window's handle, and Qt passes them to whichever widget has the focus.
    // The first reaches the list, the later ones the editor it opened; sending them all to the
    // list would skip that handover.
    for (const char* c = typed; *c != '\0'; ++c) QTest::keyClick(window.windowHandle(), *c);
    QTest::keyClick(window.windowHandle(), Qt::Key_Return);
    EXPECT_STREQ(table->GetAttributeText("count"), typed);
  }
  view().tool_windows().Show(kSlotAttribute, 0);
}

TEST_F(PanelsInProgram, TheInterferenceCommandRunsTheDialogOnTheViewsSettings) {
  ASSERT_EQ(start({sample("room.fig")}), 1);
  register_panel_commands(frame());
  ASSERT_TRUE(frame().commands().State(cmd::kInterferenceCheck).enabled);
  EXPECT_FALSE(frame().commands().State(cmd::kInterferenceCheck).checked);
  QString title;
  // Run does not return while the modal dialog is up, so the closing click is queued beforehand
  // and fires from the dialog's own event loop.
  QTimer::singleShot(0, [&] {
    QWidget* dialog = QApplication::activeModalWidget();
    // With no dialog up, title stays empty and the comparison after Run fails.
    if (dialog == nullptr) return;
    title = dialog->windowTitle();
    dialog->findChild<QPushButton*>("2")->click();
  });
  EXPECT_TRUE(frame().commands().Run(cmd::kInterferenceCheck));
  EXPECT_EQ(title, QStringLiteral("干渉チェックコマンド"));
  // Read after the dialog has been cancelled, so these are the values the view holds without any
  // input from it.
  const InterferenceSettings& kept = view().interference_settings;
  EXPECT_EQ(kept.method, 1);
  EXPECT_EQ(kept.b_mode, 1);
  EXPECT_STREQ(kept.item_names[0], "");  // Cancel stores nothing
}

}  // namespace
