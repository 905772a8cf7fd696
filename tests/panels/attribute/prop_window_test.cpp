// The attribute window's widgets: the cell cursor by keys and clicks, the
// editor's Enter and Ctrl+Enter, help pages and the width table.
#include "panels/attribute/prop_window.h"

#include <gtest/gtest.h>

#include <cstdio>

#include <QApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>

#include "common/ini/inirw.h"
#include "scene/tree/xtrunk.h"
#include "tests/panels/panel_fixture.h"
#include "tests/support/recording_desktop.h"

namespace {

class PropWindowTest : public panels_test::PanelTest {
 protected:
  PropWindowTest() {
    context.view = owner.handle();
    context.xview = &view;
    context.close_request = 0x5606;
    trunk = cube(0, 0, 0, 1, {{"color", "red"}});
    view.selection[0] = trunk->number;
    view.selection[1] = 1;
  }
  template <typename W>
  W* control(CProp& w, int id) {
    return w.dialog().findChild<W*>(QString::number(id));
  }
  void key(QWidget* to, int k, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = {}) {
    QKeyEvent e(QEvent::KeyPress, k, mods, text);
    QApplication::sendEvent(to, &e);
  }
  ToolWindowContext context;
  XTrunk* trunk = nullptr;
  std::vector<int> committed;
};

TEST_F(PropWindowTest, EditingACellThroughTheEditor) {
  CProp w(context, nullptr, [this](int t) { committed.push_back(t); });
  w.dialog().show();
  platform::send_message(w.handle(), JCOM_REFRESH_ATTR, 0, 0);
  QTableWidget* list = control<QTableWidget>(w, 152);
  QPlainTextEdit* editor = control<QPlainTextEdit>(w, 1051);
  ASSERT_EQ(list->rowCount(), 11);
  EXPECT_EQ(list->item(10, 0)->text(), "color");

  // Down ten times from row 0 reaches "color"; Right to its value.
  w.form().cursor = {0, 0};
  for (int i = 0; i < 10; ++i) key(list, Qt::Key_Down);
  key(list, Qt::Key_Right);
  EXPECT_EQ(editor->toPlainText(), "red");
  key(editor, Qt::Key_A, Qt::NoModifier, "a");
  editor->setPlainText("one");
  editor->moveCursor(QTextCursor::End);
  key(editor, Qt::Key_Return, Qt::ControlModifier);
  editor->moveCursor(QTextCursor::End);
  editor->insertPlainText("two");
  key(editor, Qt::Key_Return);
  EXPECT_STREQ(trunk->GetAttributeText("color"), "one|two");
  EXPECT_EQ(committed, (std::vector<int>{trunk->number}));
  EXPECT_EQ(editor->toPlainText(), "one\ntwo");

  // Down past the last row adds "#new item" with its name in the editor.
  key(editor, Qt::Key_Down);
  ASSERT_EQ(list->rowCount(), 12);
  EXPECT_EQ(list->item(11, 1)->text(), "-");
  EXPECT_EQ(editor->toPlainText(), "#new item");
}

TEST_F(PropWindowTest, RightClicksAskForHelpPagesAndWidthsAreKept) {
  {
    CProp w(context, nullptr, {});
    w.dialog().show();
    platform::send_message(w.handle(), JCOM_REFRESH_ATTR, 0, 0);
    QTableWidget* list = control<QTableWidget>(w, 152);
    const int x = list->columnViewportPosition(1) + 5;
    const int y = list->rowViewportPosition(2) + 3;
    EXPECT_EQ(w.HelpPageAt(x, y), "700_calc.html#contents");
    EXPECT_EQ(w.HelpPageAt(2, 9999), "700_calc.html#item");  // below the rows: row 0
    // The right press hands the page to the 3D window, which opens it under the help base.
    std::snprintf(view.m_help_path, sizeof view.m_help_path, "%s", "https://help.example/");
    test_support::RecordingDesktop desktop;
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(x, y), list->viewport()->mapToGlobal(QPointF(x, y)),
                      Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &press);
    EXPECT_EQ(desktop.opened, (std::vector<std::string>{"https://help.example/700_calc.html#contents"}));
    EXPECT_EQ(w.widths().width[0][1], 300);
    list->setColumnWidth(1, 222);
  }
  CProp again(context, nullptr, {});
  EXPECT_EQ(again.widths().width[0][1], 222);
  EXPECT_EQ(again.widths().width[0][0], 100);
}

TEST_F(PropWindowTest, FontHeightFieldIsClamped) {
  CProp w(context, nullptr, {});  // made first: it reads its width table from the settings file
  Cinirw ini;
  ini.SetString("m_prop_edit_fontsize", "40", "attribute-window");
  w.ReadKeys(ini, "attribute-window");
  EXPECT_EQ(control<QLineEdit>(w, 1222)->text(), "32");
  EXPECT_EQ(control<QPlainTextEdit>(w, 1051)->font().pixelSize(), 32);
}

// The bar between the list and the editor moves the border; the pane it
// sets keeps its height when the window grows and never goes below 10.
TEST_F(PropWindowTest, TheSplitterBarSetsTheEditorPane) {
  CProp w(context, nullptr, {});
  w.dialog().resize(400, 500);
  w.dialog().show();
  QApplication::processEvents();
  QWidget* bar = control<QPushButton>(w, 1216);
  QPlainTextEdit* editor = control<QPlainTextEdit>(w, 1051);
  const int pane = w.widths().editor_height;
  const auto drag = [&](int dy) {
    // The pointer in the window's coordinates; each event tells it in the
    // bar's, which moves as it is dragged.
    const QPoint pointer = bar->mapTo(&w.dialog(), QPoint(10, 2));
    const auto event = [&](QEvent::Type type, int y, Qt::MouseButtons buttons) {
      const QPointF local = bar->mapFrom(&w.dialog(), QPoint(pointer.x(), y));
      QMouseEvent e(type, local, bar->mapToGlobal(local), Qt::LeftButton, buttons, Qt::NoModifier);
      QApplication::sendEvent(bar, &e);
    };
    event(QEvent::MouseButtonPress, pointer.y(), Qt::LeftButton);
    event(QEvent::MouseMove, pointer.y() + dy, Qt::LeftButton);
    QApplication::processEvents();
    event(QEvent::MouseButtonRelease, pointer.y() + dy, Qt::NoButton);
    QApplication::processEvents();
  };
  drag(-150);
  EXPECT_EQ(w.widths().editor_height, pane + 150);
  const int editor_height = editor->height();
  EXPECT_GT(editor_height, 100);
  EXPECT_EQ(bar->geometry().bottom() + 1 + w.dialog().layout()->spacing(), editor->y()) << "the bar stays above it";
  w.dialog().resize(400, 700);
  QApplication::processEvents();
  EXPECT_EQ(editor->height(), editor_height);
  drag(1000);
  EXPECT_EQ(w.widths().editor_height, 10);
  EXPECT_GT(editor->height(), 0);
}

}  // namespace
