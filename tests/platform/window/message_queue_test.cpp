/*
 * Tests the queue that carries posted messages to the thread that pumps it. Messages are posted
 * from workers, from handlers and from the test itself, then delivered by pump_messages() to
 * RecordingWindow objects, whose records show what arrived and in what order. The queue is shared
 * by all windows here, so tests drain what they post; a leftover message would upset the counts of
 * a later test.
 */
#include "platform/window/message_queue.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "tests/platform/window/recording_window.h"

namespace {

using namespace platform;
using namespace std::chrono_literals;
using test_support::RecordingWindow;

// Pumps until the window has received `count` messages of the kind or a
// generous time has passed.
void pump_until(const RecordingWindow& win, Message m, std::size_t count) {
  // Running out of time is not reported here, so the caller has to check what arrived. The wait is
  // cut into 100 ms steps so that the deadline is looked at again even when nothing is posted.
  const auto give_up = std::chrono::steady_clock::now() + 20s;
  auto received = [&] {
    std::size_t n = 0;
    for (const auto& r : win.received) n += r.message == m;
    return n;
  };
  while (received() < count && std::chrono::steady_clock::now() < give_up) {
    wait_for_message(100ms);
    pump_messages();
  }
}

TEST(MessageQueue, PostsFromWorkerThreadsArriveOnTheUiThreadInOrder) {
  // Declared before win because the window's destructor still sends wm::destroy to the handler,
  // which writes to this vector.
  std::vector<std::thread::id> threads;
  RecordingWindow win;
  win.on_message = [&](WindowHandle, Message, WParam, LParam) -> std::optional<LResult> {
    threads.push_back(std::this_thread::get_id());
    return std::nullopt;
  };
  constexpr int per_worker = 500;
  std::vector<std::thread> workers;
  for (WParam worker = 0; worker < 2; ++worker)
    workers.emplace_back([&, worker] {
      for (int i = 0; i < per_worker; ++i) ASSERT_TRUE(post_message(win.handle, wm::user, worker, i));
    });
  pump_until(win, wm::user, 2 * per_worker);
  for (auto& t : workers) t.join();

  // The two workers may interleave freely, so order is checked per worker: w is the worker's index
  // and l its running number, which must match the next one expected.
  LParam next[2] = {0, 0};
  int seen = 0;
  for (const auto& r : win.received) {
    if (r.message != wm::user) continue;
    EXPECT_EQ(r.l, next[r.w]++) << "worker " << r.w;
    ++seen;
  }
  EXPECT_EQ(seen, 2 * per_worker);
  for (auto id : threads) EXPECT_EQ(id, std::this_thread::get_id());
}

TEST(MessageQueue, ANestedPumpInsideAHandlerKeepsThePostingOrder) {
  RecordingWindow win;
  std::vector<LParam> order;
  win.on_message = [&](WindowHandle, Message m, WParam, LParam l) -> std::optional<LResult> {
    if (m != wm::user) return std::nullopt;
    order.push_back(l);
    if (l == 0) {
      // Message 0 is being handled while 1 and 2 still wait, so 3 goes behind them. Whichever pump
      // delivers the rest, the order must be 0, 1, 2, 3.
      post_message(win.handle, wm::user, 0, 3);  // after everything queued so far
      pump_messages();                           // as a long camera walk does
    }
    return 0;
  };
  for (LParam l = 0; l < 3; ++l) post_message(win.handle, wm::user, 0, l);
  pump_messages();
  pump_messages();
  EXPECT_EQ(order, (std::vector<LParam>{0, 1, 2, 3}));
}

TEST(MessageQueue, AHandlerThatPostsAgainIsServedByTheNextPump) {
  RecordingWindow win;
  win.on_message = [&](WindowHandle h, Message m, WParam, LParam) -> std::optional<LResult> {
    if (m == wm::user) post_message(h, wm::user);
    return std::nullopt;
  };
  post_message(win.handle, wm::user);
  // The handler posts a new message during the pump, yet the count is 1: a pump leaves messages
  // posted meanwhile for the next call, or this one would not end.
  EXPECT_EQ(pump_messages(), 1);
  EXPECT_EQ(pump_messages(), 1);
  EXPECT_EQ(queued_message_count(), 1);
  // Without the handler the last message is not posted again, so this pump empties the queue.
  win.on_message = nullptr;
  pump_messages();
}

TEST(MessageQueue, MessagesForAWindowDestroyedMeanwhileAreDropped) {
  RecordingWindow keeper;
  std::vector<Message> seen;
  {
    RecordingWindow doomed;
    doomed.on_message = [&](WindowHandle, Message m, WParam, LParam) -> std::optional<LResult> {
      seen.push_back(m);
      return std::nullopt;
    };
    EXPECT_TRUE(post_message(doomed.handle, wm::user));
    EXPECT_TRUE(post_message(keeper.handle, wm::user));
  }
  // Two messages were posted, but the one for the destroyed window is neither delivered nor
  // counted. That window's handler saw just its wm::destroy.
  EXPECT_EQ(pump_messages(), 1);
  EXPECT_EQ(keeper.messages(), (std::vector<Message>{wm::user}));
  EXPECT_EQ(seen, (std::vector<Message>{wm::destroy}));
  EXPECT_FALSE(post_message(WindowHandle::none, wm::user));
}

TEST(MessageQueue, TheQueueIsBounded) {
  RecordingWindow win;
  // The loop also stops once this passes the maximum, so a queue without a bound would end at
  // max_posted_messages + 1 and fail the check instead of running on.
  int accepted = 0;
  while (post_message(win.handle, wm::user) && accepted <= max_posted_messages) ++accepted;
  EXPECT_EQ(accepted, max_posted_messages);
  EXPECT_EQ(pump_messages(), max_posted_messages);
  // Pumping has made room, so posting works again.
  EXPECT_TRUE(post_message(win.handle, wm::user));
  pump_messages();
}

TEST(MessageQueue, WaitReturnsWhenAWorkerPosts) {
  RecordingWindow win;
  EXPECT_FALSE(wait_for_message(10ms));
  std::thread worker([&] {
    // The delay makes it likely that the main thread is already waiting when the post comes.
    std::this_thread::sleep_for(20ms);
    post_message(win.handle, wm::user);
  });
  EXPECT_TRUE(wait_for_message(20s));
  worker.join();
  EXPECT_EQ(pump_messages(), 1);
}

}  // namespace
