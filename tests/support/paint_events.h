#pragma once
// Seeing whether a widget painted after only the posted events ran: a frame
// must reach the screen without waiting for a timer.

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QWidget>

namespace test_support {

// Paint events a widget received.
class Paints : public QObject {
 public:
  explicit Paints(QWidget& widget) { widget.installEventFilter(this); }
  int count = 0;

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) ++count;
    return false;
  }
};

// Delivers what was posted, and what that posted in turn; runs no timer.
inline void deliver_posted_events() {
  for (int round = 0; round < 3; ++round) QCoreApplication::sendPostedEvents();
}

}  // namespace test_support
