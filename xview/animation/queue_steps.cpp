// Serving the two queues at a tick: due timed commands and due camera and
// hit events run and leave their queue; entries past their time by an hour
// or more leave it unrun.
#include <utility>

#include "common/files/calendar.h"
#include "platform/window/message_queue.h"
#include "xview/core/xview.h"

namespace {

enum class Due { not_yet, now, too_late };

Due due_state(const platform::LocalTime& due, const platform::LocalTime& now) {
  const double late = systime_diff_ms(&due, &now);
  if (late < 0) return Due::not_yet;
  return late < kLateEntryMs ? Due::now : Due::too_late;
}

// Takes entry i out of the queue; later entries move down.
template <typename Entry>
Entry take(std::vector<Entry>& queue, std::size_t i) {
  Entry entry = std::move(queue[i]);
  queue.erase(queue.begin() + static_cast<std::ptrdiff_t>(i));
  return entry;
}

}  // namespace

int XView::RunTimedCommands(const platform::LocalTime& now) {
  std::vector<TimedCommand>& queue = actions.timed_commands;
  const int waiting = static_cast<int>(queue.size());
  int run = 0;
  double offset = 0;  // lines due at one tick follow one another
  for (std::size_t i = 0; i < queue.size();) {
    const Due state = due_state(queue[i].due, now);
    if (state == Due::not_yet) {
      ++i;
      continue;
    }
    const TimedCommand command = take(queue, i);
    if (state == Due::too_late) continue;
    platform::post_message(actions.excom_window, JCOM_EXCOM_DUE, 0, command.set_index);
    offset = RunCommandScript(command.text.c_str(), offset, command.trunk, command.item);
    ++run;
  }
  return waiting + run;
}

int XView::RunScheduledEvents(const platform::LocalTime& now) {
  std::vector<ScheduledEvent>& queue = actions.scheduled_events;
  const int waiting = static_cast<int>(queue.size());
  for (std::size_t i = 0; i < queue.size();) {
    const Due state = due_state(queue[i].due, now);
    if (state == Due::not_yet) {
      ++i;
      continue;
    }
    // Taken out first: the event may clear or refill the queues.
    const ScheduledEvent event = take(queue, i);
    if (state == Due::too_late) continue;
    if (event.kind == kEventCamera) StartCameraEvent(event);
    else if (event.kind == kEventHit && RunHitAction(event) == 1) return waiting;
    // A stop ends the pass: the actions its condition started wait until
    // the timer is started again.
    if (actions.stopped) break;
  }
  // A flight whose start is still ahead is work left, not a debt.
  return waiting + (StepCameraFlight(now) != 0 ? 1 : 0);
}
