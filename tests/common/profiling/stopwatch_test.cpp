/*
 * Checks a table of numbered stopwatches that add up the time between start and stop, using a
 * clock the tests move by hand. A slot's total grows only when a stop follows a start, while its
 * start count rises with every accepted start. The table is reset before use.
 */
#include "common/profiling/stopwatch.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using namespace std::chrono_literals;

class StopwatchTest : public ::testing::Test {
 protected:
  // 100 ms before the end of January (UTC): the first pair crosses into February.
  platform::ManualClock clock_{std::chrono::sys_days{std::chrono::year{2026} / 1 / 31} + 23h + 59min + 59s + 900ms};
  // Refers to clock_, so it must be declared after it and is destroyed before it.
  platform::ScopedClock scoped_{clock_};
  StopwatchTable table_;
};

TEST_F(StopwatchTest, PairsAddUpAcrossTheMonthEnd) {
  stopwatch_reset_all(&table_);
  EXPECT_EQ(stopwatch_start(&table_, 2), 1);
  clock_.advance(250ms);
  EXPECT_EQ(stopwatch_stop(&table_, 2), 2);
  // Starting returns the number of starts so far; stopping returns the slot number it was given,
  // even for a slot outside the table.
  EXPECT_EQ(stopwatch_start(&table_, 2), 2);
  clock_.advance(250ms);
  stopwatch_stop(&table_, 2);
  EXPECT_NEAR(table_.total[2], 0.5, 1e-9);
  EXPECT_EQ(table_.starts[2], 2);
  EXPECT_EQ(table_.running[2], 0);
}

TEST_F(StopwatchTest, StopWithoutStartAndRestart) {
  stopwatch_reset_all(&table_);
  clock_.advance(100ms);
  stopwatch_stop(&table_, 5);
  EXPECT_EQ(table_.total[5], 0.0);
  EXPECT_EQ(table_.starts[5], 0);

  stopwatch_start(&table_, 5);
  clock_.advance(400ms);
  stopwatch_start(&table_, 5);  // the first 400 ms are lost
  clock_.advance(100ms);
  stopwatch_stop(&table_, 5);
  EXPECT_NEAR(table_.total[5], 0.1, 1e-9);
  // Both starts count, although only the second led to a measured time.
  EXPECT_EQ(table_.starts[5], 2);

  stopwatch_stop(&table_, 5);  // already stopped
  EXPECT_NEAR(table_.total[5], 0.1, 1e-9);
}

TEST_F(StopwatchTest, SlotsOutsideTheTableAreIgnored) {
  stopwatch_reset_all(&table_);
  EXPECT_EQ(stopwatch_start(&table_, 128), 0);
  EXPECT_EQ(stopwatch_start(&table_, -1), 0);
  EXPECT_EQ(stopwatch_stop(&table_, 500), 500);
  stopwatch_start(&table_, 0);
  clock_.advance(100ms);
  stopwatch_stop(&table_, 0);
  EXPECT_EQ(table_.total[0], 0.0);  // slot 0 never runs
  stopwatch_report(&table_);
}

}  // namespace
