/*
 * Checks the table of held keys, which is shared by the whole process: set_key_down changes an
 * entry, key_down reads it, and release_all_keys clears them.
 */
#include "platform/input_state.h"

#include <gtest/gtest.h>

namespace {

using namespace platform;

TEST(InputState, KeysAreHeldUntilReleased) {
  // Clears whatever an earlier test in this process left held.
  release_all_keys();
  EXPECT_FALSE(key_down(kVkEscape));
  set_key_down(kVkEscape, true);
  set_key_down(kVkShift, true);
  EXPECT_TRUE(key_down(kVkEscape));
  EXPECT_TRUE(key_down(kVkShift));
  EXPECT_FALSE(key_down(kVkControl));
  set_key_down(kVkEscape, false);
  EXPECT_FALSE(key_down(kVkEscape));
  release_all_keys();
  EXPECT_FALSE(key_down(kVkShift));
}

TEST(InputState, CodesOutsideTheTableAreNeverHeld) {
  set_key_down(-1, true);
  set_key_down(256, true);
  set_key_down(1 << 30, true);
  EXPECT_FALSE(key_down(-1));
  EXPECT_FALSE(key_down(256));
  EXPECT_FALSE(key_down(1 << 30));
}

}  // namespace
