// The handle forms leave every figure unlocked again, also when the second
// of two handles cannot be locked.

#include <gtest/gtest.h>

#include "figure2d/api/engine_types.h"
#include "platform/memory_blocks.h"

namespace {

struct TwoFigures {
  FigureHandle live = riru_open();
  FigureHandle dead = riru_open();
  TwoFigures() { riru_close(dead); }
  ~TwoFigures() { EXPECT_EQ(riru_close(live), 1); }
};

TEST(HandleWrappers, TwoHandleFormsUnlockTheFirstWhenTheSecondFails) {
  TwoFigures f;
  EXPECT_EQ(riru_bridge(f.live, 0, 0, f.dead, 0), -1);
  EXPECT_EQ(riru_bridge(f.dead, 0, 0, f.live, 0), -1);
  EXPECT_EQ(riru_equ(f.live, f.dead), 0);
  EXPECT_EQ(riru_equ(f.dead, f.live), 0);
  EXPECT_EQ(platform::mem_lock_count(f.live), 0);
}

TEST(HandleWrappers, CallsLeaveTheFigureUnlocked) {
  TwoFigures f;
  const int line = riru_line_set(f.live, 0, 0, 0, 10, 10);
  ASSERT_GE(line, 0);
  EXPECT_GE(riru_bridge(f.live, line, line, f.live, 0), 0);  // one figure as source and target
  EXPECT_GE(riru_gbaketu(f.live, 0), 0);
  EXPECT_EQ(riru_gdxdy(f.live, 0, 1, 1), 1);
  EXPECT_EQ(riru_new(f.live), 0);
  EXPECT_EQ(platform::mem_lock_count(f.live), 0);
}

}  // namespace
