// The light window and the colour dialog as widgets in the program: the
// slot opens them, refreshes reach them, sliders and Enter reach the view,
// and the swatch's dialog sends colours to the view and takes them back.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>

#include "panels/lights/colour_dialog.h"
#include "panels/lights/light_window.h"
#include "panels/install/panels_install.h"
#include "platform/text_codec.h"
#include "scene/tree/xtrunk.h"
#include "shell/main_view.h"
#include "shell/slots/tool_window_factories.h"
#include "shell/window_slots.h"
#include "tests/shell/shell_fixture.h"
#include "xview/core/xview.h"

namespace {

// sendEvent delivers the key at once and returns when the widget has handled it, so the result can
// be checked on the next line.
void press_return(QWidget* widget) {
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(widget, &press);
}

// Runs the shell with the panels' windows registered. The registration outlives a single test, so
// the destructor puts empty factories back into the slots for the tests that follow.
class LightWindowTest : public shell_test::ShellTest {
 protected:
  LightWindowTest() { register_panel_windows(); }
  ~LightWindowTest() override {
    for (const int slot : {kSlotSearch, kSlotLight, kSlotExcom}) register_tool_window(slot, {});
  }
  // Opens the slot the way the program does and returns its window. The result is null if the slot
  // holds no light window, so the tests assert on it before going on.
  CLIGHTING_DLG* open() {
    view().tool_windows().Show(kSlotLight, 1);
    return dynamic_cast<CLIGHTING_DLG*>(view().tool_windows()[kSlotLight].window.get());
  }
  // Finds a control by its number, which is its object name. A missing one is reported with that
  // number, and null is returned.
  template <typename W>
  static W* control(CLIGHTING_DLG& window, int id) {
    W* w = window.dialog().findChild<W*>(QString::number(id));
    EXPECT_NE(w, nullptr) << id;
    return w;
  }
};

TEST_F(LightWindowTest, ShowsTheViewAndFollowsItsRefresh) {
  ASSERT_EQ(start({sample("room.fig")}), 1);
  XView& v = xview();
  // Set before the window opens, so the first checks show that it reads the view when it is made.
  v.shadow.time_of_day = 5.5;
  v.shadow.day = 59;
  CLIGHTING_DLG* window = open();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->dialog().windowTitle(), QStringLiteral("ライティング"));
  // 5.5 hours is (5.5 - 4) * 60 = 90 on the time slider. Day 59 counted from 0 is 1 March, hence
  // the month 3 below.
  EXPECT_EQ(control<QSlider>(*window, 1077)->value(), 90);
  EXPECT_EQ(control<QLineEdit>(*window, 1224)->text(), "3");
  EXPECT_EQ(control<QComboBox>(*window, 1232)->count(), 19);

  v.shadow.time_of_day = 20;
  // Writing to the view's fields does not tell the window anything. The refresh message makes it
  // read them again, and send_message returns when that is done.
  platform::send_message(view().window(), JCOM_REFRESH_LIGHT, 0, 0);
  EXPECT_EQ(control<QSlider>(*window, 1077)->value(), 960);
  EXPECT_EQ(control<QLineEdit>(*window, 1226)->text(), "20");

  // Trunk 0 is the model's root, which carries the changed mark. It is cleared so that the slider
  // alone can set it.
  v.GetTrunk(0)->modified = 0;
  control<QSlider>(*window, 1053)->setValue(33);
  EXPECT_EQ(v.lights.sun_factors[0], static_cast<double>(0.33f));
  EXPECT_EQ(v.GetTrunk(0)->modified, 1);

  // Enter in a field stores the fields.
  auto* north = control<QLineEdit>(*window, 1230);
  north->setText("12.5");
  north->setFocus();
  press_return(north);
  EXPECT_EQ(v.shadow.north, 12.5);

  view().tool_windows().Show(kSlotLight, 0);
  EXPECT_FALSE(view().tool_windows()[kSlotLight].open());
}

