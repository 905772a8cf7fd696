/*
 * Runs the periodic timers of all slots on one service thread, which sleeps until the earliest due
 * time and then posts the slot's message to its window. The free functions pass their calls to a
 * single TimerService, apart from mmtimer_delay_ms, which only converts. A window has to take a
 * slot before that slot can start. The first start creates the thread, and the stop or window
 * release that leaves no slot running joins it, so an idle table costs no thread.
 */
#include "common/media/mmtimer.h"

#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/window/message_queue.h"

namespace {

using platform::WindowHandle;
using Steady = std::chrono::steady_clock;

struct Slot {
  bool taken = false;
  WindowHandle window = WindowHandle::none;
  platform::Message message = 0;
  std::uint32_t period = 0;  // nonzero exactly while the timer runs
  std::uint32_t timer_id = 0;
  std::chrono::milliseconds delay{0};
  Steady::time_point due;
  std::atomic<std::int32_t> armed{0};
};

// Slot fields other than `armed` change only under the mutex; the service
// thread posts under it too, so a stop that returns has no tick in flight.
class TimerService {
 public:
  TimerService() {
    // The queue and the window table must outlive this object's thread.
    platform::queued_message_count();
    observer_ = platform::add_destroy_observer([this](WindowHandle h) { release_window(h); });
  }

  // The observer goes first so that no window release enters the object during teardown. Clearing
  // the periods makes join_if_idle see an idle table and end the thread; destroying a std::thread
  // that is still joinable would terminate the process.
  ~TimerService() {
    platform::remove_destroy_observer(observer_);
    {
      std::lock_guard lock(mutex_);
      for (Slot& s : slots_) s.period = 0;
    }
    join_if_idle();
  }

  // The whole table is scanned before a free slot is accepted, because the window's own slot may
  // lie behind a free one. A window that registers twice therefore keeps its slot.
  int find_slot(WindowHandle window) const {
    int free_slot = -1;
    for (int i = 0; i < mmtimer_slot_count; ++i) {
      if (slots_[i].taken && slots_[i].window == window) return i;
      if (!slots_[i].taken && free_slot < 0) free_slot = i;
    }
    return free_slot;
  }

  int register_window(WindowHandle window, platform::Message message) {
    if (!platform::is_window(window)) return -1;
    const int i = find_slot(window);
    if (i < 0) return -1;
    // stop locks the mutex itself and may wait for the service thread, which needs it too, so this
    // has to come before the lock below.
    if (slots_[i].period != 0) stop(i);
    std::lock_guard lock(mutex_);
    Slot& s = slots_[i];
    s.taken = true;
    s.window = window;
    s.message = message;
    s.period = 0;
    s.timer_id = 0;
    return i;
  }

  bool start(int slot, double interval_seconds) {
    const std::uint32_t delay = mmtimer_delay_ms(interval_seconds);
    if (!valid(slot) || !slots_[slot].taken || slots_[slot].period != 0 || delay == 0) return false;
    // No service thread exists at this point, so quit_ can be cleared without the lock. The last
    // join left it true, and a new thread would otherwise end at once.
    if (!thread_.joinable()) {
      quit_ = false;
      thread_ = std::thread([this] { run(); });
    }
    {
      std::lock_guard lock(mutex_);
      Slot& s = slots_[slot];
      // Only a running mark; the interval itself is in delay.
      s.period = 1;
      s.timer_id = ++last_timer_id_;
      s.delay = std::chrono::milliseconds(delay);
      s.due = Steady::now() + s.delay;
      s.armed.store(1);
      platform::post_message(s.window, JCOM_TIMER_STATE, 0, 0);
    }
    // The thread may be waiting without limit or for a later due time, so it must wake to take the
    // new slot into account.
    wake_.notify_all();
    return true;
  }

  void stop(int slot) {
    if (!valid(slot)) return;
    {
      std::lock_guard lock(mutex_);
      Slot& s = slots_[slot];
      s.armed.store(0);
      s.period = 0;
      s.timer_id = 0;
      if (s.taken) platform::post_message(s.window, JCOM_TIMER_STATE, 0, 1);
    }
    join_if_idle();
  }

