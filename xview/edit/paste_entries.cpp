/*
 * Compares and reorders the entries of a record's paste list. Order matters because lookups walk
 * from index 0 and take the first match, so new and moved entries go there.
 */
#include "xview/edit/paste_entries.h"

#include <algorithm>

#include "scene/record/cobjecta.h"

// Kind and text are not compared either, so an image paste can take over a text entry in the same
// place.
bool PasteItemEquals(const PasteItem* a, const PasteItem* b) {
  if (a == nullptr || b == nullptr || a->range_count != b->range_count) return false;
  for (int r = 0; r < a->range_count; ++r)
    if (a->range_starts[r] != b->range_starts[r] || a->range_ends[r] != b->range_ends[r]) return false;
  for (int n = 2; n < 7; ++n)
    if (a->numbers[n] != b->numbers[n]) return false;
  return a->colour == b->colour && a->mirror == b->mirror;
}

bool PasteItemCovers(const PasteItem& item, int face_number) {
  for (int r = 0; r < item.range_count; ++r)
    if (item.range_starts[r] <= face_number && face_number <= item.range_ends[r]) return true;
  return false;
}

void InsertPasteItemFront(COBJECTA& record, const PasteItem& item) {
  // Entries own their texts and ranges through plain pointers: the copies
  // below hand them over, the old array only gives back its room.
  auto* grown = new PasteItem[static_cast<std::size_t>(record.paste_count) + 1];
  // Ownership passes here: the caller must not free the item afterwards.
  grown[0] = item;
  std::copy(record.paste_items, record.paste_items + record.paste_count, grown + 1);
  delete[] record.paste_items;
  record.paste_items = grown;
  ++record.paste_count;
}

void MovePasteItemFront(COBJECTA& record, int index) {
  if (index <= 0 || index >= record.paste_count) return;
  // Index 2 of A B C D gives C A B D.
  std::rotate(record.paste_items, record.paste_items + index, record.paste_items + index + 1);
}
