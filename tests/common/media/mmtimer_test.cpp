/*
 * Checks a set of timer slots that post messages to windows, using the real clock and a
 * RecordingWindow that keeps what it receives. A window registers for a slot, starts it with an
 * interval in seconds, and gets one tick; each further tick needs mmtimer_arm. Messages arrive
 * only while the test pumps its queue, so each wait here also pumps. Starts and stops are
 * announced by JCOM_TIMER_STATE messages.
 */
#include "common/media/mmtimer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "platform/window/message_queue.h"
#include "tests/platform/window/recording_window.h"

namespace {

using namespace platform;
using namespace std::chrono_literals;
using test_support::RecordingWindow;
using Steady = std::chrono::steady_clock;

// Pumps the UI thread's messages for the given time, waking on each post.
void pump_for(std::chrono::milliseconds span) {
  const auto end = Steady::now() + span;
  for (auto now = Steady::now(); now < end; now = Steady::now()) {
    // The cast drops fractions of a millisecond, so the last part of the span would become a wait
    // of 0 and a busy loop. The added 1 ms prevents that and may overrun the span slightly.
    wait_for_message(std::chrono::duration_cast<std::chrono::milliseconds>(end - now) + 1ms);
    pump_messages();
  }
}

// Pumps until `done` holds, or fails the test after a generous time.
template <typename Done>
void pump_until(Done done) {
  const auto give_up = Steady::now() + 20s;
  while (!done() && Steady::now() < give_up) {
    // The wait is capped at 50 ms so that the condition and the deadline are looked at again even
    // when no message comes.
    wait_for_message(50ms);
    pump_messages();
  }
  // A failed ASSERT returns only from this helper; the calling test goes on.
  ASSERT_TRUE(done());
}

// The LParam tells the event: 0 for a start, 1 for a stop.
std::vector<LParam> timer_states(const RecordingWindow& win) {
  std::vector<LParam> out;
  for (const auto& r : win.received)
    if (r.message == JCOM_TIMER_STATE) out.push_back(r.l);
  return out;
}

int ticks(const RecordingWindow& win) {
  int n = 0;
  for (const auto& r : win.received) n += r.message == JCOM_ANIM_TICK;
  return n;
}

TEST(MmTimer, ReArmedAt30PerSecondTicksAbout30TimesASecond) {
  RecordingWindow win;
  const int slot = mmtimer_register(win.handle, JCOM_ANIM_TICK);
  ASSERT_GE(slot, 0);
  // Arming inside the tick handler is what keeps the ticks coming, as an animated window would do
  // it.
  win.on_message = [&](WindowHandle, Message m, WParam, LParam) -> std::optional<LResult> {
    if (m == JCOM_ANIM_TICK) mmtimer_arm(slot);
    return std::nullopt;
  };
  ASSERT_TRUE(mmtimer_start(slot, 1.0 / 30, 0));
  pump_for(1000ms);
  mmtimer_stop(slot);
  const int n = ticks(win);
  // 1/30 s rounds to 33 ms, so about 30 ticks fit in the second. The margin of five either way
  // absorbs scheduling delays.
  EXPECT_GE(n, 25);
  EXPECT_LE(n, 35);
}

TEST(MmTimer, ATickIsPostedOnlyAfterTheWindowReArms) {
  RecordingWindow win;
  const int slot = mmtimer_register(win.handle, JCOM_ANIM_TICK);
  ASSERT_TRUE(mmtimer_start(slot, 0.005));
  for (int round = 1; round <= 3; ++round) {
    pump_until([&] { return ticks(win) == round; });
    // Posting a tick uses up the armed state, which the start had set for the first round.
    EXPECT_FALSE(mmtimer_armed(slot));
    // Twenty periods pass without a re-arm: nothing more may arrive.
    pump_for(100ms);
    EXPECT_EQ(ticks(win), round);
    mmtimer_arm(slot);
  }
  mmtimer_stop(slot);
}

TEST(MmTimer, WithoutReArmExactlyOneTickPerStart) {
  RecordingWindow win;
  const int slot = mmtimer_register(win.handle, JCOM_ANIM_TICK);
  ASSERT_TRUE(mmtimer_start(slot, 1.0 / 30));
  // 300 ms is about nine periods, so a timer that ignored the missing re-arm would show more than
  // one tick.
  pump_for(300ms);
  EXPECT_EQ(ticks(win), 1);
  mmtimer_stop(slot);
  ASSERT_TRUE(mmtimer_start(slot, 1.0 / 30));
  pump_for(300ms);
  mmtimer_stop(slot);
  EXPECT_EQ(ticks(win), 2);
}

TEST(MmTimer, StateMessagesTellStartsAndStopsInOrder) {
  RecordingWindow win;
  const int slot = mmtimer_register(win.handle, wm::user + 9);
  mmtimer_stop(slot);  // not running: the stop notice still comes
  ASSERT_TRUE(mmtimer_start(slot, 1.0));
  EXPECT_TRUE(mmtimer_running(slot));
  EXPECT_FALSE(mmtimer_start(slot, 0.01));  // a running slot keeps its interval
  mmtimer_stop(slot);
  EXPECT_FALSE(mmtimer_running(slot));
  pump_messages();
  // Stop on the idle slot, start, stop. The refused second start adds no entry, otherwise another
  // 0 would appear.
  EXPECT_EQ(timer_states(win), (std::vector<LParam>{1, 0, 1}));
  for (const auto& r : win.received)
    if (r.message == JCOM_TIMER_STATE) {
      EXPECT_EQ(r.w, 0u);
    }
}

TEST(MmTimer, NoTickArrivesAfterStop) {
  RecordingWindow win;
  const int slot = mmtimer_register(win.handle, JCOM_ANIM_TICK);
  ASSERT_TRUE(mmtimer_start(slot, 0.001));
  pump_until([&] { return ticks(win) == 1; });
  mmtimer_arm(slot);
  mmtimer_stop(slot);
  // A tick may already be in the queue when the timer stops, and pumping still delivers it. The
  // count takes in other queued messages such as the stop notice, so this is an upper bound and
  // not an exact number.
  const int at_stop = ticks(win) + queued_message_count();
  pump_for(50ms);
  EXPECT_LE(ticks(win), at_stop);
  EXPECT_FALSE(mmtimer_armed(slot));
}

TEST(MmTimer, SlotsAreBoundedAndFreedWithTheirWindows) {
  // Held by pointer so that single windows can be destroyed at a chosen moment while the others
  // keep their slots.
  std::vector<std::unique_ptr<RecordingWindow>> windows;
  std::vector<int> slots;
  for (int i = 0; i < mmtimer_slot_count; ++i) {
    windows.push_back(std::make_unique<RecordingWindow>());
    slots.push_back(mmtimer_register(windows.back()->handle, JCOM_ANIM_TICK));
    ASSERT_GE(slots.back(), 0) << i;
  }
  EXPECT_EQ(mmtimer_register(windows[5]->handle, JCOM_ANIM_TICK), slots[5]);  // same window, same slot

  RecordingWindow extra;
  EXPECT_EQ(mmtimer_register(extra.handle, JCOM_ANIM_TICK), -1);
  EXPECT_EQ(mmtimer_find_slot(extra.handle), -1);

  ASSERT_TRUE(mmtimer_start(slots[7], 0.01));
  windows[7].reset();  // destroying a window stops and frees its slot
  EXPECT_FALSE(mmtimer_running(slots[7]));
  // All other slots are still taken, so the new window can only get the one just freed.
  EXPECT_EQ(mmtimer_register(extra.handle, JCOM_ANIM_TICK), slots[7]);
  windows.clear();
  pump_messages();

  // Views made and destroyed over and over never run out of slots.
  for (int i = 0; i < 3 * mmtimer_slot_count; ++i) {
    // Each view dies at the end of its round with its timer still running, so destruction alone
    // has to stop the timer and free the slot.
    RecordingWindow view;
    const int slot = mmtimer_register(view.handle, JCOM_ANIM_TICK);
    ASSERT_GE(slot, 0) << i;
    ASSERT_TRUE(mmtimer_start(slot, 0.01));
  }
  pump_messages();
}

TEST(MmTimer, RegisteringARunningSlotAgainStopsItsTimer) {
  RecordingWindow win;
  const int slot = mmtimer_register(win.handle, JCOM_ANIM_TICK);
  ASSERT_TRUE(mmtimer_start(slot, 0.01));
  // The same slot comes back with the new message, but its timer is stopped, so the caller has to
  // start it again.
  EXPECT_EQ(mmtimer_register(win.handle, wm::user + 3), slot);
  EXPECT_FALSE(mmtimer_running(slot));
  EXPECT_TRUE(mmtimer_start(slot, 0.001));  // starts afresh, ticking the new message
  pump_until([&] { return !win.received.empty() && win.received.back().message == wm::user + 3; });
  mmtimer_stop(slot);
  EXPECT_EQ(ticks(win), 0);
}

TEST(MmTimer, RefusedCallsChangeNothing) {
  RecordingWindow win;
  const int slot = mmtimer_register(win.handle, JCOM_ANIM_TICK);
  EXPECT_EQ(mmtimer_register(WindowHandle::none, JCOM_ANIM_TICK), -1);
  // A rate of 0 per second gives an infinite interval.
  for (double interval : {0.0, -1.0, std::numeric_limits<double>::infinity(), std::nan(""), 0.0004})
    EXPECT_FALSE(mmtimer_start(slot, interval));
  // The two indexes just outside the valid range, 0 to mmtimer_slot_count - 1.
  for (int bad : {-1, mmtimer_slot_count}) {
    EXPECT_FALSE(mmtimer_start(bad, 0.1));
    mmtimer_stop(bad);
    mmtimer_arm(bad);
  }
  EXPECT_FALSE(mmtimer_running(slot));
  pump_messages();
  // Stopping an invalid slot posts no notice, unlike stopping a valid slot that is idle.
  EXPECT_TRUE(timer_states(win).empty());
}

// An expected ms of 0 marks an interval that gives no usable delay.
struct DelayCase {
  double seconds;
  std::uint32_t ms;
};

TEST(MmTimer, IntervalsRoundToWholeMilliseconds) {
  // Rounding is to the nearest millisecond: 33.3 gives 33, 16.7 gives 17, and 0.5 goes up to 1
  // while 0.4 falls to 0. 1000 s is still accepted, and one millisecond more gives 0.
  for (const auto& c : {DelayCase{1.0 / 30, 33}, DelayCase{1.0 / 60, 17}, DelayCase{0.0005, 1}, DelayCase{0.0004, 0},
                        DelayCase{1.0, 1000}, DelayCase{1000.0, 1'000'000}, DelayCase{1000.001, 0},
                        DelayCase{0.0, 0}, DelayCase{-0.5, 0},
                        DelayCase{std::numeric_limits<double>::infinity(), 0}})
    EXPECT_EQ(mmtimer_delay_ms(c.seconds), c.ms) << c.seconds;
}

}  // namespace
