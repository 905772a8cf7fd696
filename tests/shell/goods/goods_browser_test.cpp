/*
 * Drives the goods browser, a window with a folder tree, a file list and a preview form, against a
 * temporary home folder. Choosing a folder in the tree fills the list, a press in the list loads
 * the preview, and a release over the main window drops the file into its model. The fixture
 * points HOME at the temporary folder before the main window is set up, and open() shows the
 * browser to the right of that window. Tests of kept settings close the slot first, because the
 * values are looked up in the settings file after the close.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QTest>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/input_state.h"
#include "platform/prompts.h"
#include "platform/qt/window_host.h"
#include "platform/qt/work_area.h"
#include "platform/text_codec.h"
#include "platform/window/message_queue.h"
#include "scene/bridge/cbusmdl.h"
#include "scene/tree/xtrunk.h"
#include "shell/goods/goods_browser.h"
#include "shell/goods/goods_install.h"
#include "shell/goods/goods_list.h"
#include "shell/goods/goods_tree.h"
#include "shell/goods/preview_form.h"
#include "shell/goods/preview_pane.h"
#include "shell/main_frame.h"
#include "shell/main_view.h"
#include "shell/program_paths.h"
#include "shell/slots/frame_rect.h"
#include "tests/shell/shell_fixture.h"
#include "tests/shell/two_boxes.h"
#include "xview/core/xview.h"

namespace {

using shell_test::TwoBoxes;

// One trunk with count boxes of size 10 set 20 apart along x: a count of 3 puts them at 0, 20 and
// 40. Each box adds one to the preview's loaded_item_count, so the count can be set above or below
// the read limit.
std::string ManyBoxes(int count) {
  std::string text = "trunk,name=many\r\n";
  for (int i = 0; i < count; ++i) text += "box," + std::to_string(i * 20) + ",0,0,,,,,,,,,,10,10,10\r\n";
  return text;
}

class GoodsBrowser : public TwoBoxes {
 protected:
  void SetUp() override {
    register_goods_windows();
    home = temp.path() / "home";
    // The tree's desktop item shows this folder, so it has to exist before a browser opens.
    std::filesystem::create_directories(home / "Desktop");
    const char* old = std::getenv("HOME");
    // Copied at once, because the setenv below may invalidate the pointer that getenv returned.
    old_home = old ? old : "";
    setenv("HOME", home.c_str(), 1);
    // Runs after HOME is changed, so whatever the base set-up opens already sees the temporary
    // home.
    TwoBoxes::SetUp();
  }
  void TearDown() override {
    // Closes the browser while HOME still names the temporary folder; only then is the old value
    // put back.
    view().tool_windows().Show(kSlotGoods, 0);
    setenv("HOME", old_home.c_str(), 1);
  }
  // Works on a closed slot and on one that is already open, as after the menu command. The slot
  // owns the window, so a test that closes it calls open() again for a new reference instead of
  // keeping the old one.
  CBuppin& open() {
    view().tool_windows().Show(kSlotGoods, 1);
    auto* browser = dynamic_cast<CBuppin*>(view().tool_windows()[kSlotGoods].window.get());
    EXPECT_NE(browser, nullptr);
    const IniRect main = frame_rect(frame());
    // 600 wide and 500 high, clear of the main window, so that a release over a box there is not
    // over the browser.
    set_frame_rect(browser->dialog(), {main.right + 20, 0, main.right + 620, 500});
    QApplication::processEvents();
    return *browser;
  }
  // Takes the names in the order shown, so one comparison checks both the filter and the sorting.
  std::vector<std::string> listed(const CBuppin& b) const {
    std::vector<std::string> out;
    for (int i = 0; i < b.list().topLevelItemCount(); ++i) out.push_back(b.list().topLevelItem(i)->text(0).toStdString());
    return out;
  }
  // The tree's folder paths end in a slash, and comparisons with PathOf and current_folder need
  // it.
  std::string folder_path(const std::filesystem::path& p) const { return p.string() + "/"; }

  std::filesystem::path home;
  std::string old_home;
};

TEST_F(GoodsBrowser, OpensAtAFolderTwoLevelsBelowHomeAndKeepsItAsTheLastFolder) {
  temp.write("home/shop/racks/a.fig", "trunk\r\n");
  // Not a goods file, so the list below must leave it out.
  temp.write("home/shop/racks/notes.txt", "x");
  CBuppin& b = open();
  EXPECT_EQ(b.dialog().windowTitle().toStdString(), "物品");
  const std::string racks = folder_path(home / "shop" / "racks");
  ASSERT_TRUE(b.tree().OpenAtPath(racks));
  EXPECT_EQ(Cselebtree::PathOf(b.tree().currentItem()), racks);
  // Opening a path also expands the folders above it.
  EXPECT_TRUE(b.tree().currentItem()->parent()->isExpanded());
  EXPECT_EQ(b.tree().current_folder(), racks);
  EXPECT_EQ(listed(b), (std::vector<std::string>{"a.fig"}));
  EXPECT_FALSE(b.tree().OpenAtPath(folder_path(home / "shop" / "none")));

  view().tool_windows().Show(kSlotGoods, 0);
  const std::string text = settings_text();
  // Heading, key and value are searched for as one string, so the key has to come first in its own
  // section.
  EXPECT_NE(text.find("[Cselectframe]\r\nm_last_folder=" + racks + "\r\n"), std::string::npos) << text;

  CBuppin& again = open();
  EXPECT_EQ(again.tree().current_folder(), racks);
  // A reopened browser returns to the last folder but lists nothing until the open-last button is
  // clicked.
  EXPECT_EQ(again.list().topLevelItemCount(), 0);
  again.preview().open_last_button().click();
  EXPECT_EQ(listed(again), (std::vector<std::string>{"a.fig"}));
}

TEST_F(GoodsBrowser, TheListShowsGoodsFilesWithSizesAttributesAndSortsByTheClickedColumn) {
  temp.write("home/g/a.fig", "");
  temp.write("home/g/b.FIG", std::string(1024, 'x'));
  // The filter ignores case and accepts an extension that starts with fig, so c.figa stays;
  // e.fig.bak goes, because its last extension is bak.
  temp.write("home/g/c.figa", std::string(10, 'x'));
  temp.write("home/g/d.txt", "x");
  temp.write("home/g/e.fig.bak", "x");
  // With no write permission left, the file must show R in the attribute column.
  std::filesystem::permissions(home / "g" / "c.figa", std::filesystem::perms::owner_read);
  CBuppin& b = open();
  // Fills the list directly, without going through the tree.
  b.list().ShowFolder(home / "g");
  EXPECT_EQ(listed(b), (std::vector<std::string>{"a.fig", "b.FIG", "c.figa"}));
  EXPECT_EQ(b.list().headerItem()->text(1).toStdString(), "サイズ");
  EXPECT_EQ(b.list().columnWidth(0), 150);
  EXPECT_EQ(b.list().topLevelItem(0)->text(1).toStdString(), "0KB");
  // Exactly 1024 bytes show as 2KB, not 1KB, while an empty file stays at 0KB.
  EXPECT_EQ(b.list().topLevelItem(1)->text(1).toStdString(), "2KB");
  EXPECT_EQ(b.list().topLevelItem(1)->text(2).toStdString(), "FIG ファイル");
  EXPECT_EQ(b.list().topLevelItem(2)->text(4).toStdString(), "R");
  EXPECT_EQ(b.list().topLevelItem(0)->text(4).toStdString(), "");

  // Emitting the signal stands in for a click on the header. The first click on the size column
  // sorts upwards, 0, 10, 1024 bytes; the second turns the order round; a click on another column
  // starts upwards again.
  emit b.list().header()->sectionClicked(1);
  EXPECT_EQ(listed(b), (std::vector<std::string>{"a.fig", "c.figa", "b.FIG"}));
  emit b.list().header()->sectionClicked(1);
  EXPECT_EQ(listed(b), (std::vector<std::string>{"b.FIG", "c.figa", "a.fig"}));
  emit b.list().header()->sectionClicked(0);
  EXPECT_EQ(listed(b), (std::vector<std::string>{"a.fig", "b.FIG", "c.figa"}));
}

TEST_F(GoodsBrowser, ThePreviewReadsNoMoreThanItsLimitAndKeepsTheLimit) {
  const std::string many = stored_path(temp.write("home/many.fig", ManyBoxes(300)));
  CBuppin& b = open();
  EXPECT_EQ(b.preview().read_limit(), 100);
  b.preview().ShowFile(many);
  // The file holds 300 boxes, and reading stops at the limit of 100.
  EXPECT_EQ(b.preview().preview().view().loaded_item_count, 100);

  // Typed, then the box loses the focus.
  b.preview().limit_box().setText("-5");
  emit b.preview().limit_box().editingFinished();
  // A negative entry is stored as -1, which means no limit: the next ShowFile reads all 300 boxes.
  // The text box is rewritten to match.
  EXPECT_EQ(b.preview().read_limit(), -1);
  EXPECT_EQ(b.preview().limit_box().text().toStdString(), "-1");
  b.preview().ShowFile(many);
  EXPECT_EQ(b.preview().preview().view().loaded_item_count, 300);

  // The expected prompt is set up before the call that raises it. Its texts are in code page 932,
  // hence the conversion from this file's UTF-8.
  prompts.expect(platform::utf8_to_cp932("物品"), platform::utf8_to_cp932("整数"), 1);
  b.preview().limit_box().setText("ten");
  // Text that is no number raises the prompt and returns false; the old limit stays and is written
  // back into the box.
  EXPECT_FALSE(b.preview().ReadLimitFromBox());
  EXPECT_EQ(b.preview().read_limit(), -1);
  EXPECT_EQ(b.preview().limit_box().text().toStdString(), "-1");

  view().tool_windows().Show(kSlotGoods, 0);
  const std::string text = settings_text();
  EXPECT_NE(text.find("[CselebXview]\r\nm_xview_read_limit=-1\r\n"), std::string::npos) << text;
  EXPECT_EQ(open().preview().read_limit(), -1);
}

TEST_F(GoodsBrowser, TheTreeColumnWidthIsKeptInTheSlotsSection) {
  CBuppin& b = open();
  EXPECT_EQ(b.outer_splitter().sizes().value(0), b.first_column_width());
  const int total = b.outer_splitter().sizes().value(0) + b.outer_splitter().sizes().value(1);
  // The two sizes add up to the present total, so the splitter can take 150 as given without
  // rescaling it.
  b.outer_splitter().setSizes({150, total - 150});
  view().tool_windows().Show(kSlotGoods, 0);
  const std::string text = settings_text();
  const auto section = text.find("[select-buppin-window]");
  ASSERT_NE(section, std::string::npos) << text;
  // Searching from the section's heading on keeps an equal key in an earlier section from passing
  // the test.
  EXPECT_NE(text.find("splitter_cw=150\r\n", section), std::string::npos) << text;
  EXPECT_EQ(open().outer_splitter().sizes().value(0), 150);
}

TEST_F(GoodsBrowser, TheBrowsersPanesFollowItsSizeAndThePreviewKeepsItsMargins) {
  CBuppin& b = open();
  PreviewPane& pane = b.preview().preview();
  // One width below and one above the 600 that open() gives, so the panes have to shrink and then
  // grow.
  for (const int width : {500, 800}) {
    set_frame_rect(b.dialog(), {frame_rect(b.dialog()).left, 0, frame_rect(b.dialog()).left + width, 600});
    QApplication::processEvents();
    EXPECT_EQ(b.outer_splitter().width(), b.dialog().width());
    EXPECT_EQ(b.outer_splitter().height(), b.dialog().height());
    // These two checks keep the expected width and height below positive.
    ASSERT_GT(pane.width(), 10);
    ASSERT_GT(pane.height(), 23);
    // The rectangle is x, y, width, height, so the margins are 5 left, 18 top, 5 right and 5
    // bottom: a pane of 210 by 223 leaves a view of 200 by 200.
    EXPECT_EQ(platform::window_rect(pane.view().main_window),
              (platform::WindowRect{5, 18, pane.width() - 10, pane.height() - 23}));
  }
}

TEST_F(GoodsBrowser, EscapeAsksTheViewToCloseTheWindow) {
  CBuppin& b = open();
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(&b.dialog(), &escape);
  // sendEvent has returned, but the request to close is still waiting in the queue; it takes
  // effect once the messages are pumped.
  EXPECT_TRUE(view().tool_windows()[kSlotGoods].open()) << "the window does not close itself";
  QApplication::processEvents();
  platform::pump_messages();
  EXPECT_FALSE(view().tool_windows()[kSlotGoods].open());
}

TEST_F(GoodsBrowser, ThePreviewLooksAlongTheDiagonalFromOneAndAHalfModelSizes) {
  const std::string box = stored_path(temp.write("home/box.fig", "trunk\r\nbox,0,0,0,,,,,,,,,,1000,1000,1000\r\n"));
  CBuppin& b = open();
  b.preview().ShowFile(box);
  XView& preview = b.preview().preview().view();
  const ScenePoint eye = preview.projection->eye, at = preview.projection->look_at;
  const double dx = eye.x - at.x, dy = eye.y - at.y, dz = eye.z - at.z;
  EXPECT_GT(dx, 0);
  // The eye stands off from the look-at point by (d, -d, d), the same distance along each axis.
  // The tolerance is relative to d, since d grows with the model.
  EXPECT_NEAR(dy, -dx, 1e-6 * std::abs(dx));
  EXPECT_NEAR(dz, dx, 1e-6 * std::abs(dx));
  // Fitted at once: the whole model shows and fills most of the preview.
  ASSERT_NE(preview.bridge, nullptr);
  const CBusMDL& model = *preview.bridge;
  ASSERT_GT(model.m_extentRadius, 0);
  EXPECT_GT(shell_test::expect_box_inside_view(preview, "preview"), 0.8);
  // The camera looks at the centre of the model's extent, not at the origin.
  EXPECT_NEAR(at.x, model.m_extentCentre[0], 1e-6);
  EXPECT_NEAR(at.y, model.m_extentCentre[1], 1e-6);
  EXPECT_NEAR(at.z, model.m_extentCentre[2], 1e-6);
  EXPECT_EQ(preview.loaded_item_count, 1);

  b.preview().ShowFile(stored_path(home / "missing.fig"));
  // A file that cannot be read empties the tree of the same preview view, so the old model does
  // not stay on show.
  EXPECT_EQ(preview.root->child_count(), 0);
}

TEST_F(GoodsBrowser, TheHandleDragsThePreviewedFileOntoTheMainWindowOnly) {
  const std::string part = stored_path(temp.write("home/part.fig", "trunk,name=part\r\nbox,0,0,0,,,,,,,,,,300,300,300\r\n"));
  CBuppin& b = open();
  b.preview().ShowFile(part);
  const int before = xview().trunk_count;
  CselebXview& form = b.preview();
  // Presses at (4, 4), a spot of the form itself that serves as the drag handle, and releases at
  // the given global point. Both events go to the form, as they would while it holds the mouse.
  auto drag_to = [&form](QPoint global) {
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(4, 4), form.mapToGlobal(QPointF(4, 4)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&form, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, form.mapFromGlobal(QPointF(global)), QPointF(global),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&form, &release);
  };
  // Over the browser's own list the release places nothing.
  drag_to(b.list().viewport()->mapToGlobal(QPoint(20, 20)));
  EXPECT_EQ(xview().trunk_count, before);
  const platform::LParam p = point_over(1);
  drag_to(view().host()->mapToGlobal(QPoint(platform::point_x(p), platform::point_y(p))));
  EXPECT_EQ(xview().trunk_count, before + 1);
}

// With Alt the dragged file becomes the model: a modified model goes only
// after the open's save question, and Cancel or a failed save keeps it.
TEST_F(GoodsBrowser, WithAltTheDraggedFileReplacesAModifiedModelOnlyAfterTheQuestion) {
  const std::string kobu = platform::utf8_to_cp932("ＫＯＢＵ");
  const std::string question = platform::utf8_to_cp932("データ変更箇所があります。開く前に変更箇所を保存しますか？");
  const std::string part =
      stored_path(temp.write("home/part.fig", "trunk,name=part\r\nbox,0,0,0,,,,,,,,,,300,300,300\r\n"));
  CBuppin& b = open();
  b.preview().ShowFile(part);
  CselebXview& form = b.preview();
  const platform::LParam p = point_over(1);
  const QPoint over_box = view().host()->mapToGlobal(QPoint(platform::point_x(p), platform::point_y(p)));
  // Alt goes down between press and release, both in the key state and in the release's modifiers,
  // and comes up afterwards so that the next drag starts without it.
  auto drag_with_alt = [&] {
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(4, 4), form.mapToGlobal(QPointF(4, 4)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&form, &press);
    platform::set_key_down(platform::kVkMenu, true);
    QMouseEvent release(QEvent::MouseButtonRelease, form.mapFromGlobal(QPointF(over_box)), QPointF(over_box),
                        Qt::LeftButton, Qt::NoButton, Qt::AltModifier);
    QApplication::sendEvent(&form, &release);
    platform::set_key_down(platform::kVkMenu, false);
  };
  // The model counts as kept when it has its old file name and also still has its modified mark; a
  // name check alone would miss a lost mark.
  const auto kept = [&] {
    return std::string(xview().model_file_name) == "two_boxes.fig" && view().HasModifiedRefers();
  };
  // Without a modified trunk there would be no question to answer.
  xview().MarkModified(xview().GetTrunk(1));
  prompts.expect(kobu, question, platform::kIdCancel);
  drag_with_alt();
  EXPECT_TRUE(kept()) << "Cancel";
  xview().GetTrunk(1)->lock_holder = "tanaka";  // its file cannot be written over
  // Yes starts a save, the locked trunk makes it fail, and the second prompt reports that. The two
  // prompts are expected in this order.
  prompts.expect(kobu, question, platform::kIdYes)
      .expect(platform::utf8_to_cp932("書き出し失敗"), "", platform::kIdOk);
  drag_with_alt();
  EXPECT_TRUE(kept()) << "a failed save";
  xview().GetTrunk(1)->lock_holder.clear();
  // With the lock gone, No skips the save and lets the dragged file take the model's place.
  prompts.expect(kobu, question, platform::kIdNo);
  drag_with_alt();
  EXPECT_STREQ(xview().model_file_name, "part.fig");
  EXPECT_FALSE(view().HasModifiedRefers());
}

TEST_F(GoodsBrowser, AReleaseOverTheMainWindowDropsTheFileLastPressedInTheList) {
  temp.write("home/g/part.fig", "trunk,name=part\r\nbox,0,0,0,,,,,,,,,,300,300,300\r\n");
  CBuppin& b = open();
  b.list().ShowFolder(home / "g");
  QWidget* viewport = b.list().viewport();
  const platform::LParam p = point_over(1);
  const QPoint over_box = view().host()->mapToGlobal(QPoint(platform::point_x(p), platform::point_y(p)));
  // Presses at the given point of the list and releases over the box in the main window, whatever
  // was pressed.
  auto press_release = [viewport, over_box](QPoint at) {
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), viewport->mapToGlobal(QPointF(at)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, viewport->mapFromGlobal(QPointF(over_box)), QPointF(over_box),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &release);
  };
  // Near the bottom of the viewport, under the single row; the check after it makes sure that no
  // item is there.
  const QPoint empty(5, viewport->height() - 5);
  ASSERT_EQ(b.list().itemAt(empty), nullptr);
  const int before = xview().trunk_count;
  press_release(empty);
  EXPECT_EQ(xview().trunk_count, before) << "no file pressed yet";
  press_release(b.list().visualItemRect(b.list().topLevelItem(0)).center());
  EXPECT_EQ(xview().trunk_count, before + 1);
  EXPECT_EQ(b.preview().preview().view().loaded_item_count, 1) << "the press previews the file";
  // A press on empty space does not forget the last pressed file, so the same file drops a second
  // time. The fixtures store differs: there such a press clears the drag path.
  press_release(empty);
  EXPECT_EQ(xview().trunk_count, before + 2);
}

// Alt+V opens the view menu and its release goes to the menu, which the
// 3D window never hears of; the menu's goods command then opens the
// browser, and a plain drag from it places the file.
TEST_F(GoodsBrowser, AfterAMenuOpenedWithAltAPlainDragPlacesTheFile) {
  temp.write("home/g/part.fig", "trunk,name=part\r\nbox,0,0,0,,,,,,,,,,300,300,300\r\n");
  frame().activateWindow();
  // Keys reach the menus only in the active window, and activation comes from the window system
  // after a delay.
  ASSERT_TRUE(QTest::qWaitForWindowActive(frame().windowHandle()));
  view().host()->setFocus();
  // The keys are sent to the window and not to a widget, so Qt routes them to shortcuts and open
  // popups as it does real ones.
  QWindow* window = frame().windowHandle();
  QTest::keyPress(window, Qt::Key_Alt);
  ASSERT_TRUE(platform::key_down(platform::kVkMenu)) << "the 3D window saw Alt go down";
  QTest::keyPress(window, Qt::Key_V, Qt::AltModifier);
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_NE(menu, nullptr) << "Alt+V opens the view menu";
  QTest::keyRelease(window, Qt::Key_V, Qt::AltModifier);  // V, then Alt
  EXPECT_FALSE(platform::key_down(platform::kVkMenu));
  // Steps down to the goods command by its text, so its place in the menu may change. The limit of
  // 20 ends the loop when the command is missing, and the checks after it then fail.
  for (int i = 0; i < 20 && menu->activeAction() != nullptr && menu->activeAction()->text() != "物品選択"; ++i)
    QTest::keyClick(window, Qt::Key_Down);
  ASSERT_NE(menu->activeAction(), nullptr);
  ASSERT_EQ(menu->activeAction()->text().toStdString(), "物品選択");
  QTest::keyClick(window, Qt::Key_Return);
  // The command opens the browser by way of posted messages, so both queues run before the slot is
  // checked.
  QApplication::processEvents();
  platform::pump_messages();
  ASSERT_TRUE(view().tool_windows()[kSlotGoods].open());

  xview().MarkModified(xview().GetTrunk(1));  // an open would ask to save first
  CBuppin& b = open();
  b.list().ShowFolder(home / "g");
  QWidget* viewport = b.list().viewport();
  const QPoint row = b.list().visualItemRect(b.list().topLevelItem(0)).center();
  const platform::LParam p = point_over(1);
  const QPoint over_box = view().host()->mapToGlobal(QPoint(platform::point_x(p), platform::point_y(p)));
  const int before = xview().trunk_count;
  QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, row);
  QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, viewport->mapFromGlobal(over_box));
  EXPECT_EQ(xview().trunk_count, before + 1);
  // The old name shows that the file was placed in the model and did not replace it.
  EXPECT_STREQ(xview().model_file_name, "two_boxes.fig");
}

// What the release carried decides, whatever key state the 3D window last
// saw: a stale Alt neither opens the file nor asks to save.
TEST_F(GoodsBrowser, TheKeysOfTheReleaseDecideHowTheFileIsDropped) {
  const std::string part = stored_path(temp.write("home/part.fig", "trunk,name=part\r\nbox,0,0,0,,,,,,,,,,300,300,300\r\n"));
  CBuppin& b = open();
  b.preview().ShowFile(part);
  CselebXview& form = b.preview();
  const platform::LParam p = point_over(1);
  const QPoint over_box = view().host()->mapToGlobal(QPoint(platform::point_x(p), platform::point_y(p)));
  xview().MarkModified(xview().GetTrunk(1));
  const int before = xview().trunk_count;
  // Leaves Alt down in the recorded key state, while the release below carries no modifier.
  platform::set_key_down(platform::kVkMenu, true);
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(4, 4), form.mapToGlobal(QPointF(4, 4)), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&form, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, form.mapFromGlobal(QPointF(over_box)), QPointF(over_box),
                      Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(&form, &release);
  EXPECT_EQ(xview().trunk_count, before + 1);
  EXPECT_STREQ(xview().model_file_name, "two_boxes.fig");
  // The drop also brings the recorded key state into line with the release.
  EXPECT_FALSE(platform::key_down(platform::kVkMenu));
}

// The width the folder names or the settings ask is cut to the work area;
// the tree scrolls to the rest of a long name, and the window may be made
// as narrow as it may without one.
TEST_F(GoodsBrowser, ALongFolderNameOrAWideStoredColumnKeepsTheWindowOnTheWorkArea) {
  // Measured while the folder names are still short, as the width to compare with once the long
  // name exists. The browser is then closed so that the next one reads the new folder.
  const int least_width = open().dialog().minimumSizeHint().width();
  view().tool_windows().Show(kSlotGoods, 0);
  std::filesystem::create_directories(home / "Desktop" / std::string(200, 'n'));
  const QPoint centre = frame().frameGeometry().center();
  // The work area is taken from the screen that holds the middle of the main window.
  const platform::WindowRect area = platform::qt::work_area_at(centre.x(), centre.y());
  ASSERT_GT(area.width, 0);
  // Checks the width the window asks for, the least it allows, the one it has, and the tree
  // column's share of it. The trace adds the given label to a failure message.
  const auto fits = [&](CBuppin& b, const char* when) {
    SCOPED_TRACE(when);
    QApplication::processEvents();
    EXPECT_LE(b.dialog().minimumSizeHint().width(), area.width);
    EXPECT_LE(b.dialog().minimumWidth(), area.width);
    EXPECT_LE(b.dialog().frameGeometry().width(), area.width);
    EXPECT_LE(b.outer_splitter().sizes().value(0), area.width);
  };
  CBuppin& b = open();
  // The cast is needed because QTreeView makes sizeHintForColumn protected, while
  // QAbstractItemView has it public; the call still reaches the tree's own version.
  ASSERT_GT(static_cast<const QAbstractItemView&>(b.tree()).sizeHintForColumn(0), area.width) << "the name is wider than the screen";
  // Placed as the slot places it: as wide as the window may become.
  set_frame_rect(b.dialog(), {area.x, area.y, area.x + 200, area.y + 400});
  fits(b, "first opened");
  // A scroll range above 0 means the column is wider than the tree's viewport.
  EXPECT_GT(b.tree().horizontalScrollBar()->maximum(), 0) << "the rest of the name is scrolled to";
  // The long name must not raise the least width at all, not merely keep it within the screen.
  EXPECT_EQ(b.dialog().minimumSizeHint().width(), least_width);
  // Without this, the width of 400 set next could be refused for a reason that has nothing to do
  // with the long name.
  ASSERT_LT(least_width, 400);
  set_frame_rect(b.dialog(), {area.x, area.y, area.x + 400, area.y + 400});
  QApplication::processEvents();
  EXPECT_EQ(b.dialog().frameGeometry().width(), 400);
  EXPECT_GT(b.list().width(), 0);

  view().tool_windows().Show(kSlotGoods, 0);
  std::string text = settings_text();
  const std::size_t kept = text.find("splitter_cw=");
  ASSERT_NE(kept, std::string::npos) << text;
  // Replaces the text from the key up to the carriage return, so the line ending stays:
  // splitter_cw=150 is 15 characters, exchanged for 16.
  text.replace(kept, text.find('\r', kept) - kept, "splitter_cw=5000");
  // Binary mode leaves the line endings as they are. The unnamed stream closes at the end of the
  // statement, so the file is complete before Show reads it.
  std::ofstream(settings_file(), std::ios::binary) << text;
  // Show is called directly, because open() would first set a width of 600 and hide the one that
  // the stored column asks for.
  view().tool_windows().Show(kSlotGoods, 1);
  fits(*dynamic_cast<CBuppin*>(view().tool_windows()[kSlotGoods].window.get()), "a stored column of 5000");
}

TEST_F(GoodsBrowser, ADoubleClickPutsTheFileOnTheClipboardForThePasteCommand) {
  temp.write("home/g/part.fig", "trunk,name=pasted\r\nbox,0,0,0,,,,,,,,,,300,300,300\r\n");
  CBuppin& b = open();
  b.list().ShowFolder(home / "g");
  QWidget* viewport = b.list().viewport();
  const QPoint row = b.list().visualItemRect(b.list().topLevelItem(0)).center();
  QMouseEvent twice(QEvent::MouseButtonDblClick, QPointF(row), viewport->mapToGlobal(QPointF(row)), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &twice);
  const int before = xview().trunk_count;
  // The paste command is handed straight to the main view and finds the file that the double click
  // put on the clipboard.
  xview().HandleViewMessage(xview().main_window, JCOM_PASTE, 0, 0);
  EXPECT_EQ(xview().trunk_count, before + 1);
  EXPECT_FALSE(CListCtrlView::CopyFileToClipboard(stored_path(home / "g")));  // a folder is no model file
}

TEST_F(GoodsBrowser, TheTreeHoldsFoldersOnlyWithoutHiddenOnesAndFillsABranchOnce) {
  temp.write("home/top/sub/x.fig", "trunk\r\n");
  temp.write("home/top/.hidden/y.fig", "trunk\r\n");
  temp.write("home/top/file.fig", "trunk\r\n");
  temp.write("home/Desktop/work/z.fig", "trunk\r\n");
  CBuppin& b = open();
  QTreeWidgetItem* desktop = b.tree().topLevelItem(0);
  ASSERT_EQ(b.tree().topLevelItemCount(), 1);
  // The desktop's children come in a fixed order: the home folder, the computer, then the folders
  // on the desktop. The computer is no folder itself, so its path is empty, and the root is its
  // first child.
  ASSERT_EQ(desktop->childCount(), 3);
  EXPECT_EQ(Cselebtree::PathOf(desktop->child(0)), folder_path(home));
  EXPECT_EQ(desktop->child(1)->text(0).toStdString(), "コンピューター");
  EXPECT_EQ(Cselebtree::PathOf(desktop->child(1)), "");
  EXPECT_EQ(Cselebtree::PathOf(desktop->child(1)->child(0)), "/");
  EXPECT_EQ(Cselebtree::PathOf(desktop->child(2)), folder_path(home / "Desktop" / "work"));
  ASSERT_TRUE(b.tree().OpenAtPath(folder_path(home / "top")));
  QTreeWidgetItem* top = b.tree().currentItem();
  // Just sub is left: the hidden folder and the file do not appear in the tree.
  ASSERT_EQ(top->childCount(), 1);
  EXPECT_EQ(top->child(0)->text(0).toStdString(), "sub");
  // sub holds a file but no folder, so it gets no expand mark, whereas top, with a folder inside,
  // does.
  EXPECT_EQ(top->child(0)->childIndicatorPolicy(), QTreeWidgetItem::DontShowIndicator);
  EXPECT_EQ(top->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
  temp.write("home/top/later/w.fig", "trunk\r\n");
  // The branch was filled when it was first opened, so expanding it again does not pick up the
  // folder made since.
  b.tree().ExpandItem(top);
  EXPECT_EQ(top->childCount(), 1);
  EXPECT_EQ(listed(b), (std::vector<std::string>{"file.fig"}));

  // The desktop item shows the desktop folder itself.
  temp.write("home/Desktop/on_desk.fig", "trunk\r\n");
  // Making an item current is enough to list its folder; no click is needed.
  b.tree().setCurrentItem(desktop);
  EXPECT_EQ(b.tree().current_folder(), folder_path(home / "Desktop"));
  EXPECT_EQ(listed(b), (std::vector<std::string>{"on_desk.fig"}));
}

}  // namespace

namespace {

// Counts pixels with a grey value above 20 out of 255, so a black or nearly black background
// counts as unlit and what remains is the drawn model.
int LitPixels(const QImage& picture) {
  int lit = 0;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x)
      if (qGray(picture.pixel(x, y)) > 20) ++lit;
  return lit;
}

TEST_F(GoodsBrowser, ThePreviewWindowDrawsThePreviewedModel) {
  CBuppin& b = open();
  PreviewPane& pane = b.preview().preview();
  b.preview().ShowFile(sample("block.fig"));
  // Lets the preview paint before its picture is read.
  QApplication::processEvents();
  EXPECT_GT(LitPixels(pane.host().picture()), 100);
  b.preview().ShowFile(stored_path(home / "missing.fig"));
  QApplication::processEvents();
  // An emptied preview must be repainted too, with nothing left of the earlier model.
  EXPECT_EQ(LitPixels(pane.host().picture()), 0);
}

}  // namespace
