#pragma once
// Drawing a text element with a font of the face table.

#include "figure2d/core/figure_context.h"
#include "figure2d/export.h"
#include "platform/dc/dc.h"

struct WindowsFontText {
  double anchor_x, anchor_y;  // corner P1 without slant, model units after the view transform
  double font_height;         // device units
  double char_width, spacing; // device units
  double angle, slant;
  ColorRef color;
  const char* text;
  const char* face;
  int background_mode;  // 1 transparent, 2 opaque
  int res;              // 1: the font's own proportions
  int kind;             // 5 single-byte, 6 double-byte
  int slot;
  int vertical;
};
// The font a face-table text is drawn with (a slot outside 0..15 counts as
// slot 1); vertical writing asks for the "@" form of double-byte faces.
KOBUFIG_API platform::LogFont describe_windows_font(const FigureContext* ctx, const WindowsFontText& text);
KOBUFIG_API void draw_windows_font_text(FigureContext* ctx, platform::Dc* dc, const WindowsFontText& text);
