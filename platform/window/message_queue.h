#pragma once
// Posted messages: a bounded first-in first-out queue that any thread may
// post to and the UI thread drains. Who wakes the UI thread depends on the
// back end: headless, the caller pumps (and may wait for a message); with
// Qt, posting wakes the Qt event loop (qt_message_pump.h). Nested loops
// (long camera walks, modal prompts) call pump_messages() in either case.

#include <chrono>

#include "platform/window/window.h"

namespace platform {

inline constexpr int max_posted_messages = 10000;

// Queues a message for the window; false when h is no window or the queue
// is full. Messages reach their window in the order they were posted; a
// window destroyed meanwhile never sees them.
bool post_message(WindowHandle h, Message m, WParam w = 0, LParam l = 0);

// On the UI thread: lets the back end run its own events, then dispatches
// the messages queued when the call began (a handler that posts again is
// served by the next pump). Returns how many were dispatched; 0 off the
// UI thread.
int pump_messages();

struct PostedMessage {
  WindowHandle window = WindowHandle::none;
  Message message = 0;
  WParam w = 0;
  LParam l = 0;
};

// On the UI thread: lets the back end run its own events, then removes the
// oldest queued message of a live window without dispatching it (loops that
// must look at a message before passing it on). False when none is queued.
bool take_posted_message(PostedMessage& out);

// The dispatch half of pump_messages(), for back ends to call when woken.
int dispatch_posted_messages();

// Blocks until a message is queued or the time runs out; true when one is
// queued.
bool wait_for_message(std::chrono::milliseconds timeout);

int queued_message_count();

// The UI side of a back end. wake() may be called from any thread, at most
// once per batch of posts until the back end pumps again.
class MessagePumpBackend {
 public:
  virtual ~MessagePumpBackend() = default;
  virtual void wake() = 0;
  virtual void process_events() = 0;
};

// Installs a back end (not owned); null returns to headless pumping.
void set_message_pump_backend(MessagePumpBackend* backend);
// Returns to headless pumping if this back end is the one installed.
void remove_message_pump_backend(MessagePumpBackend* backend);

}  // namespace platform
