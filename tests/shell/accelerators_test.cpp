// The frame's keys pressed as the window system delivers them, with the 3D
// view holding the focus: each is taken by its command, enabled or greyed,
// and never reaches the view as a plain key; text fields of tool windows
// keep their own editing keys.
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <chrono>
#include <filesystem>
#include <map>
#include <tuple>

#include "platform/path_map.h"
#include "platform/qt/window_host.h"
#include "scene/tree/xtrunk.h"
#include "shell/command_ids.h"
#include "shell/main_frame.h"
#include "shell/main_view.h"
#include "shell/window_slots.h"
#include "tests/shell/shell_fixture.h"
#include "tests/shell/tool_window_doubles.h"
#include "xview/core/xview.h"

namespace {

using shell_test::ShellTest;

struct Chord {
  const char* keys;
  int command;
};

const Chord kChords[] = {
    {"Ctrl+N", cmd::kFileNew},   {"Ctrl+O", cmd::kFileOpen},      {"Ctrl+S", cmd::kFileSave},
    {"Ctrl+P", cmd::kFilePrint}, {"Ctrl+Z", cmd::kEditUndo},      {"Alt+Backspace", cmd::kEditUndo},
    {"Ctrl+X", cmd::kEditCut},   {"Shift+Del", cmd::kEditCut},    {"Ctrl+C", cmd::kEditCopy},
    {"Ctrl+Ins", cmd::kEditCopy}, {"Ctrl+V", cmd::kEditPaste},    {"Shift+Ins", cmd::kEditPaste},
    {"F6", cmd::kNextPane},      {"Shift+F6", cmd::kPreviousPane},
};

// What a key reaching the 3D view would change: its display switches, the
// selection and the trunks.
auto view_state(const XView& v) {
  return std::make_tuple(v.action_items_shown, v.wireframe, v.colouring_mode, v.background_colour, v.shadow.on,
                         v.work_plane_mesh, v.navigation_mode, v.m_comment_disp_sw, v.image_paste_range,
                         v.axis_display, v.around_only, v.engine, v.section.on, v.stereo_mode, v.SelectedTrunk(),
                         v.trunk_count);
}

class Accelerators : public ShellTest {
 protected:
  void SetUp() override {
    model = sample("room.fig");
    ASSERT_EQ(start({model}), 1);
    file = platform::find_path(model).value();
    // An old time, so that any write shows.
    std::filesystem::last_write_time(file, std::filesystem::last_write_time(file) - std::chrono::hours(24));
    written = std::filesystem::last_write_time(file);
    table = xview().GetTrunk(2);
    ASSERT_NE(table, nullptr);
    xview().SelectTrunk(table->number, 1, 0);
    focus_view();
  }

  void focus_view() {
    frame().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame()));
    view().host()->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), view().host());
  }

  // Presses a chord at the active window: the modifiers go down as keys of
  // their own first, as the window system sends them.
  static void press(const char* keys) { QTest::keySequence(QApplication::activeWindow()->windowHandle(), QKeySequence(keys)); }

  bool file_untouched() const {
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(file.parent_path())) ++files;
    return std::filesystem::last_write_time(file) == written && files == 1;
  }

  std::string model;
  std::filesystem::path file;
  std::filesystem::file_time_type written;
  XTrunk* table = nullptr;
};

// Undo and cut have no handler: their keys leave the table, the display
// and the file as they were (Ctrl+Z is the view's own Z, Shift+Delete its
// Delete, Ctrl+X its colour dialog).
TEST_F(Accelerators, KeysOfGreyedCommandsDoNothingWithATrunkSelected) {
  const auto before = view_state(xview());
  const QImage shown = picture();
  for (const char* keys : {"Ctrl+Z", "Alt+Backspace", "Ctrl+X", "Shift+Del", "F6", "Shift+F6"}) {
    SCOPED_TRACE(keys);
    press(keys);
    EXPECT_EQ(view_state(xview()), before);
    EXPECT_EQ(xview().GetTrunk(2), table);
    EXPECT_EQ(picture(), shown);
    EXPECT_EQ(QApplication::focusWidget(), view().host());
  }
  EXPECT_EQ(xview().root->modified, 0);
  EXPECT_TRUE(file_untouched());
}

// While a user is logged in the save is greyed; its key must not reach the
// view's own Ctrl+S, which writes the model.
TEST_F(Accelerators, CtrlSWhileLoggedInWritesNothing) {
  xview().user_name = "tanaka";
  // The idle state refresh greys the save, as it does in the running program.
  ASSERT_TRUE(QTest::qWaitFor([this] { return !frame().action(cmd::kFileSave)->isEnabled(); }));
  press("Ctrl+S");
  EXPECT_TRUE(file_untouched());
}

// Every key of the table, with its command greyed and then enabled: greyed
// it does nothing, enabled its command runs once per press, and neither
// reaches the view.
TEST_F(Accelerators, EveryKeyIsTakenByItsCommandEnabledOrGreyed) {
  std::map<int, int> runs;
  const auto before = view_state(xview());
  for (const bool enabled : {false, true}) {
    SCOPED_TRACE(enabled ? "enabled" : "greyed");
    for (const Chord& chord : kChords)
      frame().commands().Add(
          chord.command, [&runs, id = chord.command] { ++runs[id]; },
          [enabled] { return CommandState{enabled, false}; });
    runs.clear();
    for (const Chord& chord : kChords) {
      SCOPED_TRACE(chord.keys);
      const int had = runs[chord.command];
      press(chord.keys);
      EXPECT_EQ(runs[chord.command], had + (enabled ? 1 : 0));
      EXPECT_EQ(view_state(xview()), before);
    }
  }
  EXPECT_TRUE(file_untouched());
}

// A tool window's text field keeps cut, paste and undo for its text; the
// frame's commands do not run.
TEST_F(Accelerators, ATextFieldOfAToolWindowKeepsItsEditingKeys) {
  shell_test::ToolWindowMakers makers{kSlotTree};
  std::map<int, int> runs;
  for (const Chord& chord : kChords) frame().commands().Add(chord.command, [&runs, id = chord.command] { ++runs[id]; });
  ASSERT_TRUE(frame().commands().Run(cmd::kShowTree));
  runs.clear();
  shell_test::RecordingToolWindow* tree = shell_test::recording_window(view(), kSlotTree);
  ASSERT_NE(tree, nullptr);
  QDialog& window = tree->dialog();
  auto* field = new QLineEdit(&window);
  field->setGeometry(5, 5, 150, 24);
  field->show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  QTest::mouseClick(field, Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([field] { return QApplication::focusWidget() == field; }));
  QTest::keyClicks(field, "abc");
  field->selectAll();
  press("Ctrl+X");
  EXPECT_EQ(field->text(), "");
  press("Ctrl+V");
  press("Shift+Ins");
  EXPECT_EQ(field->text(), "abcabc");
  press("Ctrl+Z");
  EXPECT_EQ(field->text(), "abc");
  field->selectAll();
  press("Shift+Del");
  EXPECT_EQ(field->text(), "");
  EXPECT_TRUE(runs.empty());
}

}  // namespace
