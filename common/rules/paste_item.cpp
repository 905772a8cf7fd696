/*
 * Releases a paste entry's heap blocks; string_index and colour end as 0, not -1.
 */
#include "common/rules/paste_item.h"

#include <cstring>

#include "common/text/free_swap.h"

void paste_item_free(PasteItem* item) {
  if (item == nullptr) return;
  free_null(item->text);
  free_null(item->range_starts);
  free_null(item->range_ends);
  std::memset(static_cast<void*>(item), 0, sizeof *item);
}
