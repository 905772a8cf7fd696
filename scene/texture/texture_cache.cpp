/*
 * Finds textures by name in a linear scan and moves each hit to the front, which shifts the index
 * of the entries that stood before it.
 */
#include "scene/texture/texture_cache.h"

#include <algorithm>

void TextureCache::Grow() {
  if (entries_.size() + 2 < entries_.capacity()) return;
  entries_.reserve(entries_.capacity() + 20);
}

int TextureCache::Find(std::string_view name) {
  if (name.empty()) return -1;
  const auto hit = std::find_if(entries_.begin(), entries_.end(), [&](const TextureEntry& e) { return e.name == name; });
  if (hit == entries_.end()) return -1;
  // With a, b, c, a hit on c leaves c, a, b.
  std::rotate(entries_.begin(), hit, hit + 1);
  return 0;
}

int TextureCache::FindOrAdd(std::string_view name) {
  if (Find(name) == 0) return 0;
  Grow();
  entries_.push_back(TextureEntry{std::string(name), 0, 0});
  return Count() - 1;
}
