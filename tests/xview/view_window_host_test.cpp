// The view's windows shown by Qt widgets: input reaches the owner as the
// view forwards it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>

#include "platform/qt/window_host.h"
#include "platform/window/message_queue.h"
#include "tests/xview/owner_window.h"
#include "xview/core/xview.h"

namespace {

// Sends a left press straight to the widget and looks it up among the messages the owner received.
TEST(ViewWindowHost, AClickInTheWidgetReachesTheOwnerWithItsPoint) {
  xview_test::OwnerWindow owner{800, 600};
  XView view{owner.handle(), nullptr};
  platform::pump_messages();
  platform::qt::WindowHost host(view.main_window);
  host.show();
  // Drops whatever setup and show() sent, so the checks below see only what arrives afterwards.
  owner.received.clear();

  QMouseEvent press(QEvent::MouseButtonPress, QPointF(23, 17), host.mapToGlobal(QPointF(23, 17)), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&host, &press);
  // Ends the test if nothing arrived, because the next lines index entry 0.
  ASSERT_FALSE(owner.with(0x5201).empty());
  EXPECT_EQ(owner.with(0x5201)[0].l, platform::pack_point(23, 17));
  EXPECT_EQ(owner.with(0x5201)[0].w, platform::mouse_keys::left_button);
}

}  // namespace
