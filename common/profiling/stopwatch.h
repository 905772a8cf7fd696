#pragma once
// Stopwatches that total how long each kind of item takes to build. Slots
// are item type codes 1-127; slot 0 never runs (its running mark would equal
// the stopped mark). Nothing shows or stores the totals.

#include <array>

#include "platform/clock.h"

constexpr int kStopwatchSlots = 128;

struct StopwatchTable {
  std::array<platform::LocalTime, kStopwatchSlots> start{};
  std::array<double, kStopwatchSlots> total{};  // seconds
  std::array<int, kStopwatchSlots> starts{};
  std::array<int, kStopwatchSlots> running{};  // the slot's number while it runs
};

// Zero totals, starts and marks; every start time the current local time.
void stopwatch_reset_all(StopwatchTable* table);
// Marks the slot running from now and counts the start (a running slot
// restarts); returns the new start count, 0 for a slot outside the table.
int stopwatch_start(StopwatchTable* table, int slot);
// Adds the time since the slot's start to its total when it runs; returns
// the slot.
int stopwatch_stop(StopwatchTable* table, int slot);
// Changes nothing and prints nothing.
void stopwatch_report(const StopwatchTable* table);
