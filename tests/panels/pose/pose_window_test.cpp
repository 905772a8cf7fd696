// The stage and pose window's widgets on the panels' fixture.
#include "panels/pose/pose_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <fstream>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QGroupBox>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>

#include "common/ini/inirw.h"
#include "common/media/mmtimer.h"
#include "scene/tree/xleaves.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/xtrunk.h"
#include "tests/panels/panel_fixture.h"

namespace {

// Drives the pose window against a small model: a cube trunk whose item 1 carries the pose flag is
// the view's selection when a test starts. Each test builds a CDLGPOSE on the shared context, then
// acts through the Qt widgets or through platform messages. Results are read back from the
// window's lists, the trunk's pose rows and the view's action groups. Rows put straight into the
// trunk reach the lists with JCOM_REFRESH_POSE, so that message has to follow the storing.
class PoseWindowTest : public panels_test::PanelTest {
 protected:
  PoseWindowTest() {
    context.view = owner.handle();
    context.xview = &view;
    context.close_request = 0x5603;
    trunk = cube(0, 0, 0, 1);
    trunk->item(1)->record().camera_flags = kFunctionPose;
    view.selection[0] = trunk->number;
  }
  // Widgets carry their control number as object name. The result is null when no child of type W
  // has that name, and the callers use it unchecked.
  template <typename W>
  W* control(CDLGPOSE& w, int id) {
    return w.dialog().findChild<W*>(QString::number(id));
  }
  ToolWindowContext context;
  XTrunk* trunk = nullptr;
};

TEST_F(PoseWindowTest, KeysRefreshAndTheUpperButtons) {
  Cinirw ini;
  ini.SetString("m_pose_soku_jikkou", "0", "pose-window");
  // The font size is held between 10 and 32: the stored 40 shows as 32 here, and the 5 typed
  // further down becomes 10.
  ini.SetString("mv_edit_fontsize", "40", "pose-window");
  CDLGPOSE w(context);
  w.ReadKeys(ini, "pose-window");
  EXPECT_EQ(w.dialog().windowTitle(), QStringLiteral("ポーズ＆ステージ"));
  EXPECT_FALSE(control<QCheckBox>(w, 1199)->isChecked());
  EXPECT_EQ(control<QLineEdit>(w, 1220)->text(), "32");
  EXPECT_EQ(control<QLineEdit>(w, 1151)->font().pixelSize(), 32);

  control<QLineEdit>(w, 1151)->setText(QStringLiteral("歩く:1"));
  control<QPushButton>(w, 1148)->click();
  ASSERT_EQ(trunk->pose_rows.count(), 1);
  EXPECT_EQ(trunk->pose_rows.at(0).name, panels_test::sj("歩く:1"));
  QListWidget* rows = control<QListWidget>(w, 1144);
  ASSERT_EQ(rows->count(), 1);
  EXPECT_EQ(rows->item(0)->text(), QStringLiteral(" 歩く:1"));
  EXPECT_TRUE(rows->item(0)->isSelected());
  ASSERT_EQ(control<QListWidget>(w, 1156)->count(), 1);

  w.dialog().show();
  // The layout settles while events are processed, so the heights can be compared only after the
  // show, the resize and processEvents.
  w.dialog().resize(300, 900);
  QApplication::processEvents();
  // The two parts share the client below the tabs in halves.
  EXPECT_EQ(control<QGroupBox>(w, 1246)->height(), control<QGroupBox>(w, 1245)->height());
  EXPECT_GT(control<QListWidget>(w, 1156)->height(), 100);

  control<QLineEdit>(w, 1220)->setText("5");
  control<QLineEdit>(w, 1220)->setFocus();
  // Enter goes straight to the number box. It must apply the size and must not close the dialog,
  // which the visibility check below confirms.
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(control<QLineEdit>(w, 1220), &enter);
  EXPECT_EQ(control<QLineEdit>(w, 1220)->text(), "10");
  EXPECT_TRUE(w.dialog().isVisible());

  Cinirw out;
  w.WriteKeys(out, "pose-window");
  // The starting values and defaults, 0 and 1, differ from the expected 10 and 0, so a key that
  // was not written cannot pass.
  int size = 0, immediate = 1;
  out.GetInt("mv_edit_fontsize", &size, "pose-window", 0);
  out.GetInt("m_pose_soku_jikkou", &immediate, "pose-window", 1);
  EXPECT_EQ(size, 10);
  EXPECT_EQ(immediate, 0);
}

TEST_F(PoseWindowTest, TheRefreshMessageFillsTheLists) {
  CDLGPOSE w(context);
  // The rows are stored after the window is built, so it takes the message to show them. "b" goes
  // in before "a", yet "a" must stand on the first line.
  trunk->StorePoseRow(0, 2, "b", 1, 0, 0);
  trunk->StorePoseRow(0, 2, "a", 1, 0, 0);
  platform::send_message(w.handle(), JCOM_REFRESH_POSE, 0, 0);
  QListWidget* stages = control<QListWidget>(w, 1156);
  ASSERT_EQ(stages->count(), 2);
  EXPECT_EQ(stages->item(0)->text(), " a");
}

// A left click on a line of the list, as the user makes it.
void click_line(QListWidget* list, int line) {
  // visualItemRect gives viewport coordinates, so both events go to the viewport and not to the
  // list itself.
  const QPointF at = list->visualItemRect(list->item(line)).center();
  const QPointF global = list->viewport()->mapToGlobal(at);
  QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(list->viewport(), &press);
  // The released button is named as the cause but is no longer among the buttons held down, hence
  // NoButton.
  QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(list->viewport(), &release);
}

TEST_F(PoseWindowTest, ClickingTheChosenLineAgainPlaysItAgain) {
  trunk->StorePoseRow(0, 2, "wave", 1, 0, 0);
  CDLGPOSE w(context);
  w.dialog().show();
  platform::send_message(w.handle(), JCOM_REFRESH_POSE, 0, 0);
  for (const int id : {1144, 1156}) {
    QListWidget* list = control<QListWidget>(w, id);
    ASSERT_EQ(list->count(), 1) << id;
    // The second click falls on a line that is already selected, so the selection does not change
    // and the replay must come from the click itself.
    for (int click = 0; click < 2; ++click) {
      // Emptying the groups before each click makes sure that those found afterwards were started
      // by that click.
      view.FreeActionGroups();
      click_line(list, 0);
      EXPECT_TRUE(list->item(0)->isSelected()) << id;
      EXPECT_FALSE(view.actions.groups.empty()) << id << " click " << click;
    }
  }
  // With two lines selected a click on one plays that one, once.
  QListWidget* rows = control<QListWidget>(w, 1144);
  view.FreeActionGroups();
  click_line(rows, 0);
  // The group count of a single played row is the measure for the click below; playing both
  // selected rows would give a different count.
  const std::size_t once = view.actions.groups.size();
  trunk->StorePoseRow(0, 2, "bow", 1, 0, 0);
  platform::send_message(w.handle(), JCOM_REFRESH_POSE, 0, 0);
  ASSERT_EQ(rows->count(), 2);
  rows->item(0)->setSelected(true);
  rows->item(1)->setSelected(true);
  // Freed after both lines are selected, so that nothing started by the selecting itself is
  // counted.
  view.FreeActionGroups();
  click_line(rows, 1);
  EXPECT_EQ(view.actions.groups.size(), once);
  EXPECT_FALSE(rows->item(0)->isSelected());

  control<QCheckBox>(w, 1199)->setChecked(false);
  view.FreeActionGroups();
  click_line(control<QListWidget>(w, 1144), 0);
  EXPECT_TRUE(view.actions.groups.empty()) << "without the immediate run a click only shows";
  // A negative slot means that no timer is held, while 0 is a valid one. The clicks above may have
  // left the playing timer running, and it must not outlast the test.
  if (view.timer_slot >= 0) mmtimer_stop(view.timer_slot);
}

TEST_F(PoseWindowTest, ADroppedModelLendsItsRowsToTheSelectedTrunk) {
  {
    // The inner block closes the stream, so the rows are on disk before the window reads them;
    // binary mode keeps the CR LF pairs as written.
    std::ofstream file(temp.path() / "rows.fig", std::ios::binary);
    file << "trunk,name=src\r\nbox,name=arm,camera=4\r\n"
            "pose3\t0\t1\t0\twave\tarm\t7\t0\t0\t0\t0\t0\t[p]\r\n";
  }
  CDLGPOSE w(context);
  // The message carries just a pointer to the characters, so the string is a named local that
  // lives through the call.
  const std::string missing = stored("missing.fig");
  platform::send_message(w.handle(), JCOM_DROP_ITEM, reinterpret_cast<platform::WParam>(missing.c_str()), 0);
  EXPECT_EQ(trunk->pose_rows.count(), 0);
  // Cleared between the two drops, so a nonzero value below comes from the drop that brought a
  // row.
  trunk->modified = 0;
  const std::string rows = stored("rows.fig");
  platform::send_message(w.handle(), JCOM_DROP_ITEM, reinterpret_cast<platform::WParam>(rows.c_str()), 0);
  ASSERT_EQ(trunk->pose_rows.count(), 1);
  EXPECT_NE(trunk->modified, 0);
  QListWidget* list = control<QListWidget>(w, 1144);
  ASSERT_EQ(list->count(), 1);
  EXPECT_EQ(list->item(0)->text(), " wave");
}

}  // namespace
