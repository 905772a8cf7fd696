#pragma once
// Small helpers the whole engine shares: rounding into the integer store,
// Shift-JIS byte classes, the Escape poll, heap helpers for strings and
// zeroed blocks, and plane-vector helpers.

#include <cstddef>
#include <string_view>

#include "figure2d/export.h"

// Nearest int32, halves away from zero, saturated; NaN counts as negative.
KOBUFIG_API int round_int(double value);
// Class of the byte at pos: -1 negative pos, 0 NUL, 1 single-byte character,
// 2 lead byte, 3 control byte, 4 any other byte.
KOBUFIG_API int sjis_char_class(const char* text, int pos);
// Cuts the line at its first CR or LF (looking at most 32,000 bytes).
KOBUFIG_API void cut_at_line_end(char* line);
// With interval > 0 starts a poll of every interval-th call and returns 0;
// otherwise counts and, on every interval-th call, reads the Escape key.
KOBUFIG_API int escape_pressed(int interval);
// Frees a heap block unless null or the never-written fill pattern; null.
KOBUFIG_API void* safe_free(void* block);
// Frees the old block and returns a new zeroed block of size bytes, or null.
KOBUFIG_API void* renew_zeroed(void* block, int size);
// The engine's heap strings: the returned block replaces `block` (which it
// may move or free). Null when the heap refuses; the old block is then kept.
KOBUFIG_API char* dyn_string_set(char* block, const char* text, const char* tail, int size);
KOBUFIG_API double vector_length(double dx, double dy);
KOBUFIG_API int extend_segment(double x1, double y1, double x2, double y2, double* nx1, double* ny1, double* nx2,
                               double* ny2, double distance);
KOBUFIG_API void rotate_vector(double x, double y, double angle_deg, double* rx, double* ry);
// The angle brought into 0..360 inclusive (360 stays 360); NaN stays NaN.
KOBUFIG_API double normalize_degrees(double angle);

// Equality and prefix test ignoring the case of ASCII letters only.
KOBUFIG_API bool ascii_iequals(std::string_view a, std::string_view b);
KOBUFIG_API bool ascii_istarts_with(std::string_view text, std::string_view prefix);
// Copies src into dest of dest_size bytes, cut at a Shift-JIS character
// boundary to fit; returns the bytes copied (dest NUL-terminated).
KOBUFIG_API int copy_sjis_bounded(char* dest, int dest_size, std::string_view src);
