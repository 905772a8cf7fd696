#pragma once
// String functions on Shift-JIS byte strings: search, middle and right
// parts, repetition, width conversion and numbers as text. The xtob_new_
// functions return heap strings the caller frees (free_null); the others
// write into a caller's buffer of dest_size bytes, cut to fit, and return it.

#include "figure2d/export.h"

// Position of text in string from the character boundary at or after
// start, stepping over double-byte characters; -1 when none.
KOBUFIG_C int xtob_instr(int start, const char* string, const char* text);
KOBUFIG_C char* xtob_new_mid_string(char* block, const char* source, int start, int count);
KOBUFIG_C char* xtob_mid_string(const char* source, int start, int count, char* dest, int dest_size);
KOBUFIG_C char* xtob_new_right_string(char* block, const char* source, int n);
KOBUFIG_C char* xtob_right_string(const char* source, int n, char* dest, int dest_size);
KOBUFIG_C char* xtob_new_string_string(char* block, int count, const char* text);
KOBUFIG_C char* xtob_string_string(int count, const char* text, char* dest, int dest_size);
KOBUFIG_C char* xtob_new_string_memory(char* block, int n);
// Single-byte characters made double-byte (old is freed); null for null.
KOBUFIG_C char* xtob_new_akcnv_string(char* old, const char* source);
// Double-byte characters made single-byte, "." where none (old is freed).
KOBUFIG_C char* xtob_new_kacnv_string(char* old, const char* source);
// The number as text: 15 significant digits, sign column, trailing zeros
// removed; option non-zero drops the blank sign, 2..50 sets a zero-filled
// width.
KOBUFIG_C char* xtob_str_string(double x, int option, char* dest, int dest_size);
