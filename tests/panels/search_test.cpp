// The search window on a view of a few trunks: its key and value lists,
// finding in table order, Enter, and its number boxes.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QApplication>
#include <QKeyEvent>

#include "common/ini/inirw.h"
#include "panels/search/barcode_window.h"
#include "scene/tree/xtrunk.h"
#include "tests/panels/panel_fixture.h"

namespace {

using panels_test::sj;

// Exercises the search window on cubes whose attributes and ids serve as search keys. A test
// places its cubes and view values first, then calls open(), which reads the keys and fills the
// controls from that state. Later changes reach the window through messages, and the window's own
// input goes back to the view on a find, on leaving a box, on deactivation or on closing. The
// view's selected trunk tells which match was found.
class SearchWindowTest : public panels_test::PanelTest {
 protected:
  SearchWindowTest() {
    context.view = owner.handle();
    context.xview = &view;
    context.close_request = 0x5604;
  }
  // The order matters: the keys are read, then the controls are filled, then the dialog is shown.
  // The key callback captures the fixture, so the window must be gone before the fixture is; the
  // returned pointer, a local in each test, sees to that.
  std::unique_ptr<CBarCode> open() {
    auto bar = std::make_unique<CBarCode>(context, [this] { return attribute_keys(); });
    bar->ReadKeys(ini, "barcode-window");
    bar->FillControls();
    bar->dialog().show();
    return bar;
  }
  template <typename W>
  W* control(CBarCode& bar, int id) {
    // The expectation reports an unknown number but does not stop the test, so the caller still
    // receives the null.
    W* w = bar.dialog().findChild<W*>(QString::number(id));
    EXPECT_NE(w, nullptr) << id;
    return w;
  }
  void choose_key(CBarCode& bar, int index) {
    auto* key = control<QComboBox>(bar, 1131);
    key->setCurrentIndex(index);
    // QComboBox sends activated only for a choice made by the user, not for setCurrentIndex, so
    // the signal is emitted by hand.
    emit key->activated(index);
  }
  void press_find(CBarCode& bar) { control<QPushButton>(bar, 1)->click(); }

  ToolWindowContext context;
  Cinirw ini;
};

TEST_F(SearchWindowTest, ARefreshShowsTheThirdKeyAndAnEmptyValueBox) {
  cube(0, 0, 0, 100, {{"#party", "b"}});
  cube(200, 0, 0, 100, {{"#party", "a"}});
  cube(400, 0, 0, 100, {{"#party", "c"}})->display = 0;
  auto bar = open();
  auto* key = control<QComboBox>(*bar, 1131);
  auto* value = control<QComboBox>(*bar, 1138);
  // Key 0 and the typed text are set so that the refresh has something to undo: key 2 and an empty
  // box must come back.
  choose_key(*bar, 0);
  value->setEditText("typed");
  platform::send_message(bar->handle(), JCOM_REFRESH_SEARCH, 0, 0);
  EXPECT_EQ(key->currentIndex(), 2);
  EXPECT_EQ(key->currentText(), "#party");
  EXPECT_EQ(value->currentText(), "");
  ASSERT_EQ(value->count(), 2);  // the hidden trunk's value is not offered
  // Values are offered in sorted order; the cubes were made with "b" before "a".
  EXPECT_EQ(value->itemText(0), "a");
  EXPECT_EQ(value->itemText(1), "b");
}

TEST_F(SearchWindowTest, FindingVisitsTheMatchesInTableOrderAndComesBackToTheFirst) {
  XTrunk* first = cube(0, 0, 0, 100, {{"#type", "A1"}});
  cube(200, 0, 0, 100, {{"#type", "b"}});
  XTrunk* second = cube(400, 0, 0, 100, {{"#type", "a1"}});
  XTrunk* third = cube(600, 0, 0, 100, {{"#type", "A1"}});
  third->display = 0;  // hidden trunks are still found
  auto bar = open();
  choose_key(*bar, 1);
  // Case is ignored: "a1" must match both "A1" trunks as well as the "a1" one, and pass over "b".
  control<QComboBox>(*bar, 1138)->setEditText("a1");
  control<QLineEdit>(*bar, 1133)->setText("0");
  std::vector<int> visited;
  // Three trunks match, so the fourth press shows the search wrapping round to the first.
  for (int press = 0; press < 4; ++press) {
    press_find(*bar);
    visited.push_back(view.SelectedTrunk());
  }
  EXPECT_EQ(visited, (std::vector<int>{first->number, second->number, third->number, first->number}));
  EXPECT_EQ(view.search_name, "#type");
  EXPECT_EQ(view.m_eye_maxmsec, 0);
}

TEST_F(SearchWindowTest, AnIdWithLeadingZerosFindsThatTrunk) {
  // Comes before trunk 7 in the table, so a comparison by part of the text, with 7 found inside
  // 70, would stop here first. "007" has to be taken as the number 7.
  cube(0, 0, 0, 100)->id = 70;
  XTrunk* seven = cube(200, 0, 0, 100);
  seven->id = 7;
  auto bar = open();
  choose_key(*bar, 0);
  control<QComboBox>(*bar, 1138)->setEditText("007");
  press_find(*bar);
  EXPECT_EQ(view.SelectedTrunk(), seven->number);
}

TEST_F(SearchWindowTest, EnterFindsOnceAndLeavesTheValueWhollySelected) {
  cube(0, 0, 0, 100, {{"#type", "x"}});
  XTrunk* wanted = cube(200, 0, 0, 100, {{"#type", "shelf"}});
  // The second match reveals a double search: if both the press and the release of Enter ran a
  // find, the selection would end on this trunk and not on the wanted one.
  cube(400, 0, 0, 100, {{"#type", "shelf"}});
  auto bar = open();
  choose_key(*bar, 1);
  auto* value = control<QComboBox>(*bar, 1138);
  value->setEditText("shelf");
  value->setFocus();
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, "\r");
  QApplication::sendEvent(value->lineEdit(), &press);
  QApplication::sendEvent(value->lineEdit(), &release);
  EXPECT_EQ(view.SelectedTrunk(), wanted->number);
  EXPECT_EQ(value->currentText(), "shelf");
  // With the whole value selected, the next text typed replaces it.
  EXPECT_EQ(value->lineEdit()->selectedText(), "shelf");
}

