/*
 * Turns the program's cursor shapes into Qt cursors and registers a backend that shows them. The
 * backend works through Qt's stack of override cursors, which outranks the cursor of whatever
 * widget is under the pointer.
 */
#include "platform/qt/cursors.h"

#include <QGuiApplication>
#include <QPixmap>

namespace platform::qt {

namespace {
QCursor image_cursor(const char* path) {
  // An image that fails to load gives a null pixmap, and the plain arrow stands in for it.
  const QPixmap image(QString::fromLatin1(path));
  // The arrow's tip is the hot spot.
  return image.isNull() ? QCursor(Qt::ArrowCursor) : QCursor(image, 0, 0);
}
}  // namespace

QCursor cursor_for(CursorShape shape) {
  switch (shape) {
    case CursorShape::arrow: return QCursor(Qt::ArrowCursor);
    case CursorShape::wait: return QCursor(Qt::WaitCursor);
    case CursorShape::cross: return QCursor(Qt::CrossCursor);
    case CursorShape::hand: return QCursor(Qt::PointingHandCursor);
    case CursorShape::size_all: return QCursor(Qt::SizeAllCursor);
    case CursorShape::action_one: return image_cursor(":/cursors/action_one.png");
    case CursorShape::action_two: return image_cursor(":/cursors/action_two.png");
    case CursorShape::action_alt: return image_cursor(":/cursors/action_alt.png");
    case CursorShape::action_link: return image_cursor(":/cursors/action_link.png");
    case CursorShape::orbit: return QCursor(Qt::OpenHandCursor);
    case CursorShape::walk: return QCursor(Qt::SizeVerCursor);
    case CursorShape::turn_head: return QCursor(Qt::SizeHorCursor);
    case CursorShape::up_down: return QCursor(Qt::UpArrowCursor);
    case CursorShape::rotate: return QCursor(Qt::ClosedHandCursor);
    case CursorShape::drag_fig: return image_cursor(":/cursors/drag_fig.png");
  }
  // Reached only by a value outside the cases above, such as a number cast to CursorShape.
  return QCursor(Qt::ArrowCursor);
}

void install_cursor_backend() {
  // Overrides stack up, so the whole stack is emptied before one is pushed. Otherwise wait
  // followed by hand would leave two entries, and a later arrow would have to know how many to
  // remove.
  set_cursor_backend([](CursorShape shape) {
    while (QGuiApplication::overrideCursor() != nullptr) QGuiApplication::restoreOverrideCursor();
    if (shape != CursorShape::arrow) QGuiApplication::setOverrideCursor(cursor_for(shape));
  });
}

}  // namespace platform::qt
