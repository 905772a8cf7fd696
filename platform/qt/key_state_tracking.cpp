#include "platform/qt/key_state_tracking.h"

#include <QApplication>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWheelEvent>

#include "platform/input_state.h"
#include "platform/qt/window_host.h"

namespace platform::qt {
namespace {

// The tracked key a key event is about, or 0.
int tracked_key(int qt_key) {
  switch (qt_key) {
    case Qt::Key_Shift: return kVkShift;
    case Qt::Key_Control: return kVkControl;
    case Qt::Key_Alt: return kVkMenu;
    case Qt::Key_Escape: return kVkEscape;
    default: return 0;
  }
}

class KeyStateFilter : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    switch (e->type()) {
      case QEvent::KeyPress:
      case QEvent::KeyRelease: {
        const auto* k = static_cast<QKeyEvent*>(e);
        note_modifiers(k->modifiers());
        // The pressed or released key itself by the event, whichever state
        // (before or after the event) the platform reports with it.
        if (const int key = tracked_key(k->key()); key != 0) set_key_down(key, e->type() == QEvent::KeyPress);
        break;
      }
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseMove:
      case QEvent::Wheel: note_modifiers(static_cast<QInputEvent*>(e)->modifiers()); break;
      case QEvent::Drop: note_modifiers(static_cast<QDropEvent*>(e)->modifiers()); break;
      case QEvent::ApplicationStateChange:
        if (static_cast<QApplicationStateChangeEvent*>(e)->applicationState() != Qt::ApplicationActive)
          release_all_keys();
        break;
      default: break;
    }
    return QObject::eventFilter(watched, e);
  }
};

}  // namespace

void track_key_state() {
  static QPointer<KeyStateFilter> filter;
  QCoreApplication* app = QCoreApplication::instance();
  if (app == nullptr || filter != nullptr) return;
  filter = new KeyStateFilter(app);
  app->installEventFilter(filter);
}

}  // namespace platform::qt
