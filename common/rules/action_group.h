#pragma once
// The scene items driven by one running action.

#include "common/rules/paste_item.h"
#include "platform/clock.h"

struct ActionGroup {
  int grow_step = 0;  // at least 10
  int slack = 0;      // grow_step / 10, at least 1
  int count = 0;
  int capacity = 0;
  XLeaves** items = nullptr;  // not owned
  int attr_index = 0;         // placement parameter driven
  char* from_value = nullptr;  // heap string: start value word
  char* to_value = nullptr;    // heap string: end value word
  platform::LocalTime start_time;
  double duration = 0;  // seconds
  double curve = 0;     // integer part: 0 easing out, 1 linear, 2 easing in
};

void action_group_init(ActionGroup* group, int grow_step);
// Grows by the step when count + slack exceeds the capacity.
void action_group_grow(ActionGroup* group);
// Appends the item; returns the new count.
int action_group_add(ActionGroup* group, XLeaves* item);
// Frees the two value strings and the item array (not the items).
void action_group_free(ActionGroup* group);
