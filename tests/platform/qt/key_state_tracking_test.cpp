// The input state follows the keyboard through every widget of the
// application, not only the 3D window's: a release that goes to a menu or
// a dialog lets the key go, and leaving the application lets every key go.
#include "platform/qt/key_state_tracking.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>

#include "platform/input_state.h"

namespace {

using namespace platform;

class KeyStateTracking : public ::testing::Test {
 protected:
  void SetUp() override {
    qt::track_key_state();
    qt::track_key_state();  // once is enough; a second filter changes nothing
    release_all_keys();
  }
  void TearDown() override { release_all_keys(); }

  static void key(QWidget& to, QEvent::Type type, int qt_key, Qt::KeyboardModifiers modifiers) {
    QKeyEvent e(type, qt_key, modifiers);
    QApplication::sendEvent(&to, &e);
  }
  static void click(QWidget& on, Qt::KeyboardModifiers modifiers) {
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
      QMouseEvent e(type, QPointF(2, 2), on.mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                    type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, modifiers);
      QApplication::sendEvent(&on, &e);
    }
  }

  QLineEdit field;
  QMenu menu;
};

TEST_F(KeyStateTracking, AModifierReleasedInAnotherWidgetIsNoLongerHeld) {
  struct Case {
    int qt_key;
    Qt::KeyboardModifier modifier;
    int virtual_key;
  };
  for (const Case c : {Case{Qt::Key_Alt, Qt::AltModifier, kVkMenu}, Case{Qt::Key_Control, Qt::ControlModifier, kVkControl},
                       Case{Qt::Key_Shift, Qt::ShiftModifier, kVkShift}, Case{Qt::Key_Escape, Qt::NoModifier, kVkEscape}}) {
    SCOPED_TRACE(c.virtual_key);
    // Platforms differ in whether a modifier key's own event carries the
    // state before or after it; the key's press or release decides.
    for (const Qt::KeyboardModifiers carried : {Qt::KeyboardModifiers(), Qt::KeyboardModifiers(c.modifier)}) {
      key(field, QEvent::KeyPress, c.qt_key, carried);
      EXPECT_TRUE(key_down(c.virtual_key));
      key(menu, QEvent::KeyRelease, c.qt_key, carried);
      EXPECT_FALSE(key_down(c.virtual_key));
    }
  }
}

TEST_F(KeyStateTracking, OtherKeysAndMouseEventsAnywhereCarryTheModifiersHeld) {
  key(field, QEvent::KeyPress, Qt::Key_V, Qt::AltModifier | Qt::ShiftModifier);
  EXPECT_TRUE(key_down(kVkMenu));
  EXPECT_TRUE(key_down(kVkShift));
  EXPECT_FALSE(key_down(kVkControl));
  key(menu, QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
  EXPECT_FALSE(key_down(kVkMenu));
  EXPECT_FALSE(key_down(kVkShift));

  click(field, Qt::ControlModifier);
  EXPECT_TRUE(key_down(kVkControl));
  click(menu, Qt::NoModifier);
  EXPECT_FALSE(key_down(kVkControl));
}

TEST_F(KeyStateTracking, LeavingTheApplicationLetsEveryKeyGo) {
  for (const int k : {kVkShift, kVkControl, kVkMenu, kVkEscape}) set_key_down(k, true);
  QApplicationStateChangeEvent hidden(Qt::ApplicationHidden);
  QApplication::sendEvent(qApp, &hidden);
  for (const int k : {kVkShift, kVkControl, kVkMenu, kVkEscape}) EXPECT_FALSE(key_down(k)) << k;

  set_key_down(kVkMenu, true);
  QApplicationStateChangeEvent active(Qt::ApplicationActive);
  QApplication::sendEvent(qApp, &active);
  EXPECT_TRUE(key_down(kVkMenu)) << "coming back holds what was held";
  QApplicationStateChangeEvent inactive(Qt::ApplicationInactive);
  QApplication::sendEvent(qApp, &inactive);
  EXPECT_FALSE(key_down(kVkMenu));
}

}  // namespace
