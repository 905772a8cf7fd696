#pragma once
// COfuPropertySet: byte-keyed values of one shape, kept as a sequence of
// records (key length, value length as little-endian uint32, key bytes,
// value bytes) in one buffer behind one pointer. Meant for a handful of
// small values.

#include "lib3d/export.h"

#include <cstdint>

class KOBU3D_API COfuPropertySet {
 public:
  static constexpr std::uint32_t kTooSmall = 0xFFFFFFFFu;

  COfuPropertySet() = default;
  COfuPropertySet(const COfuPropertySet&) = delete;
  COfuPropertySet& operator=(const COfuPropertySet&) = delete;
  ~COfuPropertySet();

  // The value's length after copying it out; 0 for a null or empty
  // argument or an absent key; kTooSmall (nothing copied) when the output
  // cannot hold the value.
  std::uint32_t Get(const void* key, std::uint32_t keyLength, void* out, std::uint32_t outLength) const;
  // Replaces or adds the key (a replaced key moves to the end); 0 for a
  // null or empty key or value.
  int Set(const void* key, std::uint32_t keyLength, const void* value, std::uint32_t valueLength);
  // 1 when the key was there and is gone.
  int Remove(const void* key, std::uint32_t keyLength);
  void Clear();

  std::uint64_t GetUsed() const { return m_block == nullptr ? 0 : m_block->used; }

 private:
  struct Record {
    std::uint64_t offset;
    std::uint32_t keyLength;
    std::uint32_t valueLength;
  };
  // Offset of the key's record, or -1.
  long long Find(const void* key, std::uint32_t keyLength, Record* record) const;
  bool ReadRecord(std::uint64_t offset, Record& record) const;

  // The buffer: this, then capacity bytes.
  struct Head {
    std::uint64_t used;
    std::uint64_t capacity;
  };
  std::uint8_t* Bytes() const { return reinterpret_cast<std::uint8_t*>(m_block + 1); }

  Head* m_block = nullptr;
};
