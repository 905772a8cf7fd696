#pragma once
// Drawing text elements: with stroke fonts (single-byte ank glyphs or
// double-byte kanji glyphs of straight strokes), as a box hatched per
// character, or with a font of the face table. Stroke text can also be
// turned into line elements.

#include "figure2d/core/figure_context.h"
#include "figure2d/export.h"
#include "figure2d/draw/windows_font_text.h"
#include "platform/dc/dc.h"

struct StrokeText {
  const char* text;
  double x0, y0;         // corner P0 of the box, after the view transform
  double w, h, s;        // character width and height, spacing
  double angle, slant;   // degrees
  int slot;              // font slot 0..15
  int add_lines;         // 1: every stroke also becomes a line element
  int source;            // the text element the lines take their attributes from
  int start;             // first slot for the lines; negative: the end of the source's run
  int vertical;          // 1: vertical writing
};

// 1 drawn; 0 when the slot has no stroke-font data (nothing drawn).
KOBUFIG_API int draw_ank_stroke_text(FigureContext* ctx, platform::Dc* dc, const StrokeText& text);
KOBUFIG_API int draw_kanji_stroke_text(FigureContext* ctx, platform::Dc* dc, const StrokeText& text);
// Kind 5: both diagonals of every character cell; kind 6: the long sides
// and the cell borders. corners are P0..P3 as x, y pairs.
KOBUFIG_API void draw_text_box_hatch(FigureContext* ctx, platform::Dc* dc, const double* corners, int index, int n);

// Turns the text element at index into lines (added from start) with its
// stroke font; 1 done, 0 when its slot has no stroke font or it is no text.
KOBUFIG_C int xtob_make_text_line(FigureContext* ctx, platform::Dc* dc, int index, int start, int rop);
