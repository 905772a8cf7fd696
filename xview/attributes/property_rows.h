#pragma once
// Label and value arrays of the property lists: heap arrays of
// kPropertySlots heap texts, owned by the caller.

#include <string>

inline constexpr int kPropertySlots = 48;

// A zeroed array of kPropertySlots text slots.
char** new_property_array();
// "%2d <letter> <caption>" (or with the caption in parentheses), the
// caption given in UTF-8 and stored as Shift-JIS.
std::string property_label(int number, const char* letter, const char* caption_utf8, bool in_parentheses = false);
// A number as the model line writes it.
std::string property_number(double value);
