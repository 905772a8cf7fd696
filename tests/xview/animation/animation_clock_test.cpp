// The animation clock and the interpolation by time, across a month's end
// and across a pause.
#include "common/files/calendar.h"
#include "tests/xview/animation/animation_fixture.h"

namespace {

using xview_test::AnimationFixture;
using xview_test::plus_ms;

class AnimationClock : public AnimationFixture {};

TEST_F(AnimationClock, InterpolatesAlongTheThreeCurvesAcrossAMonthEnd) {
  // The second start lies 100 ms before midnight on 31 March, so its quarter point is 1 April at
  // 0:00:00.150 and the elapsed time must be counted across the month.
  const platform::LocalTime starts[] = {{2026, 6, 0, 14, 10, 0, 0, 0}, {2026, 3, 0, 31, 23, 59, 59, 900}};
  for (const platform::LocalTime& start : starts) {
    SCOPED_TRACE(start.month);
    const platform::LocalTime quarter = plus_ms(start, 250);
    const struct {
      // A quarter of the way from 0 to 10, curve 1 is linear and gives 2.5. Curve 0 starts fast,
      // 10 * (1 - 0.75 * 0.75) = 4.375, and curve 2 starts slowly, 10 * 0.25 * 0.25 = 0.625. The
      // 1.9 acts as curve 1, so the fraction is cut off and not rounded.
      double curve, value;
    } curves[] = {{0, 4.375}, {1, 2.5}, {2, 0.625}, {1.9, 2.5}};
    for (const auto& c : curves) {
      double value = -7;
      EXPECT_EQ(view.InterpolateByTime(quarter, 0, 10, start, 1000, &value, c.curve), 0);
      EXPECT_DOUBLE_EQ(value, c.value) << c.curve;
      value = -7;
      // The result gives the phase: -1 before the start, 0 under way, and 1 from the moment the
      // duration is used up, here at exactly 1000 ms.
      EXPECT_EQ(view.InterpolateByTime(plus_ms(start, 1000), 0, 10, start, 1000, &value, c.curve), 1);
      EXPECT_DOUBLE_EQ(value, 10);
      value = -7;
      EXPECT_EQ(view.InterpolateByTime(plus_ms(start, -1), 0, 10, start, 1000, &value, c.curve), -1);
      EXPECT_DOUBLE_EQ(value, -7) << "before the start the value is left alone";
    }
    double value = -7;
    EXPECT_EQ(view.InterpolateByTime(quarter, 0, 10, start, 1000, &value, 3), 0);
    EXPECT_DOUBLE_EQ(value, -7) << "an unknown curve leaves the value";
    // A caller that needs just the phase may pass no value pointer.
    EXPECT_EQ(view.InterpolateByTime(plus_ms(start, 999), 0, 10, start, 1000, nullptr, 1), 0);
  }
}

TEST_F(AnimationClock, RunsBehindTheLocalTimeByThePausedTime) {
  EXPECT_EQ(view.GetNow(), kStart);
  // 8000 ms of local time less 5000 ms of pause leave 3000 ms on the animation clock.
  view.actions.paused_ms = 5000;
  advance_ms(8000);
  EXPECT_DOUBLE_EQ(ms_since_start(view.GetNow()), 3000);
  EXPECT_EQ(view.last_stamp, view.GetNow());
}

TEST_F(AnimationClock, ARecordingClockStandsUntilTheRecorderMovesIt) {
  // While recording, GetNow answers movie_clock, so the 5 seconds that pass below don't show.
  view.recording = 1;
  view.actions.movie_clock = plus_ms(kStart, 33);
  advance_ms(5000);
  EXPECT_DOUBLE_EQ(ms_since_start(view.GetNow()), 33);
  view.recording_paused = 1;
  EXPECT_DOUBLE_EQ(ms_since_start(view.GetNow()), 5000);
  EXPECT_DOUBLE_EQ(ms_since_start(view.actions.movie_clock), 5000) << "a paused recording follows the clock";
}

}  // namespace