TEST_F(LightWindowTest, RecommendedValuesAskFirst) {
  ASSERT_EQ(start({sample("room.fig")}), 1);
  CLIGHTING_DLG* window = open();
  ASSERT_NE(window, nullptr);
  // 0.1 differs from the recommended 0.7, so the test can see that Cancel leaves the lights alone.
  xview().lights.sun_factors[1] = 0.1;
  prompts.expect(platform::utf8_to_cp932("ライト"), platform::utf8_to_cp932("ライトの設定を推奨色に戻します"),
                 platform::kIdCancel);
  control<QPushButton>(*window, 1060)->click();
  EXPECT_EQ(xview().lights.sun_factors[1], 0.1);
  prompts.expect(platform::utf8_to_cp932("ライト"), platform::utf8_to_cp932("ライトの設定を推奨色に戻します"),
                 platform::kIdOk);
  control<QPushButton>(*window, 1060)->click();
  EXPECT_EQ(control<QSlider>(*window, 1053)->value(), 20);
  EXPECT_EQ(control<QSlider>(*window, 1054)->value(), 70);
  EXPECT_EQ(control<QSlider>(*window, 1057)->value(), 0);
  // This button switches the sliders to the head light, whose recommended mirror value is 1.0,
  // where the sun's is 0.
  control<QPushButton>(*window, 1245)->click();
  EXPECT_EQ(control<QSlider>(*window, 1057)->value(), 100);
}

TEST_F(LightWindowTest, ColourDialogSendsAndCancelTakesBack) {
  ASSERT_EQ(start({sample("room.fig")}), 1);
  CLIGHTING_DLG* window = open();
  ASSERT_NE(window, nullptr);
  XView& v = xview();
  const int start_colour = 96 + 64 * 256 + 32 * 65536;
  v.background_colour = start_colour;
  v.GetTrunk(0)->modified = 0;
  QString title, red_text;
  int green_position = -1, dragged = -1;
  // The colour dialog blocks until it closes, so its values are collected from a timer inside its
  // event loop. They are kept in locals and checked after OpenColourDialog returns.
  QTimer::singleShot(0, [&] {
    auto* dialog = dynamic_cast<CColorDLG*>(QApplication::activeModalWidget());
    if (dialog == nullptr) return;
    title = dialog->windowTitle();
    red_text = dialog->findChild<QLineEdit*>("1067")->text();
    green_position = dialog->findChild<QSlider*>("1063")->value();
    dialog->findChild<QSlider*>("1061")->setValue(200);
    // Read while the dialog is still open, to show that dragging reaches the view before anything
    // is confirmed.
    dragged = v.background_colour;
    dialog->findChild<QPushButton*>("2")->click();
  });
  window->OpenColourDialog();
  EXPECT_EQ(title, QStringLiteral("背景カラー変更"));
  EXPECT_EQ(red_text, "96");
  // Green is upside down on its slider: 255 - 64 = 191.
  EXPECT_EQ(green_position, 191);
  EXPECT_EQ(dragged, 200 + 64 * 256 + 32 * 65536);
  EXPECT_EQ(v.background_colour, start_colour);
  EXPECT_EQ(v.GetTrunk(0)->modified, 0);
}

TEST_F(LightWindowTest, AReleaseOnTheSwatchOpensTheColourDialogEdgesIncluded) {
  ASSERT_EQ(start(), 1);
  CLIGHTING_DLG* window = open();
  ASSERT_NE(window, nullptr);
  QWidget* swatch = control<QWidget>(*window, 1068);
  ASSERT_NE(swatch, nullptr);
  const int w = swatch->width(), h = swatch->height();
  // Positions from 0 up to and including the width and height count as inside. A Qt rectangle of
  // that size ends at w - 1 and h - 1, so a test with rect().contains() would refuse the corner at
  // (w, h).
  const struct {
    QPoint at;
    bool opens;
  } releases[] = {{{0, 0}, true},      {{w, h}, true},       {{w + 1, h}, false},
                  {{w, h + 1}, false}, {{-1, h / 2}, false}, {{w / 2, -1}, false}};
  for (const auto& release : releases) {
    bool opened = false;
    // If the release opens a dialog, this runs inside it and closes it again. Otherwise it finds
    // no modal window and leaves the flag false.
    QTimer::singleShot(0, [&] {
      auto* dialog = dynamic_cast<CColorDLG*>(QApplication::activeModalWidget());
      if (dialog == nullptr) return;
      opened = true;
      dialog->findChild<QPushButton*>("2")->click();
    });
    // A release names the left button as the one that changed, while no button is held any longer.
    QMouseEvent up(QEvent::MouseButtonRelease, QPointF(release.at), swatch->mapToGlobal(QPointF(release.at)),
                   Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(swatch, &up);
    // When no dialog opened, the timer is still waiting. It has to run here, before "opened",
    // which it holds by reference, goes out of scope and before the next release could be mistaken
    // for this one.
    QApplication::processEvents();
    EXPECT_EQ(opened, release.opens) << release.at.x() << "," << release.at.y();
  }
}

}  // namespace
