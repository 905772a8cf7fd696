#pragma once
// Heap strings: NUL-terminated Shift-JIS texts in malloc blocks owned by one
// pointer. Functions that return a block hand it to the caller, who stores
// it back into the variable that held the old one (p = str_set(p, ...)).
// Sources may lie inside the block being replaced.

#include <string>
#include <string_view>

#include "common/text/free_swap.h"

// Copy of text followed by text2 in the old block. No texts and size <= 0
// free the block (null); no text and size >= 1 give size zero bytes.
// size is -1 for a plain copy.
char* str_set(char* old, const char* text, const char* text2 = nullptr, int size = -1);
// (Re)allocates n + 1 zero bytes (1 when n < 0).
char* str_alloc_zeroed(char* old, int n);
// New block of n zero bytes (at least one).
char* mem_calloc(int n);

// count bytes of text from start (count < 0: to the end); "" when out of range.
char* str_mid(char* old, const char* text, int start, int count);
// The last n bytes; "" when the text is absent or shorter than n.
char* str_right(char* old, const char* text, int n);
// The same into a caller's buffer of size bytes (cut to size - 1).
char* str_mid_copy(const char* text, int start, int count, char* buffer, int size);
char* str_right_copy(const char* text, int n, char* buffer, int size);
// count copies of text (count blanks without a text).
char* str_repeat_alloc(char* old, int count, const char* text);
char* str_repeat(int count, const char* text, char* buffer, int size);

// At most size bytes with a NUL at size - 1 (size <= 0: the whole source);
// 0 when the destination is absent, else 1.
int str_copy_bounded(char* destination, const char* source, int size);
// The first n - 1 bytes of source and a NUL; 0 (buffer "") when n <= 0 or
// the source is absent or empty.
int mem_copy_terminated(char* buffer, const char* source, int n);
// Frees every string and the array; *count becomes 0; returns null.
char** str_array_free(char** array, int* count);
int str_length(const char* text);

// Position of pattern at or after start, stepping over two-byte characters;
// -1 when absent.
int str_find(int start, const char* text, const char* pattern);
// Position of the first ":", or the text's length.
int str_colon_pos(const char* text);
// Byte-wise search for an ASCII letter in either case; -1 when none.
int str_find_char_nocase(int start, const char* text, int letter);

// Comparisons: negative, 0 or positive; -1 when either text is absent.
// The no-case forms fold ASCII letters only, never trail bytes.
int str_compare(const char* a, const char* b);
int str_compare_nocase(const char* a, const char* b);
int str_compare_nocase_n(const char* a, const char* b, int n);
// The text with the bytes the no-case forms fold lowered: two texts compare
// equal ignoring case exactly when their folds are equal.
std::string str_fold_nocase(std::string_view text);
// No-case comparison of the parts before the first ":"; an empty text
// orders first.
int str_compare_before_colon(const char* a, const char* b);
