// The view's window on a real X display (Xvfb when there is none): a click
// delivered to the widget's native window reaches the owner, and a grab of
// the screen shows the presented frame with what was drawn on top of it
// until the next frame replaces both.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QWindow>

#include <functional>

#include "common/text/colour.h"
#include "platform/qt/window_host.h"
#include "platform/window/message_queue.h"
#include "scene/tree/xtrunk.h"
#include "tests/support/qt_settle.h"
#include "tests/xview/owner_window.h"
#include "xview/core/xview.h"

namespace {

constexpr int kSize = 96;
constexpr int kRed = 0x0000FF;    // red in the low byte
constexpr int kBlue = 0xFF0000;

using test_support::settle;

class ViewWindowOnX : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "run under an X display";
    view.LayoutWindows(0, kSize, kSize);
    platform::pump_messages();
    host.show();
    ASSERT_TRUE(settle([&] { return host.windowHandle() != nullptr && host.windowHandle()->isExposed(); }));
  }
  // The host's window as the X server holds it.
  QImage grab() {
    QApplication::processEvents();
    return host.screen()->grabWindow(host.winId()).toImage();
  }

  xview_test::OwnerWindow owner{kSize, kSize};
  XView view{owner.handle(), nullptr};
  platform::qt::WindowHost host{view.main_window};
};

TEST_F(ViewWindowOnX, AClickReachesTheOwnerWithItsPoint) {
  owner.received.clear();
  const QPointF at(23, 17);
  QMouseEvent press(QEvent::MouseButtonPress, at, host.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(host.windowHandle(), &press);
  const auto clicks = owner.with(0x5201);
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_EQ(clicks[0].l, platform::pack_point(23, 17));
  EXPECT_EQ(clicks[0].w, platform::mouse_keys::left_button);
}

TEST_F(ViewWindowOnX, AGrabShowsTheFrameWithTheOverlayUntilTheNextFrame) {
  view.background_colour = kBlue;
  view.SetCamera({0, -2000, 0}, {0, 0, 0}, 55, 0);
  const double corner[3] = {-300, -300, -300};
  view.GetTrunk(view.CreateBoxTrunk(corner, 600, 600, 600, 0, kRed))->UpdateWorldTransforms(1);
  view.Redraw(0);
  host.present(*view.main_dc);
  host.draw_on_top([](QPainter& p) { p.fillRect(4, 4, 12, 12, Qt::yellow); });

  const auto red_centre = [](const QImage& image) {
    const QColor c = image.pixelColor(kSize / 2, kSize / 2);
    return c.red() > 80 && c.red() > 2 * c.green() && c.red() > 2 * c.blue();
  };
  const auto overlay_at_corner = [](const QImage& image) { return image.pixelColor(8, 8) == QColor(Qt::yellow); };
  QImage shown;
  ASSERT_TRUE(settle([&] {
    shown = grab();
    return red_centre(shown) && overlay_at_corner(shown);
  }));
  EXPECT_EQ(shown.pixelColor(kSize - 3, kSize - 3), QColor(Qt::blue));  // the frame's background

  host.present(*view.main_dc);  // no new frame: the overlay stays
  EXPECT_TRUE(settle([&] { return overlay_at_corner(grab()); }));

  view.Redraw(0);
  host.present(*view.main_dc);
  ASSERT_TRUE(settle([&] {
    shown = grab();
    return shown.pixelColor(8, 8) == QColor(Qt::blue);
  }));
  EXPECT_TRUE(red_centre(shown));
}

}  // namespace
