#pragma once
// A view on a manual clock with box trunks that carry action texts.

#include <gtest/gtest.h>

#include <chrono>

#include "platform/clock.h"
#include "tests/xview/owner_window.h"
#include "xview/core/xview.h"

namespace xview_test {

// The calendar time as the clock's time point (local time).
std::chrono::system_clock::time_point at_local(const platform::LocalTime& t);
// The time moved by milliseconds over the whole calendar.
platform::LocalTime plus_ms(platform::LocalTime t, double ms);

class AnimationFixture : public ::testing::Test {
 protected:
  AnimationFixture();
  ~AnimationFixture() override;

  // A box trunk whose item 1 carries the action text; its index.
  int box_with_actions(const char* action_text, double x = 0);
  void advance_ms(int ms) { manual.advance(std::chrono::milliseconds(ms)); }
  platform::LocalTime now() const { return platform::to_local_time(manual.now()); }
  // Milliseconds from the start of the test to the stamp.
  double ms_since_start(const platform::LocalTime& stamp) const;

  static constexpr platform::LocalTime kStart{2026, 5, 4, 14, 10, 0, 0, 0};  // a Thursday
  platform::ManualClock manual;
  platform::ScopedClock installed{manual};
  OwnerWindow owner;
  XView view;
};

}  // namespace xview_test
