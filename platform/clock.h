#pragma once
// Wall-clock and steady time. Everything reads time through the current
// Clock so that tests can set and advance it.

#include <chrono>
#include <cstdint>
#include <optional>

namespace platform {

// A calendar time in the field order stored records use.
struct LocalTime {
  std::uint16_t year = 0;
  std::uint16_t month = 0;        // 1..12
  std::uint16_t day_of_week = 0;  // 0 = Sunday
  std::uint16_t day = 0;          // 1..31
  std::uint16_t hour = 0;
  std::uint16_t minute = 0;
  std::uint16_t second = 0;
  std::uint16_t milliseconds = 0;
  bool operator==(const LocalTime&) const = default;
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual std::chrono::system_clock::time_point now() const = 0;
  // A steady high-resolution count and its ticks per second.
  virtual std::int64_t counter() const = 0;
  virtual std::int64_t counter_frequency() const = 0;
};

// The clock in force: the system's, unless a test installed another.
const Clock& clock();
// Installs a clock (not owned); null restores the system clock.
void set_clock(const Clock* clock);

LocalTime to_local_time(std::chrono::system_clock::time_point t);
// Nothing for a record that names no real local time.
std::optional<std::chrono::system_clock::time_point> from_local_time(const LocalTime& t);
LocalTime local_time_now();

// A clock that moves only when told; its counter runs in microseconds.
class ManualClock : public Clock {
 public:
  explicit ManualClock(std::chrono::system_clock::time_point start = {}) : now_(start) {}
  std::chrono::system_clock::time_point now() const override { return now_; }
  std::int64_t counter() const override { return counter_us_; }
  std::int64_t counter_frequency() const override { return 1'000'000; }
  void set(std::chrono::system_clock::time_point t) { now_ = t; }
  void advance(std::chrono::microseconds d) {
    now_ += d;
    counter_us_ += d.count();
  }

 private:
  std::chrono::system_clock::time_point now_;
  std::int64_t counter_us_ = 0;
};

// Installs a clock for the life of the object.
class ScopedClock {
 public:
  explicit ScopedClock(const Clock& c) { set_clock(&c); }
  ~ScopedClock() { set_clock(nullptr); }
  ScopedClock(const ScopedClock&) = delete;
  ScopedClock& operator=(const ScopedClock&) = delete;
};

}  // namespace platform
