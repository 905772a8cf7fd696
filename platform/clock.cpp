/*
 * Supplies the time through a replaceable Clock and converts between system time points and
 * calendar records in the local zone. One atomic pointer names the clock in force; local_time_now
 * reads through it, while the two conversions do not.
 */
#include "platform/clock.h"

#include <atomic>
#include <ctime>

namespace platform {
namespace {

class SystemClock final : public Clock {
 public:
  std::chrono::system_clock::time_point now() const override { return std::chrono::system_clock::now(); }
  // A steady source keeps the count from jumping when the system's time is set.
  std::int64_t counter() const override {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }
  std::int64_t counter_frequency() const override { return 1'000'000'000; }
};

const SystemClock system_clock_instance;
std::atomic<const Clock*> current{&system_clock_instance};

}  // namespace

const Clock& clock() { return *current.load(std::memory_order_acquire); }

// Only the pointer is kept, so the clock must outlive its installation. The release pairs with the
// acquire in clock().
void set_clock(const Clock* c) {
  current.store(c ? c : &system_clock_instance, std::memory_order_release);
}

LocalTime to_local_time(std::chrono::system_clock::time_point t) {
  using namespace std::chrono;
  const auto since_epoch = t.time_since_epoch();
  // The cast cuts towards zero: -1.5 s gives -1, lowered below to -2, which leaves 500 ms and not
  // a negative rest.
  auto secs = duration_cast<seconds>(since_epoch);
  if (secs > since_epoch) secs -= seconds(1);  // floor for times before 1970
  const auto ms = duration_cast<milliseconds>(since_epoch - secs).count();
  const std::time_t tt = static_cast<std::time_t>(secs.count());
  std::tm tm{};
  // A failed conversion gives an all-zero record, whose month 0 from_local_time refuses.
  if (!localtime_r(&tt, &tm)) return {};
  LocalTime out;
  out.year = static_cast<std::uint16_t>(tm.tm_year + 1900);
  out.month = static_cast<std::uint16_t>(tm.tm_mon + 1);
  out.day_of_week = static_cast<std::uint16_t>(tm.tm_wday);
  out.day = static_cast<std::uint16_t>(tm.tm_mday);
  out.hour = static_cast<std::uint16_t>(tm.tm_hour);
  out.minute = static_cast<std::uint16_t>(tm.tm_min);
  out.second = static_cast<std::uint16_t>(tm.tm_sec);
  out.milliseconds = static_cast<std::uint16_t>(ms);
  return out;
}

std::optional<std::chrono::system_clock::time_point> from_local_time(const LocalTime& t) {
  if (t.month < 1 || t.month > 12 || t.day < 1 || t.day > 31 || t.hour > 23 || t.minute > 59 ||
      t.second > 59 || t.milliseconds > 999)
    return std::nullopt;
  std::tm tm{};
  tm.tm_year = t.year - 1900;
  tm.tm_mon = t.month - 1;
  tm.tm_mday = t.day;
  tm.tm_hour = t.hour;
  tm.tm_min = t.minute;
  tm.tm_sec = t.second;
  tm.tm_isdst = -1;
  const std::tm asked = tm;
  const std::time_t tt = std::mktime(&tm);
  // mktime carries an impossible date forward, 31 April to 1 May, so a changed day or month gives
  // it away.
  if (tt == static_cast<std::time_t>(-1) || tm.tm_mday != asked.tm_mday || tm.tm_mon != asked.tm_mon)
    return std::nullopt;
  return std::chrono::system_clock::from_time_t(tt) + std::chrono::milliseconds(t.milliseconds);
}

LocalTime local_time_now() { return to_local_time(clock().now()); }

}  // namespace platform
