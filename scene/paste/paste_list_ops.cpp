// Emptying and shrinking a record's paste list.
#include <cstring>

#include "scene/record/cobjecta.h"

void COBJECTA::ClearPasteList() {
  // Entries are freed first, while the array still holds their pointers.
  for (int i = 0; i < paste_count; ++i) paste_item_free(&paste_items[i]);
  delete[] paste_items;
  paste_items = nullptr;
  paste_count = 0;
}

int COBJECTA::RemovePasteItem(int index) {
  if (index < 0 || index >= paste_count) return 0;
  paste_item_free(&paste_items[index]);
  for (int i = index; i + 1 < paste_count; ++i) paste_items[i] = paste_items[i + 1];
  // After the shift the last two slots share the same pointers; zeroing the last leaves one owner.
  // Removing the last entry shifts nothing.
  std::memset(static_cast<void*>(&paste_items[paste_count - 1]), 0, sizeof(PasteItem));
  --paste_count;
  return 1;
}
