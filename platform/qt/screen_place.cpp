/*
 * Filters the events of a widget and its chain of parents, and moves the window whenever its
 * rectangle differs from the widget's place on the screen.
 */
#include "platform/qt/screen_place.h"

#include <QEvent>

namespace platform::qt {

ScreenPlace::ScreenPlace(QWidget& widget, WindowHandle window) : QObject(&widget), widget_(widget), window_(window) {
  watch();
  follow();
}

void ScreenPlace::watch() {
  // A watched parent may have been destroyed since, which leaves its QPointer null.
  for (const QPointer<QWidget>& w : watched_)
    if (w) w->removeEventFilter(this);
  watched_.clear();
  for (QWidget* w = &widget_; w != nullptr; w = w->parentWidget()) {
    w->installEventFilter(this);
    watched_.emplace_back(w);
  }
}

void ScreenPlace::follow() {
  const QPoint origin = widget_.mapToGlobal(QPoint(0, 0));
  const WindowRect place{origin.x(), origin.y(), widget_.width(), widget_.height()};
  if (window_rect(window_) != place) move_window(window_, place);
}

bool ScreenPlace::eventFilter(QObject*, QEvent* e) {
  switch (e->type()) {
    case QEvent::ParentChange:
      // The new parents must be watched before their moves can be followed, and the old ones let
      // go.
      watch();
      follow();
      break;
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
      follow();
      break;
    default:
      break;
  }
  // The events are only observed; true would keep them from the widgets.
  return false;
}

}  // namespace platform::qt
