/*
 * Keeps posted messages in one deque under a mutex until the UI thread takes them out.
 * post_message() appends and wakes the installed back end; pump_messages() first lets that back
 * end run its events, then dispatches, while take_posted_message() hands the oldest message to its
 * caller instead. The mutex is released before a window procedure or process_events() runs,
 * because either may come back into the queue.
 */
#include "platform/window/message_queue.h"

#include <condition_variable>
#include <deque>
#include <mutex>

namespace platform {

namespace {

struct Posted {
  WindowHandle window;
  Message message;
  WParam w;
  LParam l;
};

struct Queue {
  std::mutex mutex;
  std::condition_variable arrived;
  std::deque<Posted> items;
  MessagePumpBackend* backend = nullptr;
  bool wake_pending = false;
};

Queue& queue() {
  static Queue q;
  return q;
}

}  // namespace

bool post_message(WindowHandle h, Message m, WParam w, LParam l) {
  if (!is_window(h)) return false;
  Queue& q = queue();
  {
    std::lock_guard lock(q.mutex);
    if (q.items.size() >= max_posted_messages) return false;
    q.items.push_back({h, m, w, l});
    // Waking under the lock keeps the back end alive while it is used.
    if (q.backend && !q.wake_pending) {
      q.wake_pending = true;
      // Runs with the mutex held, so a wake() that called back into the queue would deadlock.
      q.backend->wake();
    }
  }
  q.arrived.notify_all();
  return true;
}

int dispatch_posted_messages() {
  if (!on_ui_thread()) return 0;
  Queue& q = queue();
  std::size_t batch = 0;
  {
    std::lock_guard lock(q.mutex);
    // Cleared in the same locked step that counts the batch, so a handler's own post, which lies
    // beyond this batch, asks for a new wake.
    q.wake_pending = false;
    batch = q.items.size();
  }
  int dispatched = 0;
  // One at a time from the front, so a nested pump inside a handler keeps
  // the posting order.
  for (std::size_t i = 0; i < batch; ++i) {
    Posted p{};
    {
      std::lock_guard lock(q.mutex);
      // A nested pump may have used up the batch: of three messages, the first handler can pump
      // the other two, and the loop ends here.
      if (q.items.empty()) break;
      p = q.items.front();
      q.items.pop_front();
    }
    if (!is_window(p.window)) continue;
    send_message(p.window, p.message, p.w, p.l);
    ++dispatched;
  }
  return dispatched;
}

int pump_messages() {
  if (!on_ui_thread()) return 0;
  MessagePumpBackend* backend = nullptr;
  {
    Queue& q = queue();
    std::lock_guard lock(q.mutex);
    backend = q.backend;
  }
  if (backend) backend->process_events();
  return dispatch_posted_messages();
}

bool take_posted_message(PostedMessage& out) {
  if (!on_ui_thread()) return false;
  Queue& q = queue();
  MessagePumpBackend* backend = nullptr;
  {
    std::lock_guard lock(q.mutex);
    backend = q.backend;
  }
  if (backend) backend->process_events();
  for (;;) {
    Posted p{};
    {
      std::lock_guard lock(q.mutex);
      if (q.items.empty()) return false;
      p = q.items.front();
      q.items.pop_front();
    }
    if (!is_window(p.window)) continue;
    out = {p.window, p.message, p.w, p.l};
    return true;
  }
}

bool wait_for_message(std::chrono::milliseconds timeout) {
  Queue& q = queue();
  std::unique_lock lock(q.mutex);
  // The predicate covers spurious wake-ups and returns at once when something is already queued,
  // even if its window has died since.
  return q.arrived.wait_for(lock, timeout, [&] { return !q.items.empty(); });
}

int queued_message_count() {
  Queue& q = queue();
  std::lock_guard lock(q.mutex);
  return static_cast<int>(q.items.size());
}

void set_message_pump_backend(MessagePumpBackend* backend) {
  Queue& q = queue();
  std::lock_guard lock(q.mutex);
  q.backend = backend;
  q.wake_pending = false;
  // Messages posted while no back end was installed woke nobody, so the new one is woken for them
  // here.
  if (backend && !q.items.empty()) {
    q.wake_pending = true;
    backend->wake();
  }
}

void remove_message_pump_backend(MessagePumpBackend* backend) {
  Queue& q = queue();
  std::lock_guard lock(q.mutex);
  if (q.backend != backend) return;
  q.backend = nullptr;
  q.wake_pending = false;
}

}  // namespace platform
