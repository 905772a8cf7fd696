// Action groups: an "M" action's timed change of one parameter on the items
// its condition selects, waiting for its start time.
#include <cstdlib>
#include <string>

#include "common/files/calendar.h"
#include "common/rules/condition.h"
#include "common/rules/placement_words.h"
#include "common/text/decimal_parse.h"
#include "common/text/heap_string.h"
#include "scene/tree/xleaves.h"
#include "scene/tree/trunk_walk.h"
#include "scene/tree/xtrunk.h"
#include "xview/animation/text_fields.h"
#include "xview/core/xview.h"

namespace {

constexpr int kGroupGrowStep = 100;

// Frees the condition list with the scope.
struct ScopedConditions {
  ScopedConditions() { cond_list_init(&list); }
  ~ScopedConditions() { cond_list_free(&list); }
  // A copy would free the same list a second time.
  ScopedConditions(const ScopedConditions&) = delete;
  ScopedConditions& operator=(const ScopedConditions&) = delete;
  CondList list;
};

// Children before their parents.
void collect_in_subtree(XTrunk* trunk, const CondList* conditions, ActionGroup* group) {
  walk_trunks_children_first(trunk, [conditions, group](XTrunk* t) {
    if (t->MatchConditions(conditions) == 0) return;
    // A selector of 0 or more names one item. Below -1 it stands for a run from item 1: -4 adds
    // items 1, 2 and 3, as far as the trunk has them. -1 adds nothing.
    const int selected = t->ResolveItemSelector(conditions);
    if (selected >= 0) {
      if (XLeaves* item = t->item(selected)) action_group_add(group, item);
    } else if (selected < -1) {
      for (int i = 1; i < -selected && i < t->item_count(); ++i) action_group_add(group, t->item(i));
    }
  });
}

}  // namespace

// The group's contents go first, then the struct; AddActionGroup's early return relies on this to
// clean up.
void ActionGroupDeleter::operator()(ActionGroup* group) const {
  action_group_free(group);
  delete group;
}

// The fields go by position: condition, parameter name, from, to, start time, duration in seconds,
// curve. Returns the new group's index, which holds only until StartDueActionGroups removes an
// earlier group, or -1 when there is no owned item or nothing was selected.
int XView::AddActionGroup(const char* text, XLeaves* item, const platform::LocalTime& stamp) {
  if (text == nullptr || item == nullptr || item->owner == nullptr) return -1;
  const std::string action = text;
  const auto fields = animation::split_fields(action);
  const XTrunk* trunk = item->owner;
  ScopedConditions conditions;
  cond_parse(&conditions.list, action.c_str(), 0, static_cast<int>(fields[0].size()), trunk->number, item->index,
             trunk->parent != nullptr ? trunk->parent->number : -1);
  ActionGroupPtr group(new ActionGroup);
  action_group_init(group.get(), kGroupGrowStep);
  CollectActionTargets(&conditions.list, conditions.list.start_trunk, group.get());
  // Leaves before chain_base is touched, so an action without targets does not shift the signed
  // times after it.
  if (group->count == 0) return -1;
  group->attr_index = attr_index_by_name(std::string(animation::field_at(fields, 1)).c_str());
  group->from_value = str_set(nullptr, std::string(animation::field_at(fields, 2)).c_str());
  group->to_value = str_set(nullptr, std::string(animation::field_at(fields, 3)).c_str());
  const std::string_view time = animation::field_at(fields, 4);
  // A signed time counts from the start of the action queued before, an unsigned one from the
  // stamp. With a stamp of 10:00:00, "2" starts at 10:00:02 and a following "+3" at 10:00:05.
  group->start_time = !time.empty() && (time[0] == '+' || time[0] == '-') ? actions.chain_base : stamp;
  systime_add_seconds(&group->start_time, text_to_double(time));
  actions.chain_base = group->start_time;
  group->duration = text_to_double(animation::field_at(fields, 5));
  group->curve = text_to_double(animation::field_at(fields, 6));
  actions.groups.push_back(std::move(group));
  return static_cast<int>(actions.groups.size()) - 1;
}

// The result is in the group, not in the return value; a negative start means trunk 0.
int XView::CollectActionTargets(const CondList* conditions, int start_trunk, ActionGroup* group) {
  if (XTrunk* start = GetTrunk(start_trunk < 0 ? 0 : start_trunk)) collect_in_subtree(start, conditions, group);
  return 0;
}

// Returns how many groups still wait.
int XView::StartDueActionGroups(const platform::LocalTime& now) {
  for (std::size_t i = 0; i < actions.groups.size();) {
    if (systime_diff_ms(&actions.groups[i]->start_time, &now) < 0) {
      ++i;
      continue;
    }
    // The group leaves the list before it starts, and this pointer keeps it alive until the start
    // is done. The index stays put, since the next group moves into the gap.
    ActionGroupPtr due = std::move(actions.groups[i]);
    actions.groups.erase(actions.groups.begin() + static_cast<std::ptrdiff_t>(i));
    StartActionGroup(due.get());
  }
  return static_cast<int>(actions.groups.size());
}

int XView::StartActionGroup(ActionGroup* group) {
  const int p = group->attr_index;
  if (p < 0 || p >= kParamCount) return 1;
  for (int n = 0; n < group->count; ++n) {
    XLeaves* item = group->items[n];
    // ForgetActionTargets and ForgetActionTarget leave null entries behind.
    if (item == nullptr) continue;
    const ParamLimit& limit = item->EnsureParamLimitTable()[p];
    ParamAnimation& slot = item->EnsureParamAnimationTable()[p];
    const double current = item->GetParam(p);
    // Without a limit the range reaches one to either side of the current value: 5 gives 4 to 6.
    const double minimum = limit.has_minimum != 0 ? limit.minimum : current - 1;
    const double maximum = limit.has_maximum != 0 ? limit.maximum : current + 1;
    int from_is_now = 0, to_is_now = 0;
    const double from = value_word_parse(group->from_value, minimum, maximum, current, &from_is_now);
    const double to = value_word_parse_add(group->to_value, minimum, maximum, current, from, &to_is_now);
    // Both ends are already worked out from the value read above, so this write cannot alter them.
    // StepAnimation later tests bit 0 of the gathered flags to update the world transforms.
    item->owner->change_flags |= item->SetParam(p, from);
    // The planned start is kept, not the tick's time, so a late tick does not lengthen the
    // animation.
    slot.start = group->start_time;
    slot.duration_ms = group->duration * 1000.0;
    slot.start_value = from;
    slot.end_value = to;
    slot.start_is_now = from_is_now;
    slot.end_is_now = to_is_now;
    slot.state = 1;
    slot.curve = group->curve;
    // Any nonzero count will do: StepAnimation skips trunks at 0 and counts the rest anew.
    item->owner->animation_count = 1;
  }
  return 1;
}

void XView::FreeActionGroups() { actions.groups.clear(); }

// Entries are nulled, not removed, so the count stays right. The items must still be alive here,
// as their owner is read.
void XView::ForgetActionTargets(const XTrunk* trunk) {
  for (ActionGroupPtr& group : actions.groups)
    for (int n = 0; n < group->count; ++n)
      if (group->items[n] != nullptr && group->items[n]->owner == trunk) group->items[n] = nullptr;
}

void XView::ForgetActionTarget(const XLeaves* item) {
  for (ActionGroupPtr& group : actions.groups)
    for (int n = 0; n < group->count; ++n)
      if (group->items[n] == item) group->items[n] = nullptr;
}
