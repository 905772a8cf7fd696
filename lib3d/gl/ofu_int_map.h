#pragma once
// COfuIntMap: int32 keys to values, for the few properties a shape carries
// (mostly one to three). The entries are kept in key order in one array
// that grows with them, so that a shape pays for the keys it has and no
// more.

#include <algorithm>
#include <cstdint>
#include <new>
#include <vector>

template <class VALUE>
class COfuIntMap {
 public:
  COfuIntMap() = default;
  COfuIntMap(const COfuIntMap&) = delete;
  COfuIntMap& operator=(const COfuIntMap&) = delete;

  // 1 and the value when the key is present, else 0 (value untouched).
  int Lookup(std::int32_t key, VALUE& value) const {
    const auto at = Find(key);
    if (at == m_entries.end() || at->key != key) return 0;
    value = at->value;
    return 1;
  }

  // The key's value, created as 0 when absent; null when memory ran out.
  // Valid until the next key is added.
  VALUE* Reference(std::int32_t key) {
    auto at = Find(key);
    if (at != m_entries.end() && at->key == key) return &at->value;
    try {
      // One more slot at a time: most maps stay this small.
      if (m_entries.size() == m_entries.capacity() && m_entries.size() < kExact) {
        const auto offset = at - m_entries.begin();
        m_entries.reserve(m_entries.size() + 1);
        at = m_entries.begin() + offset;
      }
      return &m_entries.insert(at, Entry{key, VALUE()})->value;
    } catch (const std::bad_alloc&) {
      return nullptr;
    }
  }

  void Set(std::int32_t key, VALUE value) {
    if (VALUE* slot = Reference(key)) *slot = value;
  }

  int GetCount() const { return static_cast<int>(m_entries.size()); }

  void RemoveAll() { std::vector<Entry>().swap(m_entries); }

 private:
  static constexpr std::size_t kExact = 4;

  struct Entry {
    std::int32_t key;
    VALUE value;
  };

  typename std::vector<Entry>::const_iterator Find(std::int32_t key) const {
    return std::lower_bound(m_entries.begin(), m_entries.end(), key,
                            [](const Entry& entry, std::int32_t k) { return entry.key < k; });
  }
  typename std::vector<Entry>::iterator Find(std::int32_t key) {
    return std::lower_bound(m_entries.begin(), m_entries.end(), key,
                            [](const Entry& entry, std::int32_t k) { return entry.key < k; });
  }

  std::vector<Entry> m_entries;
};
