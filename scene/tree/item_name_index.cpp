/*
 * Finds an item of a trunk by its name in any letter case, through lists of positions gathered
 * once, so the index must be made anew after items are added, moved or renamed.
 */
#include "scene/tree/item_name_index.h"

#include "common/text/heap_string.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/xleaves.h"
#include "scene/tree/xtrunk.h"

ItemNameIndex::ItemNameIndex(const XTrunk& trunk) : trunk_(trunk) {
  // Item 0 is left out and so is never found by name.
  for (int i = 1; i < trunk.item_count(); ++i) {
    const char* name = trunk.item(i)->record().name;
    if (name != nullptr) by_key_[KeyOf(name)].push_back(i);
  }
}

XLeaves* ItemNameIndex::Find(const XLeaves* self, const char* name) const {
  if (name == nullptr) return nullptr;
  const auto found = by_key_.find(KeyOf(name));
  if (found == by_key_.end()) return nullptr;
  // Positions rise within a list, so the lowest match other than self wins.
  for (const int i : found->second) {
    XLeaves* item = trunk_.item(i);
    if (item != self && str_compare_nocase(item->record().name, name) == 0) return item;
  }
  return nullptr;
}

std::string ItemNameIndex::KeyOf(std::string_view name) {
  std::string key(name);
  for (char& c : key)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + ('a' - 'A'));
  return key;
}
