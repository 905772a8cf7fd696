#pragma once
// Code-page-932 character forms: single-byte characters and their
// full-width double-byte counterparts, JIS <-> Shift-JIS, and the width
// conversions built on them.

#include "figure2d/export.h"

// Double-byte form of a single-byte character, or the byte unchanged when
// it has none (0xA0, controls, bytes above 0xDF).
KOBUFIG_API unsigned single_to_double(unsigned byte);
// Single-byte form of a double-byte code, or the code unchanged when none.
KOBUFIG_API unsigned double_to_single(unsigned code);
// Shift-JIS code of a JIS X 0208 code (rows and cells 0x21..0x7E); 0 when
// the code lies outside that grid.
KOBUFIG_API unsigned jis_to_sjis(unsigned jis);
// JIS code of a Shift-JIS double-byte code; 0 when it has none.
KOBUFIG_API unsigned sjis_to_jis(unsigned sjis);

// Width conversions of a Shift-JIS string into dest, which holds dest_size
// bytes; the result is cut at a character boundary to fit. Return the
// number of bytes written (dest NUL-terminated); 0 for a null argument.
KOBUFIG_API int to_full_width(const char* source, char* dest, int dest_size);
KOBUFIG_API int to_half_width(const char* source, char* dest, int dest_size);