  void arm(int slot) {
    if (valid(slot)) slots_[slot].armed.store(1);
  }

  bool running(int slot) const { return valid(slot) && slots_[slot].period != 0; }
  bool armed(int slot) const { return valid(slot) && slots_[slot].armed.load() == 1; }

 private:
  static bool valid(int slot) { return slot >= 0 && slot < mmtimer_slot_count; }

  // Frees the slot without posting JCOM_TIMER_STATE, unlike stop, because the window is going
  // away.
  void release_window(WindowHandle h) {
    for (int i = 0; i < mmtimer_slot_count; ++i) {
      if (!slots_[i].taken || slots_[i].window != h) continue;
      {
        std::lock_guard lock(mutex_);
        Slot& s = slots_[i];
        s.taken = false;
        s.window = WindowHandle::none;
        s.period = 0;
        s.timer_id = 0;
        s.armed.store(0);
      }
      join_if_idle();
    }
  }

  bool any_running() const {
    for (const Slot& s : slots_)
      if (s.period != 0) return true;
    return false;
  }

  // Call without holding the mutex. The join also happens after the lock is released, since run
  // needs the mutex to leave its wait and see quit_.
  void join_if_idle() {
    {
      std::lock_guard lock(mutex_);
      if (any_running() || !thread_.joinable()) return;
      quit_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }

  void run() {
    std::unique_lock lock(mutex_);
    while (!quit_) {
      Steady::time_point next = Steady::time_point::max();
      for (const Slot& s : slots_)
        if (s.period != 0 && s.due < next) next = s.due;
      if (next == Steady::time_point::max()) {
        wake_.wait(lock);
        continue;
      }
      // Any wake before the timeout, spurious ones included, goes back to test quit_ and find the
      // earliest due time again.
      if (wake_.wait_until(lock, next) == std::cv_status::no_timeout) continue;
      const auto now = Steady::now();
      for (Slot& s : slots_) {
        if (s.period == 0 || s.due > now) continue;
        tick(s);
        // A late timer skips the ticks it missed rather than firing in a burst.
        s.due += s.delay;
        // With a delay of 100 ms and due at 1000, a pass at 1030 gives 1100 and keeps the rhythm.
        // A pass at 1350 finds 1100 already past and sets 1450.
        if (s.due <= now) s.due = now + s.delay;
      }
    }
  }

  static void tick(Slot& s) {
    std::int32_t expected = 1;
    // The exchange tests and disarms in one step, so several arm calls between two ticks lead to
    // one message, and an arm made after it counts for the next tick.
    if (s.armed.compare_exchange_strong(expected, 0)) platform::post_message(s.window, s.message, 0, 0);
  }

  std::array<Slot, mmtimer_slot_count> slots_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::thread thread_;
  bool quit_ = false;
  std::uint32_t last_timer_id_ = 0;
  int observer_ = 0;
};

// Built on first use, so the destroy observer is added only once a timer function needs the
// service.
TimerService& service() {
  static TimerService s;
  return s;
}

}  // namespace

int mmtimer_register(WindowHandle window, platform::Message message) {
  return service().register_window(window, message);
}

int mmtimer_find_slot(WindowHandle window) { return service().find_slot(window); }

std::uint32_t mmtimer_delay_ms(double interval_seconds) {
  if (!std::isfinite(interval_seconds) || interval_seconds <= 0) return 0;
  // 0.0166 s gives 16.6 + 0.5, truncated to 17. 0.0004 s gives 0.9, truncated to 0, and is refused
  // although it is above zero.
  const double ms = std::trunc(interval_seconds * 1000.0 + 0.5);
  return ms >= 1 && ms <= mmtimer_max_delay_ms ? static_cast<std::uint32_t>(ms) : 0;
}

bool mmtimer_start(int slot, double interval_seconds, int) { return service().start(slot, interval_seconds); }

void mmtimer_stop(int slot) { service().stop(slot); }

void mmtimer_arm(int slot) { service().arm(slot); }

bool mmtimer_running(int slot) { return service().running(slot); }

bool mmtimer_armed(int slot) { return service().armed(slot); }
