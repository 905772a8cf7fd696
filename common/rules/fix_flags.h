#pragma once
// The fix text of an item: which of its twelve placement parameters
// (dx ... orz) are locked. flags points to twelve ints, flags[0] being dx.

constexpr int kFixFlagCount = 12;
constexpr int kFixTextSize = 32;  // the longest text and its NUL

// "" with no flag set; else "A" (mode 0) or "B", the majority as default
// (";0" or ";1") and one field per flag.
char* fix_flags_format(int mode, const int* flags, char* text, int size);
// Reads the text back; an empty text clears the flags and sets mode 0.
void fix_flags_parse(const char* text, int* flags, int* mode);
