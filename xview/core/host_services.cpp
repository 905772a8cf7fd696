// What the scene model asks of its view: paths, the range filter, the
// animation clock and the settings it reads.
#include <cstdlib>
#include <string>

#include "common/files/calendar.h"
#include "common/files/file_query.h"
#include "common/files/path_resolve.h"
#include "common/media/mmtimer.h"
#include "common/text/heap_string.h"
#include "scene/bridge/cbusmdl.h"
#include "xview/core/xview.h"

platform::LocalTime XView::GetNow() {
  // A recorded animation runs on the movie's clock, however long a frame takes.
  if (recorder && recording_paused == 0) return last_stamp = record_clock;
  platform::LocalTime now = platform::to_local_time(platform::clock().now());
  systime_add_seconds(&now, paused_seconds);
  last_stamp = now;
  record_clock = now;
  return now;
}

int XView::InterpolateByTime(const platform::LocalTime& now, double a, double b, const platform::LocalTime& start,
                             double duration_ms, double* value, double curve) {
  const double elapsed = systime_diff_ms(&start, &now) - paused_seconds * 1000.0;
  if (elapsed < 0) return -1;
  if (elapsed >= duration_ms) {
    if (value != nullptr) *value = b;
    return 1;
  }
  if (value == nullptr) return 0;
  const double r = elapsed / duration_ms;
  switch (static_cast<int>(curve)) {
    case 0: *value = a + (b - a) * (1 - (1 - r) * (1 - r)); break;
    case 1: *value = a + (b - a) * r; break;
    case 2: *value = a + (b - a) * r * r; break;
    default: break;
  }
  return 0;
}

int XView::AddActionGroup(const char* text, XLeaves* /*item*/, const platform::LocalTime& /*stamp*/) {
  actions.waiting_groups.emplace_back(text != nullptr ? text : "");
  return static_cast<int>(actions.waiting_groups.size()) - 1;
}

void XView::StartAnimationTimer() {
  if (timer_slot >= 0 && !mmtimer_running(timer_slot)) mmtimer_start(timer_slot, 1.0 / frames_per_second);
}

int XView::ShowScreenText(const char* command) {
  return bridge ? bridge->ExecScreenTextCommand(command) : 0;
}

const char* XView::ShapeKeyword(int kind) const {
  return kind >= 0 && kind < kShapeKeywordSlots ? shape_keywords[kind] : "";
}

bool XView::MovieFrameSize(int* width, int* height) const {
  if (recording == 0) return false;
  // Fine recording renders each frame at twice the size.
  const int scale = capture.clean != 0 ? 2 : 1;
  *width = capture.frame_width * scale;
  *height = capture.frame_height * scale;
  return true;
}
