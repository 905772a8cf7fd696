#pragma once
// Number conversions of the text formats: leading white space, a sign,
// digits (and for doubles a point and an exponent); text without a number
// gives 0. Independent of the C locale; integers saturate at their range.
// A number that is not finite ("nan", "inf", an exponent past the range of
// a double) is no number: no reader hands it to a model, a camera or a file.

#include <string_view>

double text_to_double(std::string_view text);
// The number of text_to_double, and false (value 0) when the text's number
// is not finite: for readers that refuse such a field rather than take 0.
bool text_to_finite(std::string_view text, double* value);
int text_to_int(std::string_view text);
// Hexadecimal digits (an optional "0x" prefix) after white space and a sign.
long long text_to_hex(std::string_view text);
