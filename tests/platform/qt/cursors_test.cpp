/*
 * Checks the Qt cursors made for the platform's shapes and the backend that shows them. Once the
 * backend is installed, set_cursor makes wait or cross the application's override cursor, and the
 * arrow takes it away.
 */
#include "platform/qt/cursors.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPixmap>

namespace {

using platform::CursorShape;

TEST(QtCursors, ActionShapesAreOurImagesWithTheHotSpotAtTheTip) {
  for (const CursorShape shape :
       {CursorShape::action_one, CursorShape::action_two, CursorShape::action_alt, CursorShape::action_link}) {
    const QCursor cursor = platform::qt::cursor_for(shape);
    EXPECT_EQ(cursor.shape(), Qt::BitmapCursor);
    EXPECT_EQ(cursor.pixmap().size(), QSize(32, 32));
    EXPECT_EQ(cursor.hotSpot(), QPoint(0, 0));
  }
  // Size and hot spot are equal for both, so only the pixels tell them apart.
  EXPECT_NE(platform::qt::cursor_for(CursorShape::action_one).pixmap().toImage(),
            platform::qt::cursor_for(CursorShape::action_two).pixmap().toImage());
  EXPECT_EQ(platform::qt::cursor_for(CursorShape::wait).shape(), Qt::WaitCursor);
  EXPECT_EQ(platform::qt::cursor_for(CursorShape::size_all).shape(), Qt::SizeAllCursor);
}

TEST(QtCursors, TheWaitCursorCoversTheApplicationUntilTheArrowReturns) {
  platform::qt::install_cursor_backend();
  platform::set_cursor(CursorShape::wait);
  ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
  // Qt stacks override cursors; were this one pushed onto wait, the arrow would have two to
  // remove.
  platform::set_cursor(CursorShape::cross);
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::CrossCursor) << "shapes replace, never stack";
  platform::set_cursor(CursorShape::arrow);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  platform::set_cursor_backend(nullptr);
}

}  // namespace
