/*
 * Keeps a growable array of scene item pointers for one action, along with the heap strings of its
 * start and end values. Initialising must come first, since a zero step would leave no room for an
 * append. Freeing keeps the step and slack, so the group can be filled again.
 */
#include "common/rules/action_group.h"

#include <algorithm>
#include <cstring>

#include "common/text/free_swap.h"
#include "common/text/heap_block.h"

void action_group_init(ActionGroup* group, int grow_step) {
  *group = ActionGroup{};
  group->grow_step = std::max(grow_step, 10);
  group->slack = std::max(group->grow_step / 10, 1);
}

void action_group_grow(ActionGroup* group) {
  // With step 10 and slack 1 the array grows at count 0 and next at count 10.
  if (group->count + group->slack <= group->capacity) return;
  const int grown = group->capacity + group->grow_step;
  auto* items = reinterpret_cast<XLeaves**>(
      block_resize(reinterpret_cast<char*>(group->items), sizeof(XLeaves*) * static_cast<std::size_t>(grown)));
  std::fill(items + group->capacity, items + grown, nullptr);
  group->items = items;
  group->capacity = grown;
}

int action_group_add(ActionGroup* group, XLeaves* item) {
  action_group_grow(group);
  group->items[group->count] = item;
  return ++group->count;
}

void action_group_free(ActionGroup* group) {
  group->from_value = free_null(group->from_value);
  group->to_value = free_null(group->to_value);
  group->items = free_null(group->items);
  group->count = 0;
  group->capacity = 0;
}
