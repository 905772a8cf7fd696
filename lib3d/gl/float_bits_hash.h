#pragma once
// Hashes of floats by their bits, so that values equal as numbers but not
// as bytes (-0 and +0, NaNs) hash apart, as the byte comparisons beside
// them expect. The bits are taken two floats a word, and words are mixed
// by products independent of each other, so that a long run is not one
// chain of multiplications.

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace float_bits_hash {

inline constexpr std::uint64_t kOdd[4] = {0x9E3779B97F4A7C15u, 0xC2B2AE3D27D4EB4Fu, 0x165667B19E3779F9u,
                                          0xD6E8FEB86659FD93u};

inline std::uint32_t bits(float value) {
  std::uint32_t b;
  std::memcpy(&b, &value, sizeof b);
  return b;
}

// The bits of two floats in one word.
inline std::uint64_t word(const float* values) {
  std::uint64_t bits;
  std::memcpy(&bits, values, sizeof bits);
  return bits;
}
inline std::uint64_t word(const float* low, const float* high) {
  std::uint32_t a, b;
  std::memcpy(&a, low, sizeof a);
  std::memcpy(&b, high, sizeof b);
  return a | std::uint64_t{b} << 32;
}

// Short keys: each word by its own constant.
inline std::uint64_t mix(std::uint64_t a, std::uint64_t b) { return a * kOdd[0] + b * kOdd[1]; }
inline std::uint64_t mix(std::uint64_t a, std::uint64_t b, std::uint64_t c) { return mix(a, b) + c * kOdd[2]; }

// A run of count floats, in four lanes.
inline std::uint64_t run(const float* values, std::size_t count) {
  std::uint64_t lanes[4] = {count, 0, 0, 0};
  std::size_t i = 0;
  for (; i + 8 <= count; i += 8) {
    for (int k = 0; k < 4; ++k) lanes[k] = (lanes[k] ^ word(values + i + 2 * k)) * kOdd[k];
  }
  for (int k = 0; i < count; ++i, k = (k + 1) & 3) {
    std::uint32_t bits;
    std::memcpy(&bits, values + i, sizeof bits);
    lanes[k] = (lanes[k] ^ bits) * kOdd[k];
  }
  // Each lane changes the result whatever the others are.
  std::uint64_t h = lanes[0];
  for (int k = 1; k < 4; ++k) h = (h ^ lanes[k]) * kOdd[k];
  return h;
}

}  // namespace float_bits_hash
