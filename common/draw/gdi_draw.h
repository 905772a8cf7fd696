#pragma once
// Rubber-band rectangles, lines, filled polygons and texts on a device
// context, and the font records the texts use. Colours are packed
// (red | green << 8 | blue << 16); texts are Shift-JIS.

#include "platform/dc/dc.h"

// On the window's device context: raster op (below 1: copy), a 1-pixel
// black outline with flag 1 (else none), a fill of the colour with flag 2
// (else hollow).
void gdi_rect_rop(platform::Dc* window_dc, const platform::DcRect* rect, int colour, int flags, int rop);

// Type 0 a line from (left, top) to (right, bottom) with the current pen,
// 1 a rectangle with the current pen, 2 a fill without outline from
// (left, top) up to column right and row bottom (both left clear). A negative colour
// makes the brush hollow; a raster op below 1 is a copy.
void gdi_line_or_rect_rop(platform::Dc* dc, int left, int top, int right, int bottom, int colour, int type, int rop);

// Fills the polygon with the colour, outlined with `pen`; returns 1.
int gdi_fill_polygon(platform::Dc* dc, const platform::DcPoint* points, int count, int colour, platform::GdiHandle pen);

// Writes the text with its cell's top-left at (x, y) rounded; a negative
// background draws transparently; the face defaults to "ＭＳ Ｐ明朝".
void gdi_text_out(platform::Dc* dc, const char* text, double x, double y, double height, int colour, const char* face,
                  int background, int bold, double angle);

// Builds a font record from a template or from defaults; see gdi_draw.cpp.
void logfont_make(platform::LogFont* out, double height, const char* face, const platform::LogFont* templ, int bold);
