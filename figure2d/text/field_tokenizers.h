#pragma once
// Splitting a line into fields in place: blank- or comma-separated fields
// with double quotes, the same for full-width text, and cleaning a field.
// The field buffer holds field_size bytes; a longer field is cut to fit.

#include "figure2d/export.h"

// The next field of text into field, removed from text; its length.
KOBUFIG_API int next_field(char* text, char* field, int field_size);
// The same for text of double-byte characters ("　" blanks, "，" or "、"
// commas, "”" quotes); the length in bytes.
KOBUFIG_API int next_wide_field(char* text, char* field, int field_size);
// Removes leading blanks and quotes and trailing blanks, quotes and LFs.
KOBUFIG_API void trim_field(char* text);
