#pragma once
// Scrambled model texts. Two forms:
// - whole file (".peg"): every byte XOR one fixed byte, undone by the same
//   call;
// - header form: a 16-byte header whose letters select a one-byte key, and
//   every byte after it XOR that key.
// The fixed byte and the keys are bytes that never occur in Shift-JIS text,
// so a scrambled body holds no NUL byte; the header begins with two such bytes
// and so is never taken for text or for a BMP, PNG, JPEG or GIF file.

constexpr int kPegHeaderSize = 16;

// 1 when the path's last extension is ".peg" in any case.
int peg_is_peg_path(const char* path);
// XOR with the fixed byte, in place; returns the length.
int peg_xor_fixed(char* buffer, int length);
// The key of the header at the buffer's start, or 0 when there is none
// (also for fewer than 16 bytes).
int peg_header_key(const char* buffer, int length);
// Stores the code of a header letter at codes[index] and returns index + 1;
// for any other byte stores -1 and returns index.
int peg_letter_code(int letter, int* codes, int index);
// With a header: drops it, unscrambles the rest in place, writes a NUL
// after it and returns length - 16. Without one the buffer is untouched and
// the length returned. length -1 (or more than the buffer holds) means the
// buffer's own size.
int peg_unscramble(char* buffer, int buffer_size, int length = -1);
// Puts a new header with random letters in front of the data, scrambled
// with its key, and a NUL after it; returns length + 16. An already
// scrambled buffer is left as it is (its length returned); -1 when capacity
// has no room for 17 more bytes.
int peg_scramble(char* buffer, int length, int capacity);
