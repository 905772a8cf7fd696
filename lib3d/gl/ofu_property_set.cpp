/*
 * Stores byte-string keys and values as packed records in one heap block, each with two 4-byte
 * lengths, then the key, then the value. Lookups walk the records from the start, and Set removes
 * an old record before it appends the new one, so a key occurs at most once. Removal closes the
 * gap, so the used bytes stay contiguous and record offsets hold only until the next change.
 */
#include "lib3d/gl/ofu_property_set.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr std::uint64_t kHead = 8;
constexpr std::uint64_t kSpare = 1024;

// Lengths are put together byte by byte, lowest first, so the stored form depends on neither the
// machine's byte order nor alignment.
std::uint32_t read_u32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

void write_u32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

}  // namespace

COfuPropertySet::~COfuPropertySet() { Clear(); }

void COfuPropertySet::Clear() {
  std::free(m_block);
  m_block = nullptr;
}

bool COfuPropertySet::ReadRecord(std::uint64_t offset, Record& record) const {
  const std::uint64_t used = GetUsed();
  if (offset + kHead > used) return false;
  record.offset = offset;
  record.keyLength = read_u32(Bytes() + offset);
  record.valueLength = read_u32(Bytes() + offset + 4);
  // False ends the walk in Find, both at the end of the data and at a record whose lengths run
  // past it. The sums are 64-bit, so two large 32-bit lengths cannot wrap.
  return offset + kHead + record.keyLength + record.valueLength <= used;
}

long long COfuPropertySet::Find(const void* key, std::uint32_t keyLength, Record* found) const {
  if (key == nullptr || keyLength == 0 || m_block == nullptr) return -1;
  Record record{};
  for (std::uint64_t offset = 0; ReadRecord(offset, record);
       offset += kHead + record.keyLength + record.valueLength) {
    if (record.keyLength == keyLength && std::memcmp(Bytes() + offset + kHead, key, keyLength) == 0) {
      if (found != nullptr) *found = record;
      return static_cast<long long>(offset);
    }
  }
  return -1;
}

std::uint32_t COfuPropertySet::Get(const void* key, std::uint32_t keyLength, void* out,
                                   std::uint32_t outLength) const {
  if (out == nullptr || outLength == 0) return 0;
  Record record{};
  if (Find(key, keyLength, &record) < 0) return 0;
  // Nothing is copied in part: out stays untouched when the value does not fit.
  if (outLength < record.valueLength) return kTooSmall;
  std::memcpy(out, Bytes() + record.offset + kHead + record.keyLength, record.valueLength);
  return record.valueLength;
}

int COfuPropertySet::Set(const void* key, std::uint32_t keyLength, const void* value, std::uint32_t valueLength) {
  if (key == nullptr || keyLength == 0 || value == nullptr || valueLength == 0) return 0;
  Remove(key, keyLength);
  const std::uint64_t used = GetUsed();
  const std::uint64_t needed = used + kHead + keyLength + valueLength;
  if (m_block == nullptr || needed > m_block->capacity) {
    // Spare room lets later records fit without another allocation: a 3-byte key with a 5-byte
    // value needs 16 bytes in an empty set, and the capacity becomes 1040.
    const std::uint64_t capacity = needed + kSpare;
    auto* grown = static_cast<Head*>(std::calloc(sizeof(Head) + capacity, 1));
    if (grown == nullptr) return 0;
    if (used > 0) std::memcpy(grown + 1, Bytes(), used);
    std::free(m_block);
    m_block = grown;
    m_block->capacity = capacity;
  }
  std::uint8_t* record = Bytes() + used;
  write_u32(record, keyLength);
  write_u32(record + 4, valueLength);
  std::memcpy(record + kHead, key, keyLength);
  std::memcpy(record + kHead + keyLength, value, valueLength);
  m_block->used = needed;
  return 1;
}

int COfuPropertySet::Remove(const void* key, std::uint32_t keyLength) {
  Record record{};
  if (Find(key, keyLength, &record) < 0) return 0;
  const std::uint64_t length = kHead + record.keyLength + record.valueLength;
  const std::uint64_t after = record.offset + length;
  // The later records slide down over the removed one; the ranges can overlap, hence memmove. The
  // bytes freed at the end are then zeroed, so no old data stays behind the used part.
  std::memmove(Bytes() + record.offset, Bytes() + after, m_block->used - after);
  m_block->used -= length;
  std::memset(Bytes() + m_block->used, 0, length);
  return 1;
}
