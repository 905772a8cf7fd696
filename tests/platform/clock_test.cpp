/*
 * Checks the conversion between time points and local calendar fields, the replaceable clock
 * behind the current time, and the steady counter. Calendar tests run in a fixture that sets the
 * zone to UTC, so their results do not depend on the machine; the counter test needs no zone.
 */
#include "platform/clock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <thread>

namespace {

using namespace std::chrono;
using platform::LocalTime;

class UtcZone : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* tz = std::getenv("TZ");
    // The value is copied because the setenv below may invalidate the pointer getenv returned.
    // had_ tells an unset TZ from an empty one, so TearDown can restore either.
    saved_ = tz ? tz : "";
    had_ = tz != nullptr;
    setenv("TZ", "UTC", 1);
    tzset();
  }
  void TearDown() override {
    if (had_) setenv("TZ", saved_.c_str(), 1);
    else unsetenv("TZ");
    tzset();
  }

 private:
  std::string saved_;
  bool had_ = false;
};

TEST_F(UtcZone, LocalTimeFieldsAndWeekday) {
  // 2026-12-12 13:54:29.123 UTC was a Saturday.
  const system_clock::time_point t = sys_days{2026y / 12 / 12} + 13h + 54min + 29s + 123ms;
  const LocalTime lt = platform::to_local_time(t);
  // The weekday stands between month and day and counts from Sunday as 0, so Saturday is 6.
  EXPECT_EQ(lt, (LocalTime{2026, 12, 6, 12, 13, 54, 29, 123}));
  EXPECT_EQ(platform::from_local_time(lt), t);
}

TEST_F(UtcZone, TimesBeforeTheEpochKeepTheirMilliseconds) {
  // This is 750 ms before the epoch. Rounding towards zero would give second 0 of 1970, so the
  // seconds must round down, leaving 250 ms.
  const system_clock::time_point t = sys_days{1969y / 12 / 31} + 23h + 59min + 59s + 250ms;
  EXPECT_EQ(platform::to_local_time(t), (LocalTime{1969, 12, 3, 31, 23, 59, 59, 250}));
}

TEST_F(UtcZone, ImpossibleRecordsAreRefused) {
  // Each record breaks one limit: 30 February, month 13, hour 24, millisecond 1000.
  for (const LocalTime& bad : {LocalTime{2026, 2, 0, 30, 0, 0, 0, 0}, LocalTime{2026, 13, 0, 1, 0, 0, 0, 0},
                               LocalTime{2026, 1, 0, 1, 24, 0, 0, 0}, LocalTime{2026, 1, 0, 1, 0, 0, 0, 1000}})
    EXPECT_FALSE(platform::from_local_time(bad));
}

TEST_F(UtcZone, ManualClockDrivesEveryReader) {
  platform::ManualClock manual(sys_days{2000y / 1 / 1});
  {
    platform::ScopedClock scope(manual);
    manual.advance(1500ms);
    EXPECT_EQ(platform::local_time_now(), (LocalTime{2000, 1, 6, 1, 0, 0, 1, 500}));
    // 1500 ms at a million ticks a second is 1,500,000.
    EXPECT_EQ(platform::clock().counter(), 1'500'000);
    EXPECT_EQ(platform::clock().counter_frequency(), 1'000'000);
  }
  EXPECT_GT(platform::local_time_now().year, 2020) << "system clock restored";
}

// The counter measures real time at its stated frequency: a 50 ms sleep
// counts at least 50 ms of ticks, and never goes backwards.
TEST(SteadyCounter, CountsRealTimeAtItsFrequency) {
  const auto& c = platform::clock();
  const auto frequency = c.counter_frequency();
  ASSERT_GT(frequency, 0);
  const auto started = steady_clock::now();
  const auto a = c.counter();
  std::this_thread::sleep_for(50ms);
  const auto b = c.counter();
  const double counted = static_cast<double>(b - a) / static_cast<double>(frequency);
  const double elapsed = duration<double>(steady_clock::now() - started).count();
  EXPECT_GE(counted, 0.050);
  // The steady clock is read outside both counter reads, so its span bounds the counted time from
  // above, with 1 ms of tolerance.
  EXPECT_LE(counted, elapsed + 0.001);
}

}  // namespace
