#pragma once
// A hash of floats by their bits, so that values equal as numbers but not
// as bytes (-0 and +0, NaNs) hash apart, as the byte comparisons beside
// it expect.

#include <cstddef>
#include <cstdint>
#include <cstring>

inline std::uint64_t hash_float_bits(const float* values, std::size_t count, std::uint64_t h = 0) {
  for (std::size_t i = 0; i < count; ++i) {
    std::uint32_t bits;
    std::memcpy(&bits, values + i, sizeof bits);
    h = (h ^ bits) * 0x9E3779B97F4A7C15u;
  }
  return h;
}
