#pragma once
// COfuIntMap: int32 keys to values, for the few properties a shape carries
// (mostly one to three). The entries are kept in key order in one block
// that grows with them, behind one pointer, so that a shape pays for the
// keys it has and no more. The first block has room for FIRST entries (the
// keys such a map mostly gets), so that keys added one by one mostly cost
// one allocation.

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <type_traits>

template <class VALUE, std::uint32_t FIRST = 1>
class COfuIntMap {
  static_assert(std::is_trivially_copyable_v<VALUE>, "entries are moved as bytes");

 public:
  COfuIntMap() = default;
  COfuIntMap(const COfuIntMap&) = delete;
  COfuIntMap& operator=(const COfuIntMap&) = delete;
  ~COfuIntMap() { RemoveAll(); }

  // 1 and the value when the key is present, else 0 (value untouched).
  int Lookup(std::int32_t key, VALUE& value) const {
    const Entry* at = Find(key);
    if (at == End() || at->key != key) return 0;
    value = at->value;
    return 1;
  }

  // The key's value, created as 0 when absent; null when memory ran out.
  // Valid until the next key is added.
  VALUE* Reference(std::int32_t key) {
    Entry* at = Find(key);
    if (at != End() && at->key == key) return &at->value;
    const std::uint32_t count = Count();
    const std::size_t offset = static_cast<std::size_t>(at - Begin());
    if (m_block == nullptr || count == m_block->capacity) {
      const std::uint32_t room = m_block == nullptr ? std::max(FIRST, 1u) : Capacity(count + 1);
      void* grown = std::realloc(m_block, sizeof(Head) + room * sizeof(Entry));
      if (grown == nullptr) return nullptr;
      m_block = static_cast<Head*>(grown);
      m_block->count = count;
      m_block->capacity = room;
      at = Begin() + offset;
    }
    std::memmove(at + 1, at, (count - offset) * sizeof(Entry));
    at->key = key;
    at->value = VALUE();
    ++m_block->count;
    return &at->value;
  }

  void Set(std::int32_t key, VALUE value) {
    if (VALUE* slot = Reference(key)) *slot = value;
  }

  int GetCount() const { return static_cast<int>(Count()); }

  void RemoveAll() {
    std::free(m_block);
    m_block = nullptr;
  }

 private:
  static constexpr std::uint32_t kExact = 4;

  struct Entry {
    std::int32_t key;
    VALUE value;
  };
  // The block: this, then Capacity(count) entries.
  struct alignas(Entry) Head {
    std::uint32_t count;
    std::uint32_t capacity;
  };
  // Asked for: exact while small (most maps stay so), then powers of two.
  static std::uint32_t Capacity(std::uint32_t count) { return count <= kExact ? count : std::bit_ceil(count); }

  std::uint32_t Count() const { return m_block == nullptr ? 0 : m_block->count; }
  Entry* Begin() const { return m_block == nullptr ? nullptr : reinterpret_cast<Entry*>(m_block + 1); }
  Entry* End() const { return Begin() + Count(); }
  Entry* Find(std::int32_t key) const {
    return std::lower_bound(Begin(), End(), key, [](const Entry& entry, std::int32_t k) { return entry.key < k; });
  }

  Head* m_block = nullptr;
};
