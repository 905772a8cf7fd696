/*
 * Drives the window layer with real windows and checks which messages arrive, in what order and
 * with which answers. Most cases build a RecordingWindow, let its on_message hook answer or pass
 * with std::nullopt, call the free functions on its handle and then compare what was recorded.
 * received keeps the leading wm::create, while messages() leaves it out, so indexes into the two
 * differ by one. The window table and the observer lists outlive a single case, so windows must be
 * destroyed and observers removed before a case ends.
 */
#include "platform/window/window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <thread>
#include <vector>

#include "tests/platform/window/recording_window.h"

namespace {

using namespace platform;
using test_support::RecordingWindow;

TEST(Window, SendCallsTheProcedureAtOnceAndReturnsItsAnswer) {
  RecordingWindow win;
  win.on_message = [](WindowHandle, Message m, WParam w, LParam l) -> std::optional<LResult> {
    if (m == wm::user + 1) return static_cast<LResult>(w) + l;
    return std::nullopt;
  };
  ASSERT_TRUE(is_window(win.handle));
  EXPECT_EQ(send_message(win.handle, wm::user + 1, 40, 2), 42);
  // The hook was assigned after construction, so wm::create was recorded without passing through
  // it.
  EXPECT_EQ(win.received.front().message, wm::create);
  EXPECT_EQ(win.received.back(), (test_support::Received{win.handle, wm::user + 1, 40, 2}));
}

TEST(Window, SendReenteredFromAHandlerNestsInOrder) {
  RecordingWindow outer;
  RecordingWindow inner;
  std::vector<int> trace;
  inner.on_message = [&](WindowHandle, Message m, WParam w, LParam) -> std::optional<LResult> {
    if (m != wm::user) return std::nullopt;
    trace.push_back(static_cast<int>(w));
    // Back into the outer window while its own send is still running.
    return w < 3 ? send_message(outer.handle, wm::user, w + 1) + 1 : 100;
  };
  outer.on_message = [&](WindowHandle, Message m, WParam w, LParam) -> std::optional<LResult> {
    if (m != wm::user) return std::nullopt;
    trace.push_back(-static_cast<int>(w));
    return send_message(inner.handle, wm::user, w) + 1;
  };
  // The innermost call, w = 3, answers 100. Each of the five calls around it adds 1 on the way
  // out: 101, 102, 103, 104, 105. The trace shows the outer window with negative numbers, each
  // entry made before the next send.
  EXPECT_EQ(send_message(outer.handle, wm::user, 1), 105);
  EXPECT_EQ(trace, (std::vector<int>{-1, 1, -2, 2, -3, 3}));
}

TEST(Window, AWindowMayDestroyItselfInsideItsProcedure) {
  auto win = std::make_unique<RecordingWindow>();
  const WindowHandle h = win->handle;
  // The hook answers 7 to wm::destroy as well but destroys only on wm::user, so the nested message
  // does not recurse. The 7 for wm::user must still reach the sender although the handle is dead
  // by then.
  win->on_message = [](WindowHandle self, Message m, WParam, LParam) -> std::optional<LResult> {
    if (m == wm::user) destroy_window(self);
    return 7;
  };
  EXPECT_EQ(send_message(h, wm::user), 7);
  EXPECT_FALSE(is_window(h));
  EXPECT_EQ(win->messages(), (std::vector<Message>{wm::user, wm::destroy}));
}

TEST(Window, CloseByDefaultDestroysAndDestroyTakesChildrenAndOwnedWindows) {
  RecordingWindow top;
  RecordingWindow child(WindowDesc{.parent = top.handle});
  RecordingWindow owned(WindowDesc{.owner = top.handle});
  RecordingWindow grandchild(WindowDesc{.parent = child.handle});
  RecordingWindow other;
  EXPECT_EQ(parent_of(child.handle), top.handle);
  EXPECT_EQ(owner_of(owned.handle), top.handle);

  std::vector<WindowHandle> gone;
  const int id = add_destroy_observer([&](WindowHandle h) { gone.push_back(h); });
  send_message(top.handle, wm::close);
  // Has to happen before the case ends: gone is destroyed before the windows declared above it,
  // and the destructor of other still destroys a window, which would call the observer with a
  // dangling reference.
  remove_destroy_observer(id);

  for (WindowHandle h : {top.handle, child.handle, owned.handle, grandchild.handle}) EXPECT_FALSE(is_window(h));
  EXPECT_TRUE(is_window(other.handle));
  EXPECT_EQ(top.messages(), (std::vector<Message>{wm::close, wm::destroy}));
  // Only top was asked to close; the windows below it get wm::destroy without a wm::close of their
  // own.
  EXPECT_EQ(grandchild.messages(), (std::vector<Message>{wm::destroy}));
  // Children go before their parent is finally removed.
  EXPECT_EQ(gone.size(), 4u);
  EXPECT_EQ(gone.back(), top.handle);
  EXPECT_FALSE(destroy_window(top.handle));
}

TEST(Window, StaleAndForeignHandlesAreNoWindows) {
  WindowHandle stale;
  {
    RecordingWindow win;
    stale = win.handle;
  }
  RecordingWindow reused;  // may take the same table slot
  // A dead handle must stay dead even when a new window sits in its old slot, so it may not
  // compare equal to the new handle. Calls on it answer 0, false or an empty rectangle.
  for (WindowHandle h : {stale, WindowHandle::none, static_cast<WindowHandle>(0xFFFFFFFFu)}) {
    EXPECT_FALSE(is_window(h));
    EXPECT_EQ(send_message(h, wm::user), 0);
    EXPECT_FALSE(move_window(h, {1, 2, 3, 4}));
    EXPECT_EQ(window_rect(h), WindowRect{});
  }
  EXPECT_NE(stale, reused.handle);
  EXPECT_EQ(create_window(WindowDesc{.parent = stale}), WindowHandle::none);
}

TEST(Window, MoveAndShowSendOnlyWhatChanged) {
  RecordingWindow win(WindowDesc{.rect = {10, 20, 300, 200}});
  // Same rectangle as at creation, so nothing is sent. The next call changes the position alone
  // and the one after it the size alone, giving one wm::move and one wm::size.
  move_window(win.handle, {10, 20, 300, 200});
  move_window(win.handle, {-5, -7, 300, 200});
  move_window(win.handle, {-5, -7, 640, 480});
  show_window(win.handle, true);
  show_window(win.handle, true);
  show_window(win.handle, false);

  const auto& r = win.received;
  ASSERT_EQ(win.messages(), (std::vector<Message>{wm::move, wm::size, wm::show_window, wm::show_window}));
  EXPECT_EQ(point_x(r[1].l), -5);
  EXPECT_EQ(point_y(r[1].l), -7);
  EXPECT_EQ(low_word(static_cast<std::uintptr_t>(r[2].l)), 640);
  EXPECT_EQ(high_word(static_cast<std::uintptr_t>(r[2].l)), 480);
  EXPECT_EQ(r[3].w, 1u);
  EXPECT_EQ(r[4].w, 0u);
  EXPECT_EQ(window_rect(win.handle), (WindowRect{-5, -7, 640, 480}));
  EXPECT_FALSE(is_visible(win.handle));
}

TEST(Window, PlacementObserversHearOfEveryChangeAfterTheWindowDoes) {
  RecordingWindow win;
  std::vector<std::pair<WindowHandle, std::size_t>> heard;  // with the messages the window had by then
  const int id = add_placement_observer([&](WindowHandle h) { heard.emplace_back(h, win.received.size()); });
  move_window(win.handle, {1, 2, 30, 40});
  move_window(win.handle, {1, 2, 30, 40});
  show_window(win.handle, true);
  show_window(win.handle, true);
  remove_placement_observer(id);
  move_window(win.handle, {0, 0, 1, 1});
  const std::size_t before = 1;  // wm::create
  // The first move changes position and size, so two messages precede a single notification: 1 + 2
  // = 3. Showing adds one more, making 4. Repeated calls and the move after removal are not heard.
  EXPECT_EQ(heard, (std::vector<std::pair<WindowHandle, std::size_t>>{{win.handle, before + 2},
                                                                      {win.handle, before + 3}}));
}

TEST(Window, ACreateAnswerOfMinusOneUndoesTheWindow) {
  int destroys = 0;
  const WindowHandle h = create_window(WindowDesc{.proc = [&](WindowHandle, Message m, WParam, LParam) -> LResult {
    if (m == wm::destroy) ++destroys;
    return m == wm::create ? -1 : 0;
  }});
  EXPECT_EQ(h, WindowHandle::none);
  // Even a window refused at creation gets its wm::destroy, exactly once.
  EXPECT_EQ(destroys, 1);
}

TEST(Window, TheTableIsBoundedAndFreedSlotsAreUsedAgain) {
  // Windows alive before this case count against the limit, so the loop fills only what is left.
  const int before = window_count();
  std::vector<WindowHandle> made;
  for (int i = before; i < max_windows; ++i) made.push_back(create_window({}));
  EXPECT_EQ(window_count(), max_windows);
  EXPECT_EQ(std::count(made.begin(), made.end(), WindowHandle::none), 0);
  EXPECT_EQ(create_window({}), WindowHandle::none);

  destroy_window(made.back());
  made.back() = create_window({});
  EXPECT_NE(made.back(), WindowHandle::none);
  for (WindowHandle h : made) destroy_window(h);
  EXPECT_EQ(window_count(), before);
}

TEST(Window, OtherThreadsCannotCreateOrSend) {
  RecordingWindow win;
  WindowHandle created{};
  // Starts at -1 so that the 0 checked below can only come from send_message.
  LResult answer = -1;
  std::thread([&] {
    created = create_window({});
    answer = send_message(win.handle, wm::user);
  }).join();
  EXPECT_EQ(created, WindowHandle::none);
  EXPECT_EQ(answer, 0);
  EXPECT_TRUE(win.messages().empty());
}

struct PointCase {
  int x, y;
};

TEST(Messages, PointsPackAsSigned16BitHalves) {
  for (const auto& c : {PointCase{0, 0}, PointCase{1, -1}, PointCase{-32768, 32767}, PointCase{1920, 1080},
                        PointCase{-40, 600}}) {
    const LParam packed = pack_point(c.x, c.y);
    EXPECT_EQ(point_x(packed), c.x) << c.x << "," << c.y;
    EXPECT_EQ(point_y(packed), c.y) << c.x << "," << c.y;
  }
  EXPECT_EQ(pack_point(3, 2), 0x00020003);
  // The sign of x must not spill into the upper half, which holds y.
  EXPECT_EQ(pack_point(-1, 0), 0x0000FFFF);
  // 0xFF88 read as a signed 16-bit number is -120, one wheel step backwards.
  EXPECT_EQ(wheel_steps(static_cast<WParam>(0xFF88) << 16), -wheel_delta);
}

}  // namespace
