/*
 * Checks the popup that shows a comment's platform window above the main one. After making it, the
 * test changes only the platform window and expects the Qt widget to follow in opacity, visibility
 * and geometry without taking the focus.
 */
#include "platform/qt/comment_popup.h"

#include <gtest/gtest.h>

#include <QApplication>

#include "platform/qt/window_host.h"
#include "platform/window/window_opacity.h"
#include "tests/platform/window/recording_window.h"

namespace {

TEST(CommentPopup, ShowsWithoutTakingTheFocusAtTheOpacityGiven) {
  test_support::RecordingWindow main_window{platform::WindowDesc{nullptr, {}, {}, {0, 0, 200, 100}, true}};
  // The main window gets the focus first, so a popup that took it would be noticed.
  platform::qt::WindowHost main_host(main_window.handle);
  main_host.show();
  main_host.activateWindow();
  main_host.setFocus();
  QApplication::processEvents();

  test_support::RecordingWindow comment{platform::WindowDesc{nullptr, {}, main_window.handle, {30, 40, 128, 64}, false}};
  auto popup = platform::qt::make_comment_popup(comment.handle);
  EXPECT_FALSE(popup->isVisible()) << "a hidden window stays hidden";
  EXPECT_TRUE(popup->isWindow());
  const Qt::WindowFlags flags = popup->windowFlags();
  EXPECT_TRUE(flags.testFlag(Qt::FramelessWindowHint));
  EXPECT_TRUE(flags.testFlag(Qt::WindowDoesNotAcceptFocus));

  platform::set_window_alpha(comment.handle, 128);  // as the view makes it see-through
  // Alpha 0 to 255 maps to opacity 0.0 to 1.0, so 128 is about 0.502.
  EXPECT_NEAR(popup->windowOpacity(), 128 / 255.0, 0.01);
  platform::show_window(comment.handle, true);  // as the view shows its comment
  QApplication::processEvents();
  EXPECT_TRUE(popup->isVisible());
  EXPECT_EQ(popup->geometry(), QRect(30, 40, 128, 64));
  EXPECT_FALSE(popup->hasFocus());
  EXPECT_NE(QApplication::activeWindow(), popup.get());
  if (QApplication::focusWidget() != nullptr) {
    EXPECT_EQ(QApplication::focusWidget(), &main_host);
  }

  // Values out of range are held to the nearest end: 400 counts as 255 and -3 as 0.
  platform::set_window_alpha(comment.handle, 400);
  EXPECT_DOUBLE_EQ(popup->windowOpacity(), 1.0);
  platform::set_window_alpha(comment.handle, -3);
  EXPECT_DOUBLE_EQ(popup->windowOpacity(), 0.0);
}

}  // namespace
