/*
 * Checks that a platform window keeps the screen place and size of a Qt widget nested in two
 * others. The rows run in order on the same widgets, each starting from what the last one left.
 */
#include "platform/qt/screen_place.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

#include <functional>
#include <vector>

#include "tests/platform/window/recording_window.h"

namespace {

// The window stands at the widget's place on the screen after each change
// of the widget or of a widget it sits in, a new parent included.
TEST(ScreenPlace, TheWindowFollowsTheWidgetAndEveryWidgetItSitsIn) {
  test_support::RecordingWindow window{platform::WindowDesc{nullptr, {}, {}, {0, 0, 10, 10}, true}};
  QWidget top;
  QWidget middle(&top);
  QWidget inner(&middle);
  top.setGeometry(100, 80, 300, 200);
  middle.setGeometry(10, 20, 200, 150);
  inner.setGeometry(5, 6, 50, 40);
  top.show();
  QApplication::processEvents();
  // The window still stands at 0, 0 here, so the first row shows that it is placed without any
  // widget changing.
  new platform::qt::ScreenPlace(inner, window.handle);
  struct Row {
    const char* change;
    std::function<void()> make;
  };
  const std::vector<Row> rows = {
      {"as made", [] {}},
      {"the window it sits in moves", [&] { top.move(140, 90); }},
      {"the widget between moves", [&] { middle.move(30, 25); }},
      {"the widget moves and grows", [&] { inner.setGeometry(7, 9, 60, 45); }},
      {"the widget goes into another", [&] {
         // setParent() hides the widget, so it is shown again.
         inner.setParent(&top);
         inner.show();
       }},
      {"its new parent moves", [&] { top.move(60, 50); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.change);
    row.make();
    QApplication::processEvents();
    // Asked of Qt, as the system may place top elsewhere; left as set, the first row gives 100 +
    // 10 + 5 = 115 and 80 + 20 + 6 = 106.
    const QPoint origin = inner.mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(platform::window_rect(window.handle),
              (platform::WindowRect{origin.x(), origin.y(), inner.width(), inner.height()}));
  }
}

}  // namespace
