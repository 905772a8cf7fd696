// The animation tick: one step of every timed thing of the view per timer
// period, the timer's start, pause, resume and stop, and the commands that
// queue start actions.
#include <cstdio>

#include "common/files/calendar.h"
#include "common/media/mmtimer.h"
#include "scene/tree/xleaves.h"
#include "scene/tree/xtrunk.h"
#include "xview/core/xview.h"

void XView::AnimationTick() {
  if (actions.stepping) return;  // the running step re-arms the slot when it ends
  actions.stepping = true;
  actions.model_replaced = false;
  actions.stopped = false;
  actions.last_tick = GetNow();
  const int result = StepAnimation(actions.last_tick);
  actions.stepping = false;
  actions.last_step_result = result;
  if (timer_slot < 0) return;
  // After a model was replaced the step counts nothing, yet the new
  // model's start actions wait in the queues.
  const bool work_left = result > 0 || !actions.groups.empty() || wandering != 0 ||
                         !actions.scheduled_events.empty() || !actions.timed_commands.empty();
  if (work_left) {
    mmtimer_arm(timer_slot);
  } else {
    mmtimer_stop(timer_slot);
    actions.paused_ms = 0;
  }
}

int XView::StepAnimation(const platform::LocalTime& now) {
  StartDueActionGroups(now);
  int running = 0;
  for (int i = 0; i < trunk_count; ++i) {
    XTrunk* trunk = GetTrunk(i);
    if (trunk == nullptr || trunk->animation_count == 0) continue;
    trunk->animation_count = 0;
    for (int k = 0; k < trunk->item_count(); ++k)
      if (XLeaves* item = trunk->item(k); item != nullptr && item->StepParamAnimations(now)) ++trunk->animation_count;
    running += trunk->animation_count;
    if ((trunk->change_flags & 1) != 0) trunk->UpdateWorldTransforms(1);
    if (trunk->animation_count == 0) trunk->change_flags = 0;
  }
  const int commands = RunTimedCommands(now);
  if (actions.model_replaced) return 0;
  const int events = RunScheduledEvents(now);
  if (actions.model_replaced) return 0;
  Redraw(0);
  return running + commands + events;
}

// Whatever starts the timer ends a pause: the paused span joins the clock's
// offset first, so what was running goes on where it stood.
void XView::StartAnimationTimer() {
  if (pause_stamp != platform::LocalTime{}) {
    const platform::LocalTime now = GetNow();
    actions.paused_ms += systime_diff_ms(&pause_stamp, &now);
    pause_stamp = {};
  }
  if (timer_slot >= 0 && !mmtimer_running(timer_slot)) mmtimer_start(timer_slot, 1.0 / frames_per_second);
}

void XView::StopActions() {
  if (timer_slot >= 0) mmtimer_stop(timer_slot);
  ResetAnimationState();
  FreeActionGroups();
  actions.stopped = true;
  platform::send_message(owner_window, JCOM_REFRESH_ATTR);
}

void XView::PausePlay() {
  if (timer_slot >= 0) mmtimer_stop(timer_slot);
  // A second pause keeps the first stamp, so no paused time is lost.
  if (pause_stamp == platform::LocalTime{}) pause_stamp = GetNow();
}

void XView::ResumePlay() {
  if (pause_stamp != platform::LocalTime{}) StartAnimationTimer();
}

int XView::EyeSet(int trunk_index, double seconds) {
  if (actions_off != 0 || trunk_index < 1 || trunk_index >= trunk_count) return 0;
  char text[64 + 330];
  std::snprintf(text, sizeof text, "C;%d;%d;;0;%f;1", trunk_index, 0, seconds);
  ScheduleAction(text, GetNow(), 0);
  StartAnimationTimer();
  return 1;
}

int XView::StartHitActions() {
  if (actions_off != 0) return 0;
  ScheduleAction("H;0;0;start=1(s-btn);0;", GetNow(), 0);
  ScheduleAction("H;0;0;start=start(start);0;", GetNow(), 0);
  StartAnimationTimer();
  return 1;
}

void XView::ToggleActionsOff() {
  if (actions_off != 0) {
    actions_off = 0;
    return;
  }
  actions_off = 1;
  PlayStop();
}
