// The EX commander as a widget in the program: its list after the slot's
// refresh, the running set in its title, Enter by focused field, and its
// keys in the slot's section.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include "common/plan/view_projection.h"
#include "panels/excom/excom_window.h"
#include "panels/install/panels_install.h"
#include "shell/main_view.h"
#include "shell/slots/tool_window_factories.h"
#include "shell/window_slots.h"
#include "tests/shell/shell_fixture.h"
#include "xview/core/xview.h"

namespace {

// The event is sent, not posted, so it has been handled when this returns and the caller can check
// the result at once.
void press_return(QWidget* widget) {
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(widget, &press);
}

class ExcomWindowTest : public shell_test::ShellTest {
 protected:
  ExcomWindowTest() { register_panel_windows(); }
  ~ExcomWindowTest() override {
    for (const int slot : {kSlotSearch, kSlotLight, kSlotExcom}) register_tool_window(slot, {});
  }
  // The slot keeps the window and the pointer is only borrowed. It is null if the slot holds no
  // window or one of another type, so callers assert on it before use.
  CExcmdGLG* open() {
    view().tool_windows().Show(kSlotExcom, 1);
    return dynamic_cast<CExcmdGLG*>(view().tool_windows()[kSlotExcom].window.get());
  }
};

TEST_F(ExcomWindowTest, ListsTitlesAndRenamesWithEnter) {
  ASSERT_EQ(start({sample("room.fig")}), 1);
  XView& v = xview();
  v.ClearExcomSets();
  // Made in the order b, a, so that the rows below show the sorting by name.
  v.CreateExcomSet("b", 0, 0);
  v.CreateExcomSet("a", 1, 2);
  CExcmdGLG* window = open();
  ASSERT_NE(window, nullptr);
  auto* list = window->dialog().findChild<QListWidget*>("1183");
  ASSERT_EQ(list->count(), 2);
  EXPECT_EQ(list->item(0)->text(), "000)[1][2] a");
  EXPECT_EQ(list->item(1)->text(), "001)[0][0] b");

  // The last argument is the index of the set that is due: 0 is a, while 9 is beyond the two sets
  // and brings the plain title back.
  platform::send_message(window->handle(), JCOM_EXCOM_DUE, 0, 0);
  EXPECT_EQ(window->dialog().windowTitle(), QStringLiteral("000)[1][2] a （実行中）"));
  platform::send_message(window->handle(), JCOM_EXCOM_DUE, 0, 9);
  EXPECT_EQ(window->dialog().windowTitle(), QStringLiteral("ＥＸコマンダー"));

  // With direct run off, choosing a row shows the set without running its lines.
  window->form().controls.direct_run = 0;
  window->Push();
  list->setCurrentRow(0);
  auto* name = window->dialog().findChild<QLineEdit*>("1186");
  EXPECT_EQ(name->text(), "a");
  name->setText("c");
  // Enter goes by the focused field, so the name needs the focus as well as the key event.
  name->setFocus();
  press_return(name);
  // The name c sorts after b, so the set moves from row 0 to row 1 and stays the current one.
  EXPECT_EQ(list->item(1)->text(), "001)[1][2] c");
  EXPECT_EQ(v.excom_current, 1);

  view().tool_windows().Show(kSlotExcom, 0);
  const std::string settings = settings_text();
  // Only this switch was changed by the test; the font size and eye time below are what the window
  // had without being set here.
  EXPECT_NE(settings.find("m_excmd_direct_do_sw=0"), std::string::npos) << settings;
  EXPECT_NE(settings.find("m_edit_fontsize=24"), std::string::npos);
  EXPECT_NE(settings.find("m_eyetime=-1"), std::string::npos);
}

TEST_F(ExcomWindowTest, ClickingTheCurrentSetRunsItWithDirectRunOn) {
  ASSERT_EQ(start({sample("room.fig")}), 1);
  XView& v = xview();
  v.ClearExcomSets();
  v.AddExcomLine(v.CreateExcomSet("a", 0, 0), "chcpos\t1\t2\t3\t0\t0\t0\t0\t35\t;");
  CExcmdGLG* window = open();
  ASSERT_NE(window, nullptr);
  // Shown so that the list is laid out and the item has a real rectangle to click.
  window->dialog().show();
  auto* list = window->dialog().findChild<QListWidget*>("1183");
  ASSERT_EQ(list->count(), 1);
  // The only set is already selected when the window opens, so the click changes no selection. The
  // run has to come from the click itself.
  ASSERT_TRUE(list->item(0)->isSelected());
  ASSERT_NE(v.projection->eye.x, 1);
  const QPointF at = list->visualItemRect(list->item(0)).center();
  // Item rectangles are in the viewport's coordinates, and the viewport is also where the list
  // receives its mouse events.
  const QPointF global = list->viewport()->mapToGlobal(at);
  QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(list->viewport(), &press);
  // On release the left button is the one that changed but is no longer held, hence NoButton for
  // the state.
  QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(list->viewport(), &release);
  EXPECT_EQ(v.projection->eye.x, 1) << "the chosen set ran";
  view().tool_windows().Show(kSlotExcom, 0);
}

}  // namespace
