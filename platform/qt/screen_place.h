#pragma once
// Keeps a window at a widget's place on the screen, so the chain of windows
// inside it adds up to screen coordinates: the widget or any widget it sits
// in moving, resizing, showing or changing parent moves the window then and
// there.

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <vector>

#include "platform/window/window.h"

namespace platform::qt {

class ScreenPlace : public QObject {
 public:
  // Places the window at once; lives as a child of the widget.
  ScreenPlace(QWidget& widget, WindowHandle window);

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void watch();
  void follow();

  QWidget& widget_;
  WindowHandle window_;
  std::vector<QPointer<QWidget>> watched_;
};

}  // namespace platform::qt
