// The multi-line fields of the attribute window (its cell editor) and the
// EX commander (its command text) in the program, keys pressed as the window
// system delivers them: the platform's editing keys act on the field and
// never on the model, the frame's other editing key does nothing there, and
// a paste from an empty clipboard entry pastes nothing. Offscreen and on X
// (panels.text_fields_x11), whose editing keys differ.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTest>
#include <string>
#include <utility>

#include "panels/install/panels_install.h"
#include "platform/clipboard/qt_clipboard_store.h"
#include "scene/tree/xtrunk.h"
#include "shell/command_ids.h"
#include "shell/main_frame.h"
#include "shell/main_view.h"
#include "shell/slots/tool_window_factories.h"
#include "shell/window_slots.h"
#include "tests/shell/shell_fixture.h"
#include "xview/core/xview.h"

namespace {

struct Field {
  int slot;
  const char* id;
};

class TextFieldsInProgram : public shell_test::ShellTest, public ::testing::WithParamInterface<Field> {
 protected:
  TextFieldsInProgram() { register_panel_windows(); }
  ~TextFieldsInProgram() override {
    for (const int slot : {kSlotSearch, kSlotPose, kSlotAttribute, kSlotLight, kSlotExcom})
      register_tool_window(slot, {});
  }

  void SetUp() override {
    ASSERT_EQ(start({sample("room.fig")}), 1);
    table = xview().GetTrunk(2);
    ASSERT_NE(table, nullptr);
    xview().SelectTrunk(table->number, 1, 0);
    view().tool_windows().Show(GetParam().slot, 1);
    ToolWindow* window = view().tool_windows()[GetParam().slot].window.get();
    ASSERT_NE(window, nullptr);
    field = window->dialog().findChild<QPlainTextEdit*>(GetParam().id);
    ASSERT_NE(field, nullptr);
    window->dialog().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window->dialog()));
    QTest::mouseClick(field->viewport(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([this] { return QApplication::focusWidget() == field; }));
    trunks = xview().trunk_count;
  }

  void TearDown() override { view().tool_windows().Show(GetParam().slot, 0); }

  void set_text(const std::string& text) {
    field->setPlainText(QString::fromStdString(text));
    field->moveCursor(QTextCursor::End);
  }
  static void press(const char* keys) {
    QTest::keySequence(QApplication::activeWindow()->windowHandle(), QKeySequence(keys));
  }
  static std::string clipboard_text() { return QGuiApplication::clipboard()->text().toStdString(); }
  // Nothing reached the model: no trunk came or went, no edit was made, and
  // the view's picture never went to the clipboard.
  void expect_model_untouched() {
    EXPECT_EQ(xview().trunk_count, trunks);
    EXPECT_EQ(xview().root->modified, 0);
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    EXPECT_FALSE(mime != nullptr && mime->hasImage());
    EXPECT_EQ(QApplication::focusWidget(), field);
  }

  // The field and the model share the desktop's clipboard, as in the program.
  platform::DesktopClipboard clipboard;
  XTrunk* table = nullptr;
  QPlainTextEdit* field = nullptr;
  int trunks = 0;
};

// With the table's model text on the clipboard (the popup's "トランクだけ"),
// the paste keys paste it into the field; Shift+Insert used to paste a copy
// of the table into the model instead.
TEST_P(TextFieldsInProgram, PasteKeysPasteIntoTheField) {
  view().popup_pick = {table, table->number, -1, -1, {}};
  ASSERT_TRUE(frame().commands().Run(cmd::kCopyTrunk));
  const std::string copied = clipboard_text();
  ASSERT_EQ(copied.rfind("trunk", 0), 0u) << copied;
  // The field holds the lines without their CR.
  std::string pasted = copied;
  std::erase(pasted, '\r');
  std::string expected = "abc";
  set_text(expected);
  // X's paste keys include Ctrl+Shift+Insert, which pastes the selection;
  // where the platform has no such key it leaves the field and the model
  // alone.
  const bool selection_key = QKeySequence::keyBindings(QKeySequence::Paste).contains(QKeySequence("Ctrl+Shift+Ins"));
  if (QGuiApplication::platformName() == QStringLiteral("xcb")) {
    ASSERT_TRUE(selection_key);
  }
  if (selection_key) QGuiApplication::clipboard()->setText("selected", QClipboard::Selection);
  for (const auto& [keys, text] : {std::pair{"Ctrl+V", pasted}, std::pair{"Shift+Ins", pasted},
                                   std::pair{"Ctrl+Shift+Ins", std::string(selection_key ? "selected" : "")}}) {
    SCOPED_TRACE(keys);
    press(keys);
    expected += text;
    EXPECT_EQ(field->toPlainText().toStdString(), expected);
    expect_model_untouched();
  }
}

TEST_P(TextFieldsInProgram, CutCopyAndUndoKeysActOnTheField) {
  for (const char* keys : {"Ctrl+X", "Shift+Del"}) {
    SCOPED_TRACE(keys);
    set_text(keys);
    field->selectAll();
    press(keys);
    EXPECT_EQ(field->toPlainText().toStdString(), "");
    EXPECT_EQ(clipboard_text(), keys);
    press("Ctrl+Z");
    EXPECT_EQ(field->toPlainText().toStdString(), keys);
    expect_model_untouched();
  }
  for (const char* keys : {"Ctrl+C", "Ctrl+Ins"}) {
    SCOPED_TRACE(keys);
    set_text(keys);
    field->selectAll();
    press(keys);
    EXPECT_EQ(clipboard_text(), keys);
    EXPECT_EQ(field->toPlainText().toStdString(), keys);
    expect_model_untouched();
  }
}

// The frame's other key of undo undoes where the platform makes it an
// editing key (Windows' scheme, offscreen) and does nothing where it does
// not (X).
TEST_P(TextFieldsInProgram, AltBackspaceUndoesInTheFieldOrDoesNothing) {
  const bool undoes = QKeySequence::keyBindings(QKeySequence::Undo).contains(QKeySequence("Alt+Backspace"));
  QGuiApplication::clipboard()->setText("kept");
  set_text("abc");
  QTest::keyClick(field, Qt::Key_D);
  press("Alt+Backspace");
  EXPECT_EQ(field->toPlainText().toStdString(), undoes ? "abc" : "abcd");
  EXPECT_EQ(clipboard_text(), "kept");
  expect_model_untouched();
}

// Qt 6.4's text control ends the program on such a paste.
TEST_P(TextFieldsInProgram, APasteFromAnEmptyClipboardEntryPastesNothing) {
  for (const char* keys : {"Ctrl+V", "Shift+Ins", "Ctrl+Shift+Ins"}) {
    SCOPED_TRACE(keys);
    QGuiApplication::clipboard()->setMimeData(new QMimeData);
    if (QGuiApplication::clipboard()->supportsSelection())
      QGuiApplication::clipboard()->setMimeData(new QMimeData, QClipboard::Selection);
    set_text("abc");
    press(keys);
    EXPECT_EQ(field->toPlainText().toStdString(), "abc");
    expect_model_untouched();
  }
}

INSTANTIATE_TEST_SUITE_P(AttributeAndExCommander, TextFieldsInProgram,
                         ::testing::Values(Field{kSlotAttribute, "1051"}, Field{kSlotExcom, "1218"}),
                         [](const ::testing::TestParamInfo<Field>& info) {
                           return info.param.slot == kSlotAttribute ? "AttributeEditor" : "ExCommanderText";
                         });

}  // namespace
