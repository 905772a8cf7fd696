/*
 * Checks that posted messages and Qt events are served together while a QtMessagePump exists. One
 * test lets Qt's loop deliver posts from a worker, one lets pump_messages() run a Qt timer, and
 * one replaces a pump and then relies on Qt alone.
 */
#include "platform/window/qt_message_pump.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <memory>
#include <thread>

#include "tests/platform/window/recording_window.h"

namespace {

using namespace platform;
using test_support::RecordingWindow;

TEST(QtMessagePump, APostFromAWorkerWakesTheQtEventLoop) {
  QtMessagePump pump;
  RecordingWindow win;
  QEventLoop loop;
  win.on_message = [&](WindowHandle, Message m, WParam, LParam l) -> std::optional<LResult> {
    if (m == wm::user && l == 2) loop.quit();
    return std::nullopt;
  };
  bool timed_out = false;
  // With loop as its context, the timer is dropped when loop is destroyed, so the callback cannot
  // touch locals that are gone.
  QTimer::singleShot(20000, &loop, [&] {
    timed_out = true;
    loop.quit();
  });
  std::thread worker([&] {
    for (LParam l = 0; l < 3; ++l) post_message(win.handle, wm::user, 0, l);
  });
  loop.exec();
  worker.join();
  EXPECT_FALSE(timed_out);
  ASSERT_EQ(win.messages(), (std::vector<Message>{wm::user, wm::user, wm::user}));
  EXPECT_EQ(win.received.back().l, 2);
}

TEST(QtMessagePump, PumpingFromANestedLoopRunsQtEventsToo) {
  QtMessagePump pump;
  RecordingWindow win;
  bool qt_event_ran = false;
  QTimer::singleShot(0, [&] { qt_event_ran = true; });
  post_message(win.handle, wm::user);
  // The count is left open; delivery is checked through the window's record below.
  EXPECT_GE(pump_messages(), 0);
  EXPECT_TRUE(qt_event_ran);
  EXPECT_EQ(win.messages(), (std::vector<Message>{wm::user}));
}

TEST(QtMessagePump, ReplacingAPumpKeepsTheNewOneInstalled) {
  auto first = std::make_unique<QtMessagePump>();
  QtMessagePump second;
  // The older pump goes after the newer one was installed, and its destructor must not detach that
  // newer one.
  first.reset();
  RecordingWindow win;
  post_message(win.handle, wm::user);
  QCoreApplication::processEvents();  // Qt alone, no pump of ours
  EXPECT_EQ(win.messages(), (std::vector<Message>{wm::user}));
}

}  // namespace
