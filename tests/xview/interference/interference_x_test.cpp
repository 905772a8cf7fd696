// The interference check's progress line on a real X display (Xvfb when
// there is none): the check processes no events while it runs, yet the
// line it draws straight onto the window is on the screen when the first
// pair has been tested.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWindow>
#include <functional>

#include "platform/input_state.h"
#include "platform/key_poll.h"
#include "platform/qt/window_host.h"
#include "platform/window/message_queue.h"
#include "scene/tree/xtrunk.h"
#include "tests/support/qt_settle.h"
#include "tests/xview/owner_window.h"
#include "xview/core/xview.h"
#include "xview/interference/interference_settings.h"

namespace {

constexpr int kWidth = 240;
constexpr int kHeight = 64;
constexpr int kBlue = 0xFF0000;

using test_support::settle;

TEST(InterferenceOnX, TheProgressLineIsOnTheScreenWhileTheCheckRuns) {
  ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "run under an X display";
  xview_test::OwnerWindow owner{kWidth, kHeight};
  XView view{owner.handle(), nullptr};
  view.background_colour = kBlue;
  view.LayoutWindows(0, kWidth, kHeight);
  platform::pump_messages();
  platform::qt::WindowHost host{view.main_window};
  host.show();
  ASSERT_TRUE(settle([&] { return host.windowHandle() != nullptr && host.windowHandle()->isExposed(); }));
  for (double x : {-300.0, -100.0, 1000.0}) {
    const double corner[3] = {x - 150, -150, -150};
    view.GetTrunk(view.CreateBoxTrunk(corner, 300, 300, 300, 0, 0x808080))->UpdateWorldTransforms(1);
  }
  view.Redraw(0);
  host.present(*view.main_dc);
  ASSERT_TRUE(settle([&] {
    const QImage shown = host.screen()->grabWindow(host.winId()).toImage();
    return shown.pixelColor(kWidth - 2, 2) == QColor(Qt::blue);
  }));

  int green = 0, polls = 0;
  const platform::KeyPoll previous = platform::set_key_poll([&] {
    if (++polls > 1) return;
    // No event is processed here: what the grab shows was painted already.
    const QImage shown = host.screen()->grabWindow(host.winId()).toImage();
    for (int y = 19; y < 38; ++y)
      for (int x = 0; x < kWidth; ++x) green += shown.pixelColor(x, y) == QColor(Qt::green) ? 1 : 0;
    platform::set_key_down(platform::kVkEscape, true);
  });
  InterferenceSettings settings;
  settings.method = 0;
  settings.a_against_a = 1;
  view.CheckInterference(&settings);
  platform::set_key_poll(previous);
  platform::release_all_keys();
  EXPECT_EQ(polls, 1);
  EXPECT_GT(green, 20);
}

}  // namespace
