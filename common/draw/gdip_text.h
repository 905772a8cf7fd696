#pragma once
// Texts drawn either through a device context or smoothly through a
// drawing surface (labels on textures), single or in lines separated by
// "__", turned by an angle in degrees and aligned by a code.

#include "platform/dc/dc.h"
#include "platform/dc/draw_surface.h"

// With a surface (used in preference to the DC) the text is antialiased and
// placed at (x, y + y_offset); a negative y_offset (minus a picture's height)
// mirrors it top to bottom within that picture, for rows used bottom-up.
void gdip_draw_text(platform::Dc* dc, const char* text, double x, double y, double height, int colour,
                    const char* face, int background, const platform::LogFont* templ, int bold,
                    const platform::DcPoint* anchor, double angle, platform::DrawSurface* surface, double y_offset);

// Draws each line (or only counts them without DC and surface); returns
// the number of lines and gives the longest line's length in bytes.
int gdip_draw_text_lines(platform::Dc* dc, const char* text, double x, double y, double height, int colour,
                         const char* face, int background, double line_gap, int* longest, int* line_count,
                         int align, int bold, double angle, platform::DrawSurface* surface, double y_offset);

// Moves (x, y) by the alignment code (bits 0-1 horizontal: 1 centre,
// 2 right; bits 2-3 vertical: 0 top, 1 middle) for a text of
// length x height / 2 pixels; rounds the results.
void text_align_offset(const char* text, double x, double y, double height, int align, int* out_x, int* out_y);
