// The animation clock: the local time held back by the time spent paused,
// or the recording clock while a movie is recorded. Elapsed times are plain
// differences of its stamps over the whole calendar.
#include "common/files/calendar.h"
#include "common/rules/easing.h"
#include "xview/core/xview.h"

platform::LocalTime XView::GetNow() {
  if (recording != 0 && recording_paused == 0) {
    last_stamp = record_clock;
    return last_stamp;
  }
  platform::LocalTime now = platform::to_local_time(platform::clock().now());
  systime_add_seconds(&now, -actions.paused_ms / 1000.0);
  record_clock = now;
  last_stamp = now;
  return now;
}

int XView::InterpolateByTime(const platform::LocalTime& now, double a, double b, const platform::LocalTime& start,
                             double duration_ms, double* value, double curve) {
  const double elapsed = systime_diff_ms(&start, &now);
  if (elapsed < 0) return -1;
  if (elapsed >= duration_ms) {
    if (value != nullptr) *value = b;
    return 1;
  }
  if (value == nullptr) return 0;
  const double r = elapsed / duration_ms;
  // The curve's integer part names it; one past every curve (NaN too) is
  // no int to convert to, and names none.
  eased_value(a, b, r, curve > -1 && curve < 3 ? static_cast<int>(curve) : -1, value);
  return 0;
}
