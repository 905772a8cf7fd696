// The structure tree window offscreen on a view of nested boxes: labels,
// refresh modes, drops, the popup and the print form's file.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QImage>
#include <QMenu>
#include <QMouseEvent>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QTimer>
#include <QPushButton>
#include <QTreeWidget>

#include <fstream>
#include <sstream>

#include "panels/tree/print_form.h"
#include "panels/tree/tree_nodes.h"
#include "panels/tree/tree_popup.h"
#include "panels/tree/tree_window.h"
#include "common/text/heap_string.h"
#include "platform/files.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/xtrunk.h"
#include "tests/panels/panel_fixture.h"
#include "xview/core/xview.h"

namespace {

using panels_test::sj;
namespace popup = tree::popup;

// The model is a > a1 > a2 with b beside a, both below the root. Floors are set on a, a1 and b but
// not on a2, which gives an empty label and an empty table cell to test.
class TreeWindowTest : public panels_test::PanelTest {
 protected:
  TreeWindowTest() {
    context.view = owner.handle();
    context.xview = &view;
    context.close_request = 0x5605;
    a = named_cube(nullptr, "a", "1F");
    a1 = named_cube(a, "a1", "1F");
    a2 = named_cube(a1, "a2");
    b = named_cube(nullptr, "b", "2F");
  }
  // The window is shown first so that its rows get real positions, then mode 2 loads the keys and
  // builds the nodes. Before that the trunks have no nodes to ask for.
  std::unique_ptr<Ctree> open() {
    // The window calls this function whenever it wants the view's key list made anew. Here the
    // list doesn't depend on the trunk passed.
    auto window = std::make_unique<Ctree>(context, [this](XTrunk*) { attribute_keys(); });
    window->dialog().show();
    refresh(*window, nullptr, 2);
    return window;
  }
  // Goes through the window's message handler, the way a sender elsewhere would, with the trunk in
  // the first value and the mode in the second.
  void refresh(Ctree& window, XTrunk* trunk, int mode) {
    platform::send_message(window.handle(), JCOM_REFRESH_TREE, reinterpret_cast<platform::WParam>(trunk), mode);
  }
  // A rebuild may replace the nodes, so tests ask again after each refresh and don't keep the
  // pointer.
  static QTreeWidgetItem* node(XTrunk* trunk) { return static_cast<QTreeWidgetItem*>(trunk->tree_handle); }
  static std::string text(QTreeWidgetItem* item) { return item->text(0).toStdString(); }
  // Scrolling comes first: it opens folded parents and moves the rows, and the rectangle is given
  // in the coordinates of the visible part.
  QPoint centre(Ctree& window, XTrunk* trunk) {
    window.tree().scrollToItem(node(trunk));
    return window.tree().visualItemRect(node(trunk)).center();
  }
  // Calls the mouse handlers directly. The move with the button held is what turns a press into a
  // drag. The target point is worked out before the press scrolls to the dragged row, so both rows
  // must fit in view together.
  void drag(Ctree& window, XTrunk* from, QPoint to, bool shift = false) {
    window.OnPress(centre(window, from));
    window.OnMove(to, true);
    window.OnRelease(to, shift);
  }
  void expand_all(Ctree& window) { window.tree().expandAll(); }
  // A key that isn't in the list gives the list's size, one past its last index.
  int index_of(const std::string& key) {
    const auto& keys = view.attribute_columns;
    return static_cast<int>(std::find(keys.begin(), keys.end(), key) - keys.begin());
  }

