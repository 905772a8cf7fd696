/*
 * Converts between MBF and IEEE singles by moving the sign bit and shifting the exponent by 2, the
 * difference of the two biases; the mantissa bits stay put. The double versions go through a
 * 4-byte group and the same in-place converters.
 */
#include "figure2d/io/mbf_float.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

void mbf_to_ieee(unsigned char* bytes, int count) {
  for (int i = 0; i < count; ++i, bytes += 4) {
    // Exponent 0 is zero whatever the other bytes hold, so they are cleared to give a true IEEE
    // zero.
    if (bytes[3] == 0) {
      bytes[0] = bytes[1] = bytes[2] = 0;
      continue;
    }
    // MBF 00 00 00 81 gives t = 127 and the bytes 00 00 80 3F, which is 1.0.
    const unsigned t = (bytes[3] - 2u) & 0xFF;
    const unsigned sign = bytes[2] & 0x80;
    bytes[3] = static_cast<unsigned char>(sign | ((t & 0xFE) >> 1));
    bytes[2] = static_cast<unsigned char>(((t & 1) << 7) | (bytes[2] & 0x7F));
  }
}

void ieee_to_mbf(unsigned char* bytes, int count) {
  for (int i = 0; i < count; ++i, bytes += 4) {
    if ((bytes[0] | bytes[1] | bytes[2] | bytes[3]) == 0) continue;
    const unsigned exponent = ((((bytes[3] & 0x7Fu) << 1) | (bytes[2] >> 7)) + 2) & 0xFF;
    const unsigned sign = bytes[3] & 0x80;
    bytes[2] = static_cast<unsigned char>(sign | (bytes[2] & 0x7F));
    bytes[3] = static_cast<unsigned char>(exponent);
  }
}

double mbf_to_double(const unsigned char* bytes) {
  unsigned char group[4];
  std::memcpy(group, bytes, 4);
  mbf_to_ieee(group, 1);
  float single;
  std::memcpy(&single, group, 4);
  return single;
}

void double_to_mbf(double value, unsigned char* out) {
  const float single = static_cast<float>(value);
  std::memcpy(out, &single, 4);
  ieee_to_mbf(out, 1);
}

double round_6_digits(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.6g", value);
  return std::strtod(text, nullptr);
}

double xtob_basic_float(const unsigned char* bytes) { return bytes == nullptr ? 0.0 : mbf_to_double(bytes); }
