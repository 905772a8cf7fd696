#pragma once
// Number conversions of the text formats: leading white space, a sign,
// digits (and for doubles a point and an exponent); text without a number
// gives 0. Independent of the C locale; integers saturate at their range.

#include <string_view>

double text_to_double(std::string_view text);
int text_to_int(std::string_view text);
// Hexadecimal digits (an optional "0x" prefix) after white space and a sign.
long long text_to_hex(std::string_view text);