  ToolWindowContext context;
  XTrunk *a, *a1, *a2, *b;
};

TEST_F(TreeWindowTest, LabelsFollowTheKeyAndTheRootReadsTop) {
  auto window = open();
  EXPECT_EQ(window->dialog().windowTitle().toStdString(), "構成");
  ASSERT_EQ(window->tree().topLevelItemCount(), 1);
  EXPECT_EQ(text(window->tree().topLevelItem(0)), "TOP");
  // The list begins #id, #type, #party, #name, so the default index 3 means the name.
  EXPECT_EQ(window->label_key(), "#name") << "the fourth key after a reset";
  EXPECT_EQ(text(node(a1)), "a1");
  EXPECT_EQ(node(a1)->parent(), node(a));
  EXPECT_EQ(window->tree().currentItem(), nullptr) << "mode 2 with no trunk selects nothing";

  window->ChooseKey(index_of("floor"));
  EXPECT_EQ(window->label_key(), "floor");
  // The dialog's controls are found by their number, which is their object name.
  EXPECT_EQ(window->dialog().findChild<QComboBox*>("1141")->currentText().toStdString(), "floor");
  EXPECT_EQ(text(window->tree().topLevelItem(0)), "TOP");
  EXPECT_EQ(text(node(b)), "2F");
  EXPECT_EQ(text(node(a2)), "") << "no such attribute";
}

TEST_F(TreeWindowTest, AChosenKeyIsTheOneTheBoxShows) {
  // Only b has this key, so a key list made for a's subtree doesn't contain it.
  b->SetAttribute("area", "north", nullptr);
  // The key list of the trunk's subtree, as the main view makes it.
  auto window = std::make_unique<Ctree>(context, [this](XTrunk* trunk) {
    attribute_keys();
    // Cuts the list back to its first ten entries before the names of the subtree are added, so
    // what follows depends on the trunk.
    view.attribute_columns.resize(10);
    view.CollectAttributeNames(trunk);
    view.SortAttributeColumns(10);
  });
  refresh(*window, nullptr, 2);
  // Taken while the list covers the whole model, as does the box that was filled from it.
  const int area = index_of("area");
  window->RunCommand(popup::kCopyTable, a);  // the view's list is now a's subtree's, without "area"
  // If the index were the same in both lists, the check below would pass without proving anything.
  ASSERT_NE(index_of("area"), area);
  // The index refers to the entries in the box. Looked up in the view's present list, it would
  // name another key or none.
  window->ChooseKey(area);
  EXPECT_EQ(window->label_key(), "area");
  EXPECT_EQ(text(node(b)), "north");
}

TEST_F(TreeWindowTest, AKeyIndexPastAShortKeyListGivesEmptyLabels) {
  auto window = std::make_unique<Ctree>(context, [this](XTrunk*) { view.attribute_columns = {"#id", "floor"}; });
  refresh(*window, nullptr, 2);
  // The default index stays 3 although the list has only two keys; the label key is then empty
  // instead of being read past the end.
  EXPECT_EQ(window->key_index(), 3);
  EXPECT_EQ(window->label_key(), "");
  EXPECT_EQ(text(node(a)), "");
  EXPECT_EQ(text(window->tree().topLevelItem(0)), "TOP");
}

TEST_F(TreeWindowTest, ARebuildExpandsWhatWasExpanded) {
  auto window = open();
  // One node open and one closed, so a rebuild that opens or closes everything fails.
  node(a)->setExpanded(true);
  node(a1)->setExpanded(false);
  refresh(*window, nullptr, 1);
  EXPECT_TRUE(node(a)->isExpanded());
  EXPECT_FALSE(node(a1)->isExpanded());
  node(a1)->setExpanded(true);
  // The nodes are new after each rebuild. The state has to come through on the trunks.
  window->RefreshAll();
  EXPECT_TRUE(node(a1)->isExpanded());
  EXPECT_EQ(window->label_key(), "#name") << "a refresh keeps the key";
}

TEST_F(TreeWindowTest, AModelNestedFarPastTheCallStackIsShownRebuiltAndClosed) {
  // Building, rebuilding or closing with one nested call for each level would run out of stack at
  // this depth.
  constexpr int kDepth = 100000;
  // Hung as a read hangs them: each below the last, the part marks of
  // the read's own taking no walk up the chain.
  view.BeginRead();
  XTrunk* deepest = a2;
  for (int i = 0; i < kDepth; ++i) {
    // NewTrunk returns an index, which GetTrunk turns into the pointer.
    XTrunk* next = view.GetTrunk(view.NewTrunk(nullptr, nullptr, nullptr, nullptr, "deep"));
    next->SetParent(deepest);
    deepest = next;
  }
  view.EndRead();
  auto window = open();
  // A second build on top of the one in open(), so the deep tree is also taken down once while the
  // window stays.
  refresh(*window, nullptr, 1);
  int depth = 0;
  // Counts the steps up to the root, which is not counted itself: the chain plus a2, a1 and a.
  for (QTreeWidgetItem* n = node(deepest); n->parent() != nullptr; n = n->parent()) ++depth;
  EXPECT_EQ(depth, kDepth + 3) << "root > a > a1 > a2 > the chain";
  // Closing must clear the handles in the trunks, or they would point at deleted nodes.
  window.reset();
  EXPECT_EQ(deepest->tree_handle, nullptr);
}

TEST_F(TreeWindowTest, ARebuildScrollsThePressedTrunkIntoView) {
  XTrunk* last = nullptr;
  // More rows than fit in the window, so the last can be scrolled out of sight.
  for (int i = 0; i < 80; ++i) last = named_cube(nullptr, "row");
  auto window = open();
  refresh(*window, last, 0);
  window->tree().scrollToTop();
  const QRect viewport = window->tree().viewport()->rect();
  // Without this check the test would also pass if the row had been visible all along.
  ASSERT_FALSE(viewport.intersects(window->tree().visualItemRect(node(last))));
  // No trunk is named here. The window must remember by itself which one was pressed before the
  // rebuild.
  refresh(*window, nullptr, 1);
  EXPECT_TRUE(viewport.intersects(window->tree().visualItemRect(node(last))));
}

TEST_F(TreeWindowTest, RefreshModes) {
  auto window = open();
  window->ChooseKey(index_of("floor"));
  // Mode 0 moves the selection to the trunk's node without rebuilding or reloading the keys.
  refresh(*window, b, 0);
  EXPECT_EQ(window->tree().currentItem(), node(b));
  EXPECT_EQ(window->pressed(), node(b));
  EXPECT_EQ(window->frame(), window->tree().visualItemRect(node(b)));
  EXPECT_EQ(window->label_key(), "floor") << "mode 0 only shows";

  // With no trunk, mode 0 clears both the pressed node and the selection.
  refresh(*window, nullptr, 0);
  EXPECT_EQ(window->pressed(), nullptr);
  EXPECT_TRUE(window->tree().selectedItems().isEmpty());

  // Changing the attribute does not touch the tree; the new text appears with the next rebuild.
  a->SetAttribute("floor", "3F", nullptr);
  refresh(*window, a, 1);
  EXPECT_EQ(window->label_key(), "floor");
  EXPECT_EQ(text(node(a)), "3F") << "mode 1 rebuilds";
  EXPECT_EQ(window->pressed(), nullptr) << "and shows no trunk";
  EXPECT_NE(window->tree().currentItem(), node(a));
  // Unlike mode 1, this drops the chosen floor key for the default and then selects the trunk it
  // was given.
  refresh(*window, a, 2);
  EXPECT_EQ(window->label_key(), "#name") << "mode 2 reloads the keys";
  EXPECT_EQ(window->tree().currentItem(), node(a));
  refresh(*window, a, 5);
  EXPECT_EQ(window->tree().currentItem(), node(a)) << "other modes do nothing";
  // Only a trunk other than the root can be named this way, since 0 means no trunk.
  platform::send_message(window->handle(), JCOM_REFRESH_TREE, static_cast<platform::WParam>(tree::trunk_index(view, b)), 0);
  EXPECT_EQ(window->tree().currentItem(), node(b)) << "a sender may name the trunk by its index";
}

TEST_F(TreeWindowTest, LooksFlyForThePanTimeOfFlightsToObjects) {
  auto window = open();
  ASSERT_NE(view.projection, nullptr);
  // The two times differ so that the result shows which is used: 1.7 seconds give 1700 ms, whereas
  // 0.3 would give 300.
  view.flight_time = 0.3;
  view.m_eye_maxmsec = 1.7;
  view.SelectTrunk(tree::trunk_index(view, b), 1, 0);
  window->dialog().findChild<QPushButton*>("1230")->click();
  EXPECT_EQ(view.camera.flight.on, 1);
  EXPECT_DOUBLE_EQ(view.camera.flight.duration_ms, 1700);
  // Cleared so that the second look has to start a flight of its own.
  view.camera.flight.on = 0;
  view.m_eye_maxmsec = 0.9;
  window->RunCommand(popup::kLookClose, a);
  EXPECT_EQ(view.camera.flight.on, 1);
  EXPECT_DOUBLE_EQ(view.camera.flight.duration_ms, 900);
}

TEST_F(TreeWindowTest, OnlyTheLeftAndRightButtonsPressOnTheTree) {
  auto window = open();
  // Sends real mouse events to the tree's viewport, so the choice of button is tested along with
  // the handling. In the release event no button is held any more.
  const auto press = [&](XTrunk* trunk, Qt::MouseButton button) {
    const QPointF at = centre(*window, trunk);
    QMouseEvent down(QEvent::MouseButtonPress, at, window->tree().viewport()->mapToGlobal(at), button, button,
                     Qt::NoModifier);
    QApplication::sendEvent(window->tree().viewport(), &down);
    QMouseEvent up(QEvent::MouseButtonRelease, at, window->tree().viewport()->mapToGlobal(at), button, Qt::NoButton,
                   Qt::NoModifier);
    QApplication::sendEvent(window->tree().viewport(), &up);
  };
  press(a, Qt::LeftButton);
  EXPECT_EQ(view.GetSelectedTrunk(), a);
  press(b, Qt::MiddleButton);
  // The middle button leaves the earlier selection alone and draws no drag mark.
  EXPECT_EQ(view.GetSelectedTrunk(), a);
  EXPECT_TRUE(window->marks().empty());
}

TEST_F(TreeWindowTest, AClickOnTheExpandButtonKeepsTheStateAndLeavesNoMark) {
  auto window = open();
  // The root has to be open for a's row to be on screen, while a itself stays folded.
  window->tree().topLevelItem(0)->setExpanded(true);
  ASSERT_FALSE(node(a)->isExpanded());
  const QRect row = window->tree().visualItemRect(node(a));
  // The expand button sits in the indentation to the left of the row's rectangle, so half an
  // indentation back hits its middle.
  const QPointF button(row.left() - window->tree().indentation() / 2, row.center().y());
  const QPointF global = window->tree().viewport()->mapToGlobal(button);
  QMouseEvent down(QEvent::MouseButtonPress, button, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(window->tree().viewport(), &down);
  QMouseEvent up(QEvent::MouseButtonRelease, button, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(window->tree().viewport(), &up);
  ASSERT_TRUE(node(a)->isExpanded());
  EXPECT_EQ(view.GetSelectedTrunk(), a);
  // The open state is stored on the trunk, which is what lets the refresh below restore it.
  EXPECT_EQ(a->tree_state, 1);
  // The mark is drawn by exclusive-or, so drawing it twice erases it. Once a repaint has wiped it,
  // it must be forgotten, since an erase would paint it back.
  EXPECT_TRUE(window->marks().empty()) << "the tree repainted itself over the mark";
  window->RefreshAll();
  EXPECT_TRUE(node(a)->isExpanded());
}

TEST_F(TreeWindowTest, ChoosingANodeSelectsItsTrunk) {
  auto window = open();
  // This message carries the address of a tree node, not that of a trunk.
  platform::send_message(window->handle(), 0x5502, reinterpret_cast<platform::WParam>(node(b)), 0);
  EXPECT_EQ(view.GetSelectedTrunk(), b);
  EXPECT_EQ(window->pressed(), node(b));
  int stranger = 0;
  platform::send_message(window->handle(), 0x5502, reinterpret_cast<platform::WParam>(&stranger), 0);
  EXPECT_EQ(view.GetSelectedTrunk(), b) << "a value that is no node of a trunk is ignored";
  // An unknown node leaves the selected trunk as it is but still clears the pressed node.
  EXPECT_EQ(window->pressed(), nullptr);

  // Enter chooses the tree's current node.
  window->tree().setCurrentItem(node(a));
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
  QApplication::sendEvent(&window->tree(), &enter);
  EXPECT_EQ(view.GetSelectedTrunk(), a);
  EXPECT_EQ(window->pressed(), node(a));
}

TEST_F(TreeWindowTest, DropsHangTheTrunkUnderTheTarget) {
  auto window = open();
  expand_all(*window);
  // The drop hangs b under a2, two levels below a, and the target becomes the selection.
  drag(*window, b, centre(*window, a2));
  EXPECT_EQ(b->parent, a2);
  EXPECT_EQ(view.GetSelectedTrunk(), a2) << "the target is selected";
  EXPECT_TRUE(window->marks().empty()) << "the mark is gone";

  // The tree was rebuilt by the drop, so the rows are opened again before they are aimed at.
  expand_all(*window);
  // With Shift the row under the mouse doesn't matter: b goes below the root and is selected
  // itself, not the target.
  drag(*window, b, centre(*window, a), true);
  EXPECT_EQ(b->parent, view.GetTrunk(0)) << "Shift hangs it under the root";
  EXPECT_EQ(view.GetSelectedTrunk(), b);
}

TEST_F(TreeWindowTest, DropsOntoTheOwnSubtreeOrEmptySpaceMoveNothing) {
  auto window = open();
  expand_all(*window);
  drag(*window, a, centre(*window, a2));
  EXPECT_EQ(a->parent, view.GetTrunk(0));
  expand_all(*window);
  drag(*window, a, centre(*window, a1));
  EXPECT_EQ(a->parent, view.GetTrunk(0));
  expand_all(*window);
  // Subtracting (-5, 3) gives a point 5 pixels in from the left and 3 up from the bottom. The
  // check that follows makes sure no row lies there.
  const QPoint below = window->tree().viewport()->rect().bottomLeft() - QPoint(-5, 3);
  ASSERT_EQ(window->tree().itemAt(below), nullptr);
  drag(*window, b, below);
  EXPECT_EQ(b->parent, view.GetTrunk(0));
  // A press and release without a move is a click.
  window->OnPress(centre(*window, b));
  // The release is over another row, but without a move in between no drag has begun, so nothing
  // is hung anywhere.
  window->OnRelease(centre(*window, a), false);
  EXPECT_EQ(b->parent, view.GetTrunk(0));
}

TEST_F(TreeWindowTest, TheDragMarkIsDrawnByExclusiveOr) {
  auto window = open();
  window->OnPress(centre(*window, b));
  ASSERT_EQ(window->marks().size(), 1u);
  const QPoint p = centre(*window, b);
  // QRect takes both corners as part of the rectangle, so the mark is 132 wide (32 + 99 + 1) and
  // 20 high (10 + 9 + 1).
  EXPECT_EQ(window->marks()[0], QRect(QPoint(p.x() - 32, p.y() - 10), QPoint(p.x() + 99, p.y() + 9)));
  window->OnMove(p + QPoint(0, 7), true);
  ASSERT_EQ(window->marks().size(), 1u) << "erased at the old place, drawn at the new";
  // The mark follows the pointer: 10 above it, and the pointer is 7 lower, so its top is 3 above
  // the first point.
  EXPECT_EQ(window->marks()[0].top(), p.y() - 3);
  const QImage drawn = window->tree().viewport()->grab().toImage();
  // A point that lies inside the mark after the move, for comparing the two pictures.
  const QPoint inside(p.x() + 60, p.y() - 1);
  // A move without the button held means the release was missed, so the mark is taken away and the
  // drag ends.
  window->OnMove(p + QPoint(0, 8), false);
  EXPECT_TRUE(window->marks().empty()) << "the button came up outside";
  const QImage erased = window->tree().viewport()->grab().toImage();
  const qreal ratio = drawn.devicePixelRatio();
  // The grabbed picture is in device pixels, so the point is scaled by the screen's ratio.
  const QPoint at(static_cast<int>(inside.x() * ratio), static_cast<int>(inside.y() * ratio));
  EXPECT_NE(drawn.pixel(at), erased.pixel(at)) << "the mark shows on the tree";
  // Red is inverted, so a red value of 255 becomes 0 and the other way round, and green stays as
  // it was. A second drawing at the same place restores the first picture.
  EXPECT_EQ(qRed(drawn.pixel(at)) ^ qRed(erased.pixel(at)), 255) << "red fill by exclusive-or";
  EXPECT_EQ(qGreen(drawn.pixel(at)), qGreen(erased.pixel(at)));
}

TEST_F(TreeWindowTest, APopupOnEmptySpaceOpensNothing) {
  auto window = open();
  int opened = 0;
  // Stands in for showing the menu. It returns the chosen command, and 0 means that nothing was
  // chosen.
  window->set_popup_runner([&](QMenu&, QPoint) { return ++opened, 0; });
  window->OnContextMenu(window->tree().viewport()->rect().bottomLeft() - QPoint(-5, 3));
  EXPECT_EQ(opened, 0);
  window->OnContextMenu(centre(*window, a));
  EXPECT_EQ(opened, 1);
}

TEST_F(TreeWindowTest, PopupStatesFollowTheLoginAndTheUnitSwitch) {
  auto window = open();
  // A logged-in user greys four of the six commands asked about below; the list keeps the order in
  // which they are asked.
  view.user_name = "sato";
  view.m_up_atr_with_unit = 1;
  std::vector<int> greyed;
  bool checked = false;
  window->set_popup_runner([&](QMenu& menu, QPoint) {
    for (int id : {popup::kIdsZero, popup::kIdsFill, popup::kIdsRenew, popup::kReferExpand, popup::kSortChildren,
                   popup::kReferFold})
      if (!tree::find_popup_action(menu, id)->isEnabled()) greyed.push_back(id);
    checked = tree::find_popup_action(menu, popup::kWithUnit)->isChecked();
    // Returned as the user's choice, so the window runs the command and the switch goes from 1 to
    // 0.
    return popup::kWithUnit;
  });
  window->OnContextMenu(centre(*window, a));
  EXPECT_EQ(greyed, (std::vector<int>{32836, 33006, 32837, 32839}));
  EXPECT_TRUE(checked);
  EXPECT_EQ(view.m_up_atr_with_unit, 0);
  view.m_up_atr_with_unit = 7;
  // This command needs no trunk, and it turns any value other than 1 into 1.
  window->RunCommand(popup::kWithUnit, nullptr);
  EXPECT_EQ(view.m_up_atr_with_unit, 1);

  // With no user logged in the id commands are open again, and the switch at 0 shows no tick.
  view.user_name.clear();
  view.m_up_atr_with_unit = 0;
  window->set_popup_runner([&](QMenu& menu, QPoint) {
    EXPECT_TRUE(tree::find_popup_action(menu, popup::kIdsZero)->isEnabled());
    EXPECT_FALSE(tree::find_popup_action(menu, popup::kWithUnit)->isChecked());
    return 0;
  });
  window->OnContextMenu(centre(*window, a));
}

// The node of a reference open in the tree when it is folded: the
// expansion of what is not expanded reads its file again. Ids given below
// a reference change its file.
TEST_F(TreeWindowTest, AFoldedReferenceIsExpandedAgainFromThePopup) {
  temp.write("part.fig", "trunk,name=inner\r\n");
  XTrunk* part = named_cube(nullptr, "part");
  part->head_record().frefer = str_set(part->head_record().frefer, stored("part.fig").c_str());
  // Reads the file and hangs its one trunk below part, before the window builds its nodes.
  view.LoadRefers(part, 0);
  ASSERT_EQ(part->child_count(), 1);
  auto window = open();
  expand_all(*window);
  // Folding removes trunks whose nodes are open in the tree at that moment, so those nodes have to
  // go with them.
  window->RunCommand(popup::kReferFold, part);
  EXPECT_EQ(part->child_count(), 0);
  window->RunCommand(popup::kReferExpand, part);
  ASSERT_EQ(part->child_count(), 1);
  EXPECT_STREQ(part->child(0)->head_record().name, "inner");
  // Reading the file in again is no change to it, so the reference must not be marked for saving.
  EXPECT_EQ(part->modified, 0) << "read again as it is in its file";
  // The ids inside belong to the referenced file, so renewing them marks the reference as changed.
  window->RunCommand(popup::kIdsRenew, part);
  EXPECT_EQ(part->modified, 1) << "the new ids below it are its file's";
}

TEST_F(TreeWindowTest, SortingAndIdsFromThePopup) {
  auto window = open();
  XTrunk* top = view.GetTrunk(0);
  // A second trunk with the name a, so the sort also meets two equal names.
  named_cube(top, "a")->id = 0;
  named_cube(top, "B");
  window->RefreshAll();
  window->RunCommand(popup::kSortChildren, top);
  std::vector<std::string> names;
  for (int i = 0; i < top->child_count(); ++i) names.push_back(top->child(i)->GetAttributeText("#name"));
  EXPECT_EQ(names, (std::vector<std::string>{"B", "a", "a", "b"}));
  EXPECT_EQ(text(window->tree().topLevelItem(0)->child(0)), "B") << "the tree shows the new order";

  // The highest id outside a's subtree, so renewing a, a1 and a2 starts at 41.
  b->id = 40;
  window->RunCommand(popup::kIdsRenew, a);
  EXPECT_EQ(a->id, 41);
  EXPECT_EQ(a1->id, 42);
  EXPECT_EQ(a2->id, 43);
  window->RunCommand(popup::kIdsFill, a);
  EXPECT_EQ(a2->id, 43) << "ids already set stay";
  EXPECT_EQ(node(a)->text(0).toStdString(), "a") << "rebuilt";
}

TEST_F(TreeWindowTest, TheDeleteKeyNeverDeletesTheRoot) {
  auto window = open();
  // The root can be selected like any trunk, but deleting it would take away the whole model.
  view.SelectTrunk(0, 1, 0);
  const int before = view.trunk_count;
  platform::send_message(window->handle(), JCOM_DELETE_SELECTED, 0, 0);
  EXPECT_EQ(view.trunk_count, before);
  view.SelectTrunk(tree::trunk_index(view, b), 1, 0);
  platform::send_message(window->handle(), JCOM_DELETE_SELECTED, 0, 0);
  EXPECT_EQ(view.trunk_count, before - 1);
  // Only a is left below the root once b is gone.
  EXPECT_EQ(window->tree().topLevelItem(0)->childCount(), 1) << "rebuilt without it";

  view.SelectTrunk(tree::trunk_index(view, a2), 1, 0);
  // The key on the tree must lead to the same deletion as the message. The trunk a2 has no
  // children, so the count drops by one.
  QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
  QApplication::sendEvent(&window->tree(), &del);
  EXPECT_EQ(view.trunk_count, before - 2) << "the Delete key on the tree";
}

TEST_F(TreeWindowTest, TheAttributeCopyStartsWithTheKeys) {
  auto window = open();
  window->RunCommand(popup::kCopyTable, a);
  std::string copied;
  ASSERT_TRUE(view.ReadClipboardText(copied, 0));
  std::string header;
  // Each key is followed by a tab, the last one too, so the header ends in a tab before its line
  // end.
  for (const std::string& key : attribute_keys()) header += key + "\t";
  EXPECT_EQ(copied.substr(0, header.size() + 2), header + "\r\n");
  EXPECT_EQ(std::count(copied.begin(), copied.end(), '\n'), 4) << "the header and a, a1, a2";

  // Setting this attribute turns a1 into a reference. The plain copy then leaves out its row but
  // keeps that of a2 below it.
  a1->SetAttribute("#frefer", "part.fig", nullptr);
  ASSERT_EQ(a1->IsRefer(), 1);
  window->RunCommand(popup::kCopyTable, a);
  ASSERT_TRUE(view.ReadClipboardText(copied, 0));
  EXPECT_EQ(std::count(copied.begin(), copied.end(), '\n'), 3) << "no row for the reference trunk";
  window->RunCommand(popup::kCopyTableWithRefer, a);
  ASSERT_TRUE(view.ReadClipboardText(copied, 0));
  // This variant gives the reference its row back: the header and three trunks.
  EXPECT_EQ(std::count(copied.begin(), copied.end(), '\n'), 4);

  // With no trunk under the mouse a message is shown and nothing is copied.
  prompts.expect(sj("属性コピー"), sj("文字の上で指定してください。"), platform::kIdOk);
  window->RunCommand(popup::kCopyTable, nullptr);
}

// A key typed or pasted with a line end would start item lines of its own
// in the file: its row keeps the item it had, and the console says so.
TEST_F(TreeWindowTest, APrintItemKeyHoldingALineEndKeepsItsEarlierKey) {
  auto window = open();
  std::string key = "floor";
  // The key is captured by reference, so each later run of the form types the value the loop has
  // set by then.
  window->set_form_runner([&key](tree::PrintForm& form) {
    form.rows[0] = {1, key};
    form.clipboard_only = 1;
    return true;
  });
  prompts.expect(sj("印刷"), sj("[a]の下をクリップボードにあげます。"), platform::kIdOk);
  window->RunCommand(popup::kPrint, a);
  const std::filesystem::path file = temp.path() / "cfg" / "print-item.txt";
  const std::string before = platform::read_file(file).value_or("<none>");
  ASSERT_EQ(before.rfind("\"floor\",1\r\n", 0), 0u);

  // A carriage return, a line feed and a zero byte are each refused. Written out, the first two
  // would make the rest of the key a second item line.
  for (const char end : {'\r', '\n', '\0'}) {
    SCOPED_TRACE(static_cast<int>(end));
    key = std::string("wall") + end + "\"injected\",1";
    prompts.expect(sj("印刷"), sj("[a]の下をクリップボードにあげます。"), platform::kIdOk);
    // Standard error is captured around this one command, so the message found must come from it.
    testing::internal::CaptureStderr();
    window->RunCommand(popup::kPrint, a);
    // The message counts rows from 1, so form row 0 is item 1.
    EXPECT_NE(testing::internal::GetCapturedStderr().find("print item 1 keeps its earlier key"), std::string::npos);
    // The command goes on and the refused key changes no byte of the file.
    EXPECT_EQ(platform::read_file(file).value_or("<none>"), before);
  }
}

TEST_F(TreeWindowTest, ThePrintFormWritesEightItemLines) {
  auto window = open();
  window->set_form_runner([](tree::PrintForm& form) {
    EXPECT_EQ(form.title, "a");
    // Keys are compared without regard to case, so FLOOR is refused as a duplicate of floor.
    EXPECT_EQ(form.AddKey("FLOOR"), 0) << "the keys are there already";
    form.rows[0] = {1, "floor"};
    for (int i = 1; i < tree::kFormRows; ++i) form.rows[i] = {0, ""};
    // Clipboard alone means no printer is asked for, so none is queued below.
    form.clipboard_only = 1;
    return true;
  });
  prompts.expect(sj("印刷"), sj("[a]の下をクリップボードにあげます。"), platform::kIdOk);
  window->RunCommand(popup::kPrint, a);
  std::ifstream in(temp.path() / "cfg" / "print-item.txt", std::ios::binary);
  std::stringstream file;
  file << in.rdbuf();
  // Rows without a tick or a key are written too, which keeps the file at eight lines.
  EXPECT_EQ(file.str(), "\"floor\",1\r\n"
                            "\"\",0\r\n\"\",0\r\n\"\",0\r\n\"\",0\r\n\"\",0\r\n\"\",0\r\n\"\",0\r\n");
  std::string copied;
  ASSERT_TRUE(view.ReadClipboardText(copied, 0));
  EXPECT_EQ(copied.rfind("[a]\r\n", 0), 0u);
  // The trunk the chart starts from is itself a row, so a is 1 and a1 is 2.
  EXPECT_STREQ(a1->GetAttributeText(sj("通し番号").c_str()), "2");

  window->set_form_runner([](tree::PrintForm&) { return false; });
  window->RunCommand(popup::kPrint, a);  // cancelled: no question
}

TEST_F(TreeWindowTest, ThePrintFormShowsItsRowsAndCutsALongKeyOnACharacter) {
  tree::PrintForm form;
  form.title = "site";
  form.AddKey("floor");
  form.AddKey("price");
  form.rows[0] = {1, "floor"};
  form.rows[1] = {0, "price"};
  // One byte short of room for the last (two-byte) character.
  const std::string kept(tree::kPrintKeyMax - 1, 'k');
  // The form runs its own event loop and doesn't return until it is closed. The timer fires inside
  // that loop, which is the only chance to look at the dialog and press its button.
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr) return ADD_FAILURE() << "no print form";
    EXPECT_EQ(dialog->windowTitle().toStdString(), "印刷フォーム");
    EXPECT_EQ(dialog->findChild<QLabel*>("1130")->text().toStdString(), "site");
    auto* first = dialog->findChild<QComboBox*>("1082");
    EXPECT_EQ(first->currentText().toStdString(), "floor");
    // The list offers just the two keys added, with no duplicate for the one already in the row.
    EXPECT_EQ(first->count(), 2);
    EXPECT_TRUE(dialog->findChild<QCheckBox*>("1092")->isChecked());
    EXPECT_FALSE(dialog->findChild<QCheckBox*>("1107")->isChecked());
    // The box can be typed in, so a key need not come from the list; this one goes into the second
    // row.
    dialog->findChild<QComboBox*>("1087")->setEditText(QString::fromStdString(kept) + QStringLiteral("漢"));
    auto* clip = dialog->findChild<QPushButton*>("1230");
    EXPECT_EQ(clip->text().toStdString(), "クリップアップ");
    // This button closes the form as accepted and marks it as clipboard only. Without the click
    // the call below would never return.
    clip->click();
  });
  ASSERT_TRUE(tree::run_print_form_dialog(form));
  EXPECT_EQ(form.clipboard_only, 1);
  EXPECT_EQ(form.rows[0].key, "floor");
  EXPECT_EQ(form.rows[1].key, kept);
  EXPECT_EQ(form.rows[1].flag, 0);
}

