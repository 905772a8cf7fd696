/*
 * Drives the fixtures store window with synthetic Qt events and checks what it lists, previews and
 * drops. The fixture writes five one-box files, opens the store beside the main window, and offers
 * helpers that press a list row and release at a global point, which together make a drag. Results
 * are read from the store's drag path, its preview tree and the main XView's trunk count, which
 * rises by one when a drop lands there. Closing the window runs through posted messages, so the
 * Escape test calls processEvents and then pump_messages before it looks.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QWheelEvent>
#include <QListWidget>
#include <QPushButton>

#include "platform/qt/window_host.h"
#include "platform/window/message_queue.h"
#include "scene/tree/xtrunk.h"
#include "shell/goods/fixtures_store.h"
#include "shell/goods/goods_install.h"
#include "shell/goods/preview_pane.h"
#include "shell/main_frame.h"
#include "shell/main_view.h"
#include "shell/program_paths.h"
#include "shell/slots/frame_rect.h"
#include "shell/tool_window.h"
#include "tests/shell/two_boxes.h"
#include "xview/core/xview.h"

namespace {

using shell_test::TwoBoxes;

// One trunk holding one box, so a preview of the file has one child under its root and one drop
// adds one trunk.
const char* const kOneBox = "trunk,name=dropped\r\nbox,0,0,0,,,,,,,,,,300,300,300\r\n";

class FixturesStore : public TwoBoxes {
 protected:
  void SetUp() override {
    register_goods_windows();
    // The files must exist before Show, because the list is read when the store opens; a file
    // written later stays unlisted until a refresh.
    for (const char* name : {"05lamp.fig", "12desk.fig", "15chair.fig", "31shelf.fig", "box.fig"})
      temp.write(std::string("models/BIHIN/") + name, kOneBox);
    TwoBoxes::SetUp();
    view().tool_windows().Show(kSlotFixtures, 1);
    store = dynamic_cast<CDLG_BIHIN*>(view().tool_windows()[kSlotFixtures].window.get());
    // A slot holding another kind of window gives null here, and the fatal failure keeps the test
    // body from running.
    ASSERT_NE(store, nullptr);
    // Beside the main window, so that a release over the main window is not over the store.
    const IniRect main = frame_rect(frame());
    // The rectangle is left, top, right, bottom: a gap of 20 pixels, then a store 300 wide and 500
    // high.
    set_frame_rect(store->dialog(), {main.right + 20, 0, main.right + 320, 500});
    QApplication::processEvents();
  }
  // Group headers are items of the list too, so row numbers count them: row 0 is 05lamp, row 1 a
  // header, row 2 12desk.
  std::vector<std::string> listed() const {
    std::vector<std::string> out;
    for (int i = 0; i < store->list().count(); ++i) out.push_back(store->list().item(i)->text().toStdString());
    return out;
  }
  QPoint row_point(int row) const { return store->list().visualItemRect(store->list().item(row)).center(); }
  void press_row_at(QPoint viewport_point) {
    QWidget* viewport = store->list().viewport();
    QMouseEvent press(QEvent::MouseButtonPress, viewport_point, viewport->mapToGlobal(viewport_point), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &press);
  }
  // The list's viewport gets the release even when the point lies outside it, as Qt delivers it to
  // the widget that took the press. The local position may then be negative or beyond the
  // viewport.
  void release_at_global(QPoint global) {
    QWidget* viewport = store->list().viewport();
    QMouseEvent release(QEvent::MouseButtonRelease, viewport->mapFromGlobal(global), global, Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &release);
  }
  // point_over packs x and y into one LParam in the host's coordinates, so they are unpacked
  // before being mapped to the screen.
  QPoint global_over_box() {
    const platform::LParam p = point_over(1);
    return view().host()->mapToGlobal(QPoint(platform::point_x(p), platform::point_y(p)));
  }
  // Returns -1 when there is no tree at all, which keeps that case apart from 0, an emptied
  // preview.
  int preview_items() const { return store->preview().view().root ? store->preview().view().root->child_count() : -1; }

  // Borrowed: the tool window slot owns the store.
  CDLG_BIHIN* store = nullptr;
};

TEST_F(FixturesStore, ListsTheDataFoldersFixturesGroupedByTens) {
  EXPECT_EQ(store->dialog().windowTitle().toStdString(), "備品倉庫");
  EXPECT_EQ(store->base_folder(), xview().model_folder);
  // A header appears where the tens change, counting from 0. 05 gives 0 and needs none, 12 gives
  // 10 and gets one, 15 stays in that group, 31 gives 30. box.fig has no number, comes last and
  // falls under 0 again.
  EXPECT_EQ(listed(), (std::vector<std::string>{"05lamp.fig", "-----10-----", "12desk.fig", "15chair.fig", "-----30-----",
                                                "31shelf.fig", "-----0-----", "box.fig"}));
}

TEST_F(FixturesStore, APressOnAFilePreviewsItAndOnAHeaderOrBelowTheListStartsNoDrag) {
  press_row_at(row_point(2));
  EXPECT_EQ(store->drag_path(), store->base_folder() + "BIHIN\\12desk.fig");
  EXPECT_EQ(preview_items(), 1);
  // Ends the first drag over the store itself, before the next press.
  release_at_global(store->list().viewport()->mapToGlobal(row_point(2)));

  press_row_at(row_point(1));
  EXPECT_EQ(store->drag_path(), "");
  EXPECT_EQ(preview_items(), 0);
  // Fills the preview again, so that the press below the list has something to clear.
  press_row_at(row_point(0));
  ASSERT_EQ(preview_items(), 1);
  const QRect last = store->list().visualItemRect(store->list().item(store->list().count() - 1));
  press_row_at(QPoint(5, last.bottom() + 6));
  EXPECT_EQ(store->drag_path(), "");
  EXPECT_EQ(preview_items(), 0);
  // A row's own top edge is a boundary and matches no entry.
  EXPECT_EQ(store->PathAtY(store->list().visualItemRect(store->list().item(2)).top()), "");
}

TEST_F(FixturesStore, ADragOntoTheMainWindowPlacesTheFileAndElsewhereNothing) {
  const int before = xview().trunk_count;
  press_row_at(row_point(0));
  // A release over the list it came from is no drop.
  release_at_global(store->list().viewport()->mapToGlobal(row_point(0)));
  EXPECT_EQ(xview().trunk_count, before);
  // Over the store's own preview window: another XView, which is never sent a drop.
  const int preview_before = store->preview().view().trunk_count;
  press_row_at(row_point(0));
  release_at_global(store->preview().host().mapToGlobal(store->preview().host().rect().center()));
  EXPECT_EQ(store->preview().view().trunk_count, preview_before);
  EXPECT_EQ(xview().trunk_count, before);

  press_row_at(row_point(0));
  release_at_global(global_over_box());
  EXPECT_EQ(xview().trunk_count, before + 1);
}

// A tool window that keeps the file and point of every drop it is sent.
class DropTaker : public ToolWindow {
 public:
  using ToolWindow::ToolWindow;
  std::vector<std::pair<std::string, QPoint>> drops;

 protected:
  platform::LResult OnMessage(platform::Message m, platform::WParam w, platform::LParam l) override {
    if (m != JCOM_DROP_ITEM) return 0;
    // The message carries the path as a pointer in w, copied here while the message is handled,
    // and the packed point in l.
    drops.emplace_back(reinterpret_cast<const char*>(w), QPoint(platform::point_x(l), platform::point_y(l)));
    return 1;
  }
};

TEST_F(FixturesStore, ADragOntoAToolWindowHandsItTheFileAndThePoint) {
  ToolWindowContext context;
  context.frame = &frame();
  context.view = view().window();
  context.xview = &xview();
  DropTaker taker(context);
  const IniRect store_rect = frame_rect(store->dialog());
  // Clear of both the store and the main window, so the release point lies over the taker alone.
  set_frame_rect(taker.dialog(), {store_rect.right + 20, 0, store_rect.right + 220, 200});
  taker.dialog().show();
  QApplication::processEvents();
  const int before = xview().trunk_count;
  press_row_at(row_point(0));
  const QPoint at = taker.dialog().mapToGlobal(taker.dialog().rect().center());
  release_at_global(at);
  ASSERT_EQ(taker.drops.size(), 1u);
  EXPECT_EQ(taker.drops[0].first, store->base_folder() + "BIHIN\\05lamp.fig");
  // The point arrives in global coordinates, not in the taker's own.
  EXPECT_EQ(taker.drops[0].second, at);
  EXPECT_EQ(xview().trunk_count, before);
}

TEST_F(FixturesStore, RefreshRereadsTheFolderAndALoginMovesItToTheSharedFolder) {
  temp.write("models/BIHIN/20sofa.fig", kOneBox);
  EXPECT_EQ(store->list().count(), 8);
  store->refresh_button().click();
  // The new file brings a header for the twenties with it: 8 rows and 2 more.
  EXPECT_EQ(store->list().count(), 10);

  temp.write("shared/BIHIN/77rug.fig", kOneBox);
  view().shared_folder = stored_path(temp.path() / "shared", true);
  xview().user_name = "sato";
  // Folder and user name are both set before this call, which moves the store and rereads its list
  // without a click on refresh.
  view().RefreshDataPath(0);
  EXPECT_EQ(store->base_folder(), view().shared_folder);
  EXPECT_EQ(listed(), (std::vector<std::string>{"-----70-----", "77rug.fig"}));
}

TEST_F(FixturesStore, APressOnTheStoresOwnSurfaceGivesRefreshTheFocus) {
  QDialog& d = store->dialog();
  store->list().setFocus();
  ASSERT_EQ(d.focusWidget(), &store->list());
  // Three pixels in from the right edge and level with the button; the next check makes sure that
  // no child widget covers the spot.
  const QPoint surface(d.width() - 3, store->refresh_button().geometry().center().y());
  ASSERT_EQ(d.childAt(surface), nullptr);
  QMouseEvent press(QEvent::MouseButtonPress, surface, d.mapToGlobal(surface), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(&d, &press);
  EXPECT_EQ(d.focusWidget(), &store->refresh_button());
}

TEST_F(FixturesStore, EnterDoesNothingAndEscapeClosesTheStore) {
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(&store->dialog(), &enter);
  // Both queues are drained before the check, so a close that was merely posted would show as
  // well.
  QApplication::processEvents();
  platform::pump_messages();
  EXPECT_TRUE(view().tool_windows()[kSlotFixtures].open());
  EXPECT_EQ(store->list().count(), 8);
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(&store->dialog(), &escape);
  QApplication::processEvents();
  platform::pump_messages();
  EXPECT_FALSE(view().tool_windows()[kSlotFixtures].open());
}

TEST_F(FixturesStore, TheWheelAnywhereInTheStoreMovesThePreviewsCamera) {
  press_row_at(row_point(0));
  release_at_global(store->list().viewport()->mapToGlobal(row_point(0)));
  XView& preview = store->preview().view();
  const ScenePoint before = preview.projection->eye;
  const ScenePoint main_eye = xview().projection->eye;
  QDialog& d = store->dialog();
  // The top middle of the dialog, so the wheel event goes to the dialog and not to the preview
  // directly.
  const QPointF at(d.width() / 2.0, 2.0);
  QWheelEvent turn(at, d.mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                   false);
  QApplication::sendEvent(&d, &turn);
  // The camera may move some messages later, so up to 50 rounds are pumped, ending at the first
  // change of x.
  for (int i = 0; i < 50 && preview.projection->eye.x == before.x; ++i) {
    QApplication::processEvents();
    platform::pump_messages();
  }
  EXPECT_NE(preview.projection->eye.x, before.x);
  EXPECT_EQ(xview().projection->eye.x, main_eye.x);  // the main view's camera stays
}

}  // namespace