TEST_F(SearchWindowTest, NumberBoxesTakeTheViewsValuesAndRefuseText) {
  // Set before open(), because the boxes take their first contents from the view.
  view.m_eye_maxmsec = 0.3;
  view.m_check_dsize_sw = 0;
  auto bar = open();
  EXPECT_EQ(control<QLineEdit>(*bar, 1133)->text(), "0.3");
  view.m_check_dsize_sw = 1;
  view.m_edit_dsize_w = 120;
  view.m_edit_dsize_h = 80;
  // The size fields were changed behind the open window; this message makes it read the switch and
  // both sizes again.
  platform::send_message(bar->handle(), JCOM_IMAGE_PICKED, 0, 0);
  EXPECT_TRUE(control<QCheckBox>(*bar, 1256)->isChecked());
  EXPECT_EQ(control<QLineEdit>(*bar, 1254)->text(), "120");
  EXPECT_EQ(control<QLineEdit>(*bar, 1255)->text(), "80");

  control<QLineEdit>(*bar, 1254)->setText("150.5");
  // setText does not send editingFinished, so leaving the box is imitated by emitting it.
  emit control<QLineEdit>(*bar, 1254)->editingFinished();
  EXPECT_EQ(view.m_edit_dsize_w, 150.5);
  // Leaving a box that holds no number refuses it without a message.
  control<QLineEdit>(*bar, 1255)->setText("tall");
  emit control<QLineEdit>(*bar, 1255)->editingFinished();
  EXPECT_EQ(view.m_edit_dsize_h, 80);
  // Put back to a number so that the time box is the one bad entry when the find is pressed.
  control<QLineEdit>(*bar, 1255)->setText("80");

  control<QLineEdit>(*bar, 1133)->setText("slow");
  // The prompt has to be announced before the press that raises it. The refused text leaves the
  // view's 0.3 in place.
  prompts.expect(sj("検索"), sj("数値を入力してください。"), 1);
  press_find(*bar);
  EXPECT_EQ(view.m_eye_maxmsec, 0.3);
}

TEST_F(SearchWindowTest, LosingTheFocusStoresTheSearchAndClosingStoresTheImageSize) {
  cube(0, 0, 0, 100, {{"#type", "shelf"}});
  auto bar = open();
  choose_key(*bar, 1);
  control<QComboBox>(*bar, 1138)->setEditText("shelf");
  control<QLineEdit>(*bar, 1133)->setText("1.5");
  control<QLineEdit>(*bar, 1254)->setText("300");
  QEvent deactivate(QEvent::WindowDeactivate);
  // Sent to the dialog directly, so storing does not depend on another window really taking the
  // focus. One event stores the key, the value, the time and the image size.
  QApplication::sendEvent(&bar->dialog(), &deactivate);
  EXPECT_EQ(view.search_name, "#type");
  EXPECT_EQ(view.search_value, "shelf");
  EXPECT_EQ(view.m_eye_maxmsec, 1.5);
  EXPECT_EQ(view.m_edit_dsize_w, 300);

  // Text in a number box is refused without a word while the focus goes.
  control<QLineEdit>(*bar, 1133)->setText("later");
  QApplication::sendEvent(&bar->dialog(), &deactivate);
  EXPECT_EQ(view.m_eye_maxmsec, 1.5);

  control<QLineEdit>(*bar, 1133)->setText("2");
  control<QLineEdit>(*bar, 1255)->setText("40");
  // Destroying the window is what closes it here. The 40 typed as height is stored, while the 2 in
  // the time box is dropped and 1.5 stays from the earlier deactivation.
  bar.reset();
  EXPECT_EQ(view.m_edit_dsize_h, 40);
  EXPECT_EQ(view.m_eye_maxmsec, 1.5);  // only the image size is kept at the end
}

}  // namespace