TEST_F(TreeWindowTest, OkPrintsTheWholeModelAndFillsTheClipboard) {
  auto window = open();
  // The clipboard_only mark is left alone, so the chart goes to the printer and the clipboard
  // alike.
  window->set_form_runner([](tree::PrintForm& form) {
    form.rows[0] = {1, "floor"};
    for (int i = 1; i < tree::kFormRows; ++i) form.rows[i] = {0, ""};
    return true;
  });
  const std::string pdf = (temp.path() / "tree.pdf").string();
  // For the root the question has no name in brackets, unlike the one for a. It is asked before
  // the printer is chosen.
  prompts.expect(sj("印刷"), sj("の下を印刷し、かつクリップボードにあげます。"), platform::kIdOk);
  prompts.expect_printer(pdf, 300, 210, 297);
  window->RunCommand(popup::kPrint, view.GetTrunk(0));
  EXPECT_TRUE(std::filesystem::file_size(pdf) > 0);
  std::string copied;
  ASSERT_TRUE(view.ReadClipboardText(copied, 0));
  EXPECT_NE(copied.find(sj("合計")), std::string::npos);
  // The trunk a2 has no floor and takes no number, so b comes third after a and a1.
  EXPECT_STREQ(b->GetAttributeText(sj("通し番号").c_str()), "3") << "a, a1 and b carry a floor";

  // A question answered with Cancel makes nothing.
  b->RemoveAttribute(sj("通し番号").c_str());
  prompts.expect(sj("印刷"), "", platform::kIdCancel);
  window->RunCommand(popup::kPrint, view.GetTrunk(0));
  EXPECT_EQ(b->GetAttributeText(sj("通し番号").c_str()), nullptr);
}

}  // namespace
