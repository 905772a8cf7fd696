#pragma once
// Walking a text line by line: line lengths, line ends, the next ";" field
// and line copies.

// Length of the line at pos (up to CR, LF or NUL) into *len; the result is
// the next line's start (one CR LF, LF CR, CR CR or LF LF pair is one line
// end), or -1.
int text_next_line(const char* text, int pos, int* len);
// Position just past the next ";" outside double quotes, or -1; *len is the
// field length from pos.
int text_find_semicolon(const char* text, int pos, int* len);
// Ends the text at its first CR or LF.
void text_cut_line(char* text);
// Copies the line at pos into a heap buffer grown in steps of 1000 bytes;
// returns the buffer (which may move) and the next line's position.
char* text_copy_line(char* buffer, const char* text, int pos, int* next, int* capacity);
