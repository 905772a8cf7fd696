#include "platform/qt/key_state_tracking.h"

#include <xcb/xcb.h>

#include <QAbstractEventDispatcher>
#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QWheelEvent>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/input_state.h"
#include "platform/qt/window_host.h"
#include "platform/qt/x11_connection.h"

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

// What the X keyboard extension's state notice holds at these bytes: its
// kind (the event's second byte) and the effective modifiers.
constexpr std::uint8_t kXkbStateNotify = 2;
constexpr std::size_t kXkbKindByte = 1;
constexpr std::size_t kXkbModsByte = 9;

Qt::KeyboardModifiers from_x_mods(std::uint8_t mods) {
  Qt::KeyboardModifiers modifiers;
  if (mods & XCB_MOD_MASK_SHIFT) modifiers |= Qt::ShiftModifier;
  if (mods & XCB_MOD_MASK_CONTROL) modifiers |= Qt::ControlModifier;
  if (mods & XCB_MOD_MASK_1) modifiers |= Qt::AltModifier;
  return modifiers;
}

// Follows the keyboard's modifiers through the state notices Qt asks the
// server for, in the order of the events, and keeps them as they stand at
// a drop message until the drop has been handled.
class DropKeysFilter : public QAbstractNativeEventFilter {
 public:
  explicit DropKeysFilter(xcb_connection_t* connection) {
    constexpr std::string_view xkb = "XKEYBOARD";
    constexpr std::string_view drop = "XdndDrop";
    std::unique_ptr<xcb_query_extension_reply_t, decltype(&std::free)> extension(
        xcb_query_extension_reply(connection, xcb_query_extension(connection, xkb.size(), xkb.data()), nullptr),
        &std::free);
    if (extension && extension->present) xkb_event_ = extension->first_event;
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, drop.size(), drop.data()), nullptr),
        &std::free);
    if (atom) drop_atom_ = atom->atom;
    // The state before any notice: as the server holds it now.
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    std::unique_ptr<xcb_query_pointer_reply_t, decltype(&std::free)> pointer(
        xcb_query_pointer_reply(connection, xcb_query_pointer(connection, root), nullptr), &std::free);
    if (pointer) mods_ = from_x_mods(static_cast<std::uint8_t>(pointer->mask));
  }

  std::optional<Qt::KeyboardModifiers> at_drop() const { return at_drop_; }

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t" || xkb_event_ == 0) return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    const std::uint8_t kind = event->response_type & 0x7F;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(event);
    if (kind == xkb_event_ && bytes[kXkbKindByte] == kXkbStateNotify) {
      mods_ = from_x_mods(bytes[kXkbModsByte]);
    } else if (kind == XCB_CLIENT_MESSAGE && drop_atom_ != XCB_NONE && mods_ &&
               reinterpret_cast<const xcb_client_message_event_t*>(event)->type == drop_atom_) {
      // Qt handles the drop before it returns to the event loop.
      at_drop_ = mods_;
      QTimer::singleShot(0, [this] { at_drop_.reset(); });
    }
    return false;
  }

 private:
  std::uint8_t xkb_event_ = 0;
  xcb_atom_t drop_atom_ = XCB_NONE;
  std::optional<Qt::KeyboardModifiers> mods_;  // none when the server could not be asked
  std::optional<Qt::KeyboardModifiers> at_drop_;
};

DropKeysFilter* drop_keys() {
  static DropKeysFilter* filter = [] {
    xcb_connection_t* connection = x11_connection();
    auto* dispatcher = QAbstractEventDispatcher::instance();
    if (connection == nullptr || dispatcher == nullptr) return static_cast<DropKeysFilter*>(nullptr);
    auto* made = new DropKeysFilter(connection);  // lives as long as the program
    dispatcher->installNativeEventFilter(made);
    return made;
  }();
  return filter;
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
      case QEvent::Drop: note_modifiers(drop_modifiers(*static_cast<QDropEvent*>(e))); break;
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
  drop_keys();
}

Qt::KeyboardModifiers drop_modifiers(const QDropEvent& e) {
  const DropKeysFilter* keys = drop_keys();
  const std::optional<Qt::KeyboardModifiers> held = keys != nullptr ? keys->at_drop() : std::nullopt;
  return held ? *held : e.modifiers();
}

}  // namespace platform::qt
