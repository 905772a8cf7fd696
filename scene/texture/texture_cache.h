#pragma once
// The bridge's texture cache: one entry per distinct key (an image path, a
// resource name or a text description), with the container's texture
// number and the file stamp of the load. Entries are kept in recency
// order: a lookup that hits moves the entry to the front, new entries go
// to the back. Nothing is evicted; Clear empties the cache.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct TextureEntry {
  std::string name;
  int number = 0;
  std::uint32_t stamp = 0;
};

// Texture sides accepted by the container: the smallest power of two at
// least n, between 4 and 4096.
constexpr int TextureSide(int n) {
  int side = 2;
  while (side < n && side < 4096) side *= 2;
  return side < 4 ? 4 : side;
}

// Pixel bytes of a DIB: height x the 4-byte aligned row.
constexpr std::int64_t DibImageBytes(int width, int height, int bytes_per_pixel) {
  return static_cast<std::int64_t>(height) * ((static_cast<std::int64_t>(width) * bytes_per_pixel + 3) / 4 * 4);
}

class TextureCache {
 public:
  TextureCache() { Grow(); }

  // Room for 20 more entries unless two more fit already.
  void Grow();
  // 0 when found (moved to the front), -1 when absent or name is empty.
  int Find(std::string_view name);
  // Index of the entry: 0 when found, else a new entry at the back.
  int FindOrAdd(std::string_view name);
  void Clear() { entries_.clear(); }

  int Count() const { return static_cast<int>(entries_.size()); }
  int Capacity() const { return static_cast<int>(entries_.capacity()); }
  TextureEntry& At(int index) { return entries_.at(static_cast<std::size_t>(index)); }
  const TextureEntry& At(int index) const { return entries_.at(static_cast<std::size_t>(index)); }

 private:
  std::vector<TextureEntry> entries_;
};
