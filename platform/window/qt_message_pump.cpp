/*
 * Turns a queue wake into a Qt event posted to this object, so that Qt delivers it on the object's
 * own thread and event() dispatches there.
 */
#include "platform/window/qt_message_pump.h"

#include <QCoreApplication>
#include <QEvent>

namespace platform {

namespace {
const QEvent::Type posted_messages_event = static_cast<QEvent::Type>(QEvent::registerEventType());
}

QtMessagePump::QtMessagePump() { set_message_pump_backend(this); }

// Removal takes the queue's mutex and so waits for a wake() still running on another thread.
QtMessagePump::~QtMessagePump() { remove_message_pump_backend(this); }

void QtMessagePump::wake() { QCoreApplication::postEvent(this, new QEvent(posted_messages_event)); }

void QtMessagePump::process_events() { QCoreApplication::processEvents(); }

bool QtMessagePump::event(QEvent* e) {
  if (e->type() != posted_messages_event) return QObject::event(e);
  dispatch_posted_messages();
  return true;
}

}  // namespace platform
