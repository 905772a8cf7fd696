/*
 * Adds up build times per slot in a table that the caller owns. A start stores the local time and
 * a mark; the matching stop adds the elapsed seconds and clears the mark, so a second stop adds
 * nothing. A reset also clears the marks, which drops intervals still open.
 */
#include "common/profiling/stopwatch.h"

#include <chrono>

namespace {

bool in_table(int slot) { return slot >= 0 && slot < kStopwatchSlots; }

// Milliseconds between two local times; 0 when either names no real time.
double elapsed_ms(const platform::LocalTime& from, const platform::LocalTime& to) {
  auto a = platform::from_local_time(from);
  auto b = platform::from_local_time(to);
  if (!a || !b) return 0.0;
  return std::chrono::duration<double, std::milli>(*b - *a).count();
}

}  // namespace

void stopwatch_reset_all(StopwatchTable* table) {
  const platform::LocalTime now = platform::local_time_now();
  table->start.fill(now);
  table->total.fill(0.0);
  table->starts.fill(0);
  table->running.fill(0);
}

int stopwatch_start(StopwatchTable* table, int slot) {
  if (!in_table(slot)) return 0;
  const auto i = static_cast<std::size_t>(slot);
  table->running[i] = slot;
  table->start[i] = platform::local_time_now();
  return ++table->starts[i];
}

int stopwatch_stop(StopwatchTable* table, int slot) {
  // Refused and idle slots return the same value as a completed stop, so the result does not tell
  // whether time was added.
  if (!in_table(slot) || slot == 0) return slot;
  const auto i = static_cast<std::size_t>(slot);
  if (table->running[i] == 0) return slot;
  table->total[i] += elapsed_ms(table->start[i], platform::local_time_now()) / 1000.0;
  table->running[i] = 0;
  return slot;
}

void stopwatch_report(const StopwatchTable* table) { (void)table; }
