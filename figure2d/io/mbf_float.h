#pragma once
// Microsoft Binary Format singles, the numbers of the older figure files:
// exponent in byte 3 with bias 129 (0 means zero), sign in bit 7 of byte 2.

#include "figure2d/export.h"

// Convert count 4-byte groups in place.
KOBUFIG_API void mbf_to_ieee(unsigned char* bytes, int count);
KOBUFIG_API void ieee_to_mbf(unsigned char* bytes, int count);
KOBUFIG_API double mbf_to_double(const unsigned char* bytes);
// The value is rounded to a single first.
KOBUFIG_API void double_to_mbf(double value, unsigned char* out);
// The value formatted with six significant digits and read back.
KOBUFIG_API double round_6_digits(double value);
// The MBF single at bytes as a double; the bytes are not changed.
KOBUFIG_C double xtob_basic_float(const unsigned char* bytes);
