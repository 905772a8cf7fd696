#pragma once
// Cutting lines of the engine's text files into tokens.

#include <cstdio>

#include "figure2d/export.h"

// Cuts the token before the first delimiter (tried in the order given;
// the first one found anywhere wins) into token (token_size bytes, trimmed)
// and leaves the rest after the delimiter in source. Double-quoted
// stretches and trail bytes are never matched. 1 when a delimiter was
// found, else 0 (the token is then the whole source).
KOBUFIG_API int split_token(char* source, char* token, int token_size, const char* d1, const char* d2 = nullptr,
                            const char* d3 = nullptr, const char* d4 = nullptr, const char* d5 = nullptr,
                            const char* d6 = nullptr, const char* d7 = nullptr);
// Removes leading blanks, tabs and quotes and trailing blanks, quotes, CR,
// LF and tabs in place.
KOBUFIG_API void trim_token(char* text);
// One line (fgets) trimmed; null at the end of the file or on an error.
KOBUFIG_API char* read_trimmed_line(char* buffer, int size, std::FILE* file);
