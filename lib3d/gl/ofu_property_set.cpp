#include "lib3d/gl/ofu_property_set.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr std::uint64_t kHead = 8;
constexpr std::uint64_t kSpare = 1024;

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
  std::free(m_pBuffer);
  m_pBuffer = nullptr;
  m_used = m_capacity = 0;
}

bool COfuPropertySet::ReadRecord(std::uint64_t offset, Record& record) const {
  if (offset + kHead > m_used) return false;
  record.offset = offset;
  record.keyLength = read_u32(m_pBuffer + offset);
  record.valueLength = read_u32(m_pBuffer + offset + 4);
  return offset + kHead + record.keyLength + record.valueLength <= m_used;
}

long long COfuPropertySet::Find(const void* key, std::uint32_t keyLength, Record* found) const {
  if (key == nullptr || keyLength == 0 || m_pBuffer == nullptr) return -1;
  Record record{};
  for (std::uint64_t offset = 0; ReadRecord(offset, record);
       offset += kHead + record.keyLength + record.valueLength) {
    if (record.keyLength == keyLength && std::memcmp(m_pBuffer + offset + kHead, key, keyLength) == 0) {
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
  if (outLength < record.valueLength) return kTooSmall;
  std::memcpy(out, m_pBuffer + record.offset + kHead + record.keyLength, record.valueLength);
  return record.valueLength;
}

int COfuPropertySet::Set(const void* key, std::uint32_t keyLength, const void* value, std::uint32_t valueLength) {
  if (key == nullptr || keyLength == 0 || value == nullptr || valueLength == 0) return 0;
  Remove(key, keyLength);
  const std::uint64_t needed = m_used + kHead + keyLength + valueLength;
  if (needed > m_capacity) {
    const std::uint64_t capacity = needed + kSpare;
    auto* grown = static_cast<std::uint8_t*>(std::calloc(capacity, 1));
    if (grown == nullptr) return 0;
    if (m_used > 0) std::memcpy(grown, m_pBuffer, m_used);
    std::free(m_pBuffer);
    m_pBuffer = grown;
    m_capacity = capacity;
  }
  std::uint8_t* record = m_pBuffer + m_used;
  write_u32(record, keyLength);
  write_u32(record + 4, valueLength);
  std::memcpy(record + kHead, key, keyLength);
  std::memcpy(record + kHead + keyLength, value, valueLength);
  m_used = needed;
  return 1;
}

int COfuPropertySet::Remove(const void* key, std::uint32_t keyLength) {
  Record record{};
  if (Find(key, keyLength, &record) < 0) return 0;
  const std::uint64_t length = kHead + record.keyLength + record.valueLength;
  const std::uint64_t after = record.offset + length;
  std::memmove(m_pBuffer + record.offset, m_pBuffer + after, m_used - after);
  m_used -= length;
  std::memset(m_pBuffer + m_used, 0, length);
  return 1;
}
