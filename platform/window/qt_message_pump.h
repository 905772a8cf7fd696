#pragma once
// The Qt back end of the message queue: while an object of this class
// lives, posting a message wakes the Qt event loop of the thread that
// created it (the UI thread), which then dispatches the posted messages.

#include <QObject>

#include "platform/window/message_queue.h"

namespace platform {

class QtMessagePump : public QObject, public MessagePumpBackend {
 public:
  QtMessagePump();
  ~QtMessagePump() override;
  QtMessagePump(const QtMessagePump&) = delete;
  QtMessagePump& operator=(const QtMessagePump&) = delete;

  void wake() override;
  void process_events() override;

 protected:
  bool event(QEvent* e) override;
};

}  // namespace platform
