// The wheel: with shadows on, Shift and Ctrl step the shadow time, day and
// north angle; otherwise it is a navigation step.
#include <algorithm>
#include <cmath>

#include "common/geometry/small_geometry.h"
#include "platform/input_state.h"
#include "xview/core/xview.h"

namespace {

constexpr int kDaysInYear = 365;
constexpr double kNorthStep = 10.0;
constexpr int kMinuteStep = 10;

// Minutes cut to tens move by ten and wrap into the next or previous hour,
// which stays within the day.
double step_time_of_day(double hours, int step) {
  int hour = 0, minute = 0;
  deg_to_deg_min(hours, &hour, &minute);
  minute = minute / kMinuteStep * kMinuteStep + kMinuteStep * step;
  if (minute < 0) {
    minute += 60;
    hour = std::max(hour - 1, 0);
  } else if (minute > 59) {
    minute -= 60;
    hour = std::min(hour + 1, 23);
  }
  return hour + minute / 60.0;
}

}  // namespace

void XView::OnNavigateWheel(int delta) {
  if (delta == 0) return;
  const int step = delta < 1 ? -1 : 1;
  const bool shift = platform::key_down(platform::kVkShift);
  const bool ctrl = platform::key_down(platform::kVkControl);
  if (shadow.on != 0 && (shift || ctrl)) {
    if (shift && ctrl) {
      shadow.north += kNorthStep * step;
      if (shadow.north < 0) shadow.north += 360;
      if (shadow.north > 360) shadow.north -= 360;
    } else if (shift) {
      shadow.time_of_day = step_time_of_day(shadow.time_of_day, step);
    } else {
      shadow.day = ((shadow.day + step) % kDaysInYear + kDaysInYear) % kDaysInYear;
    }
    Redraw(0);
    platform::send_message(owner_window, JCOM_REFRESH_LIGHT);
    DrawShadowTimeText();
    return;
  }
  if (NavigationStep(nullptr, nullptr, delta, 0) != 0) Redraw(0);
}
