// Offscreen there is no window system to ask: the poll says so and leaves
// the injected key state as it was.
#include "platform/qt/window_key_poll.h"

#include <gtest/gtest.h>

#include "platform/input_state.h"
#include "platform/key_poll.h"

namespace {

using namespace platform;

TEST(WindowKeyPoll, OffscreenKeepsTheInjectedState) {
  set_key_down(kVkEscape, true);
  EXPECT_FALSE(qt::poll_window_keys());
  EXPECT_TRUE(key_down(kVkEscape));
  qt::install_window_key_poll();
  poll_keys();
  EXPECT_TRUE(key_down(kVkEscape));
  set_key_poll(nullptr);
  release_all_keys();
}

TEST(KeyPoll, InstallingReturnsTheReplacedPollAndAnEmptyOneRemovesIt) {
  int first = 0, second = 0;
  EXPECT_FALSE(set_key_poll([&] { ++first; }));
  poll_keys();
  const KeyPoll replaced = set_key_poll([&] { ++second; });
  ASSERT_TRUE(replaced);
  poll_keys();
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
  set_key_poll(nullptr);
  poll_keys();  // nothing installed: nothing runs
  EXPECT_EQ(second, 1);
}

}  // namespace
